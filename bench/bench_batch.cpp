// Batch pages in one process: a table of N rows of the example project's items (three
// pictures shared between the rows) checked, converted and written into a fresh folder.
// scripts/bench-batch.sh compares the whole command with N separate `orvane-make page` runs.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "TBatchPages.h"
#include "TProject.h"
#include "TTableReader.h"

namespace {

const QString Example = QStringLiteral(ORVANE_SOURCE_DIR "/examples/shop.PT");
const QString Pictures = QStringLiteral(ORVANE_SOURCE_DIR "/examples/pictures");

QByteArray Table(int64_t rows) {
    QByteArray csv = "title,body,date,category,photo,photo.file,logo,price\r\n";
    const char* photos[] = {"yuuhi.jpg,a.jpg", "yuuhi.jpg,b.jpg", "logo.png,c.png"};
    for (int64_t r = 0; r < rows; ++r) {
        csv += QStringLiteral("商品 %1,\"一行目\n二行目 %1\",2026/4/%2,%3,%4,logo.png,%5\r\n")
                   .arg(r)
                   .arg(r % 28 + 1)
                   .arg(r % 3)
                   .arg(QLatin1String(photos[r % 3]))
                   .arg(r * 10)
                   .toUtf8();
    }
    return csv;
}

void BM_BatchPages(benchmark::State& state) {
    TProject project;
    project.LoadFromFile(Example);
    const TTable table = TTableReader::Read(Table(state.range(0)), false);
    for (auto _ : state) {
        QTemporaryDir out;
        TBatchPages batch(project, *project.GetHtmlTemplate(0), table, Pictures,
                          TBatchPages::DefaultPattern());
        batch.Prepare();
        benchmark::DoNotOptimize(batch.WriteTo(out.path()));
        if (!batch.Failures().empty())
            state.SkipWithError("a row failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BatchPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
