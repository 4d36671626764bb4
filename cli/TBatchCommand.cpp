#include "TBatchCommand.h"

#include <unistd.h>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

#include "TBatchPages.h"
#include "TCliError.h"
#include "TCommandLine.h"
#include "TPageJob.h"
#include "TPublishCommand.h"
#include "TTableReader.h"

namespace {

void PrintTo(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// Rows or files done of all and the rate, rewritten in place; only for a person watching a
// terminal.
class TProgressLine {
public:
    TProgressLine(const QString& what, const QString& unit)
        : FWhat(what), FUnit(unit), FShown(::isatty(STDERR_FILENO)) {
        FClock.start();
    }
    ~TProgressLine() {
        if (FShown && FLastMs >= 0)
            PrintTo(stderr, QStringLiteral("\n"));
    }
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    bool operator()(int done, int all) {
        const qint64 ms = FClock.elapsed();
        if (!FShown || (done < all && ms - FLastMs < 100))
            return true;
        FLastMs = ms;
        PrintTo(stderr,
                QStringLiteral("\r%1: %2 / %3 %4 (%5 %4/秒)")
                    .arg(FWhat)
                    .arg(done)
                    .arg(all)
                    .arg(FUnit)
                    .arg(ms > 0 ? done * 1000.0 / static_cast<double>(ms) : 0.0, 0, 'f', 0));
        std::fflush(stderr);
        return true;
    }

private:
    QString FWhat;
    QString FUnit;
    bool FShown;
    QElapsedTimer FClock;
    qint64 FLastMs = -1;
};

// Throws TCliError (status 1) with the message of a TError from the core.
template <typename TStep>
auto Fallible(TStep step) {
    try {
        return step();
    } catch (const TCliError&) {
        throw;
    } catch (const TError& e) {
        throw TCliError(e.Message(), TCliError::Failure);
    }
}

}  // namespace

int RunBatch(const TCommandLine& line) {
    const auto project = LoadProjectFile(line.Project);
    const THtmlTemplate& htmlTemplate = FindTemplate(*project, line.Template);
    const TTable table = Fallible([&] { return TTableReader::ReadFile(line.Table); });
    TBatchPages batch = Fallible([&] {
        return TBatchPages(*project, htmlTemplate, table, QFileInfo(line.Table).absolutePath(),
                           line.PagePattern);
    });
    {
        TProgressLine progress(QStringLiteral("確認"), QStringLiteral("行"));
        batch.Prepare(std::ref(progress));
    }
    for (const TBatchFailure& failure : batch.Failures())
        PrintTo(stderr, QStringLiteral("行 %1: %2\n").arg(failure.Row).arg(failure.Message));
    const bool failed = !batch.Failures().empty();
    if (failed && !line.KeepGoing) {
        PrintTo(stderr, QStringLiteral("%1 行のうち %2 行が失敗したので、何も書きませんでした。\n")
                            .arg(batch.RowCount())
                            .arg(batch.Failures().size()));
        return TCliError::CheckFailed;
    }
    TBatchPages::TWritten written;
    {
        TProgressLine progress(QStringLiteral("書き込み"), QStringLiteral("ファイル"));
        written = Fallible([&] { return batch.WriteTo(line.OutDir, std::ref(progress)); });
    }
    PrintTo(stdout, QStringLiteral("ページ %1 件と画像 %2 件を %3 に書きました(失敗した行 %4)。\n")
                        .arg(written.Pages.size())
                        .arg(written.Pictures.size())
                        .arg(line.OutDir)
                        .arg(batch.Failures().size()));
    int status = failed ? TCliError::CheckFailed : 0;
    if (line.Publish) {
        std::vector<TUploadItem> files;
        for (const QString& page : written.Pages)
            files.push_back({true, page, QFileInfo(page).fileName()});
        for (const QString& picture : written.Pictures)
            files.push_back({false, picture, QFileInfo(picture).fileName()});
        const int uploaded = UploadFiles(line, project->FtpConfig, files);
        if (status == 0)
            status = uploaded;
    }
    return status;
}
