// Progressive JPEG files of under 1 MB whose one AC scan (an end-of-band run over every block,
// a few bytes) is repeated hundreds of times, beside the same files without the copies: the
// time to decode or refuse each. The scans a picture may have shrink as it grows, so no such
// file costs more than a fraction of a second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "TError.h"
#include "TJpegCodec.h"
#include "TJpegScans.h"

namespace {

// A uniform grey or colour picture, progressive, as libjpeg writes it.
QByteArray ProgressiveJpeg(int width, int height, bool colour) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = colour ? 3 : 1;
    info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::vector<JSAMPLE> row(static_cast<size_t>(width) * info.input_components, 90);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray jpeg(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return jpeg;
}

void BM_DecodeManyScans(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool colour = state.range(1) != 0;
    const int copies = static_cast<int>(state.range(2));
    const QByteArray bytes = testsupport::WithScanCopies(ProgressiveJpeg(side, side, colour), 1, copies);
    bool refused = false;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(TJpegCodec::Decode(bytes));
            refused = false;
        } catch (const TError&) {
            refused = true;
        }
    }
    state.counters["file_KB"] = bytes.size() / 1024.0;
    state.counters["refused"] = refused ? 1 : 0;
}
BENCHMARK(BM_DecodeManyScans)
    ->ArgNames({"side", "colour", "copies"})
    ->Args({4096, 0, 0})
    ->Args({4096, 0, 990})
    ->Args({2048, 0, 990})
    ->Args({1024, 0, 990})
    ->Args({3000, 1, 0})
    ->Args({3000, 1, 990})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
