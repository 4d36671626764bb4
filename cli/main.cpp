// orvane-make: page generation and publishing without a window, for scripts and batch work.

#include <QCoreApplication>

#include <cstdio>

#include "TBatchCommand.h"
#include "TCheckReport.h"
#include "TCliError.h"
#include "TCommandLine.h"
#include "TPageJob.h"
#include "TProjectInfo.h"
#include "TPublishCommand.h"
#include "TVisibleText.h"

namespace {

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// Messages may carry a server's or a file's text; a terminal never gets its control characters.
void PrintError(const QString& message) {
    Print(stderr, TVisibleText::Escape(message) + u'\n');
}

int Run(const TCommandLine& line) {
    if (line.Command == u"help") {
        Print(stdout, TCommandLine::Help());
        return 0;
    }
    if (line.Command == u"info") {
        const auto project = LoadProjectFile(line.Project);
        WriteProjectInfo(*project, [](QByteArrayView block) {
            std::fwrite(block.data(), 1, static_cast<size_t>(block.size()), stdout);
        });
        return 0;
    }
    if (line.Command == u"check") {
        const QString report = CheckReport(*LoadProjectFile(line.Project), line.Project);
        Print(stdout, report);
        return report.isEmpty() ? 0 : TCliError::CheckFailed;
    }
    if (line.Command == u"publish")
        return RunPublish(line);
    if (line.Command == u"batch")
        return RunBatch(line);
    const TPageJob job(line);
    for (const QString& path : job.WriteTo(line.OutDir, line.PageFile))
        Print(stdout, path + u'\n');
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return Run(TCommandLine::Parse(app.arguments()));
    } catch (const TCliError& e) {
        PrintError(e.Message());
        return e.Status();
    } catch (const TError& e) {
        PrintError(e.Message());
        return TCliError::Failure;
    } catch (const std::exception& e) {
        PrintError(QString::fromUtf8(e.what()));
        return TCliError::Failure;
    }
}
