// Progressive JPEG files of under 1 MB whose one AC scan (an end-of-band run over every block,
// a few bytes) is repeated hundreds of times, beside the same files without the copies: the
// time to decode or refuse each. The scans a picture may have shrink as it grows, so no such
// file costs more than a fraction of a second.

#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include "TError.h"
#include "TJpegCodec.h"
#include "TJpegScans.h"
#include "TTestPictures.h"

namespace {

// A uniform grey or colour picture, progressive, as libjpeg writes it.
QByteArray ProgressiveJpeg(int width, int height, bool colour) {
    testsupport::TRawJpeg raw;
    raw.Width = width;
    raw.Height = height;
    raw.InSpace = colour ? JCS_RGB : JCS_GRAYSCALE;
    raw.JpegSpace = colour ? JCS_YCbCr : JCS_GRAYSCALE;
    raw.Progressive = true;
    raw.Quality = 75;
    raw.LumaH = raw.LumaV = colour ? 2 : 1;
    raw.Samples.assign(static_cast<size_t>(width) * height * (colour ? 3 : 1), 90);
    return testsupport::WriteJpeg(raw);
}

void BM_DecodeManyScans(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool colour = state.range(1) != 0;
    const int copies = static_cast<int>(state.range(2));
    const QByteArray bytes =
        testsupport::WithScanCopies(ProgressiveJpeg(side, side, colour), 1, copies);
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
