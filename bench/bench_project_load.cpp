// Loading a project file (.PT) whose template is large: a 16 MB page of 64-byte lines with a
// tag every kilobyte and 1000 items (a 22 MB file), and a template of 100 MB of short lines.
// Then hostile files of just under 1 MB whose counts and indexes promise far more than they
// hold: sections and choice keys numbered near 2^31, thousands of pull-downs and templates
// under counts of 2^31, and a settings file whose history keys are spread up to 2^31.
// Each case also loads its file once in a child process of its own and reports that
// process's peak resident memory ("peak_MB") beside the file size ("file_MB").
//
//   bench_project_load --load=PATH        loads one project (.PT) or settings (.INI) file
//                                         and exits (the child)
//   bench_project_load --write-inputs=DIR writes the input files into DIR and exits

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "TBase64.h"
#include "TCodePage.h"
#include "TConfig.h"
#include "TInputComboBox.h"
#include "TMemIniFile.h"
#include "TProject.h"

namespace {

constexpr int ItemCount = 1000;

// Lines of 64 bytes and an LF; every 16th line ends in a tag naming one of the items.
QByteArray TaggedPage(qsizetype bytes) {
    const QByteArray text = "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p>";
    QByteArray page;
    page.reserve(bytes + 128);
    for (int line = 0; page.size() < bytes; ++line) {
        if (line % 16 == 0) {
            page +=
                text.left(44) + "<#p name=n" + QByteArray::number(line / 16 % ItemCount) + ">\n";
        } else {
            page += text + "\n";
        }
    }
    return page;
}

// Lines of 12 to 21 bytes.
QByteArray ShortLinePage(qsizetype bytes) {
    QByteArray page;
    page.reserve(bytes + 64);
    for (int line = 0; page.size() < bytes; ++line)
        page += "<li>" + QByteArray::number(line) + "</li>\n";
    return page;
}

// A project file as the program writes it: code page 932, CR LF, the template as Base64.
QByteArray ProjectFile(const QByteArray& page, int items) {
    QString head = QStringLiteral("[InputItem]\r\nCount=%1\r\n\r\n").arg(items);
    for (int i = 0; i < items; ++i) {
        head += QStringLiteral(
                    "[InputItem%1]\r\nName=n%1\r\nCaption=項目 %1\r\nInputType=0\r\n"
                    "BlankValue=\r\nAllowHtmlTag=0\r\nMaxLength=0\r\nRequired=0\r\n"
                    "NumbersOnly=0\r\n\r\n")
                    .arg(i);
    }
    head += QStringLiteral(
        "[HtmlTemplate]\r\nCount=1\r\n\r\n[HtmlTemplate_0]\r\nName=ページ\r\n"
        "CharCode=0\r\nHtml=");
    const QString tail = QStringLiteral(
        "\r\n\r\n[FTP]\r\nIsUse=0\r\nHost=\r\nUser=\r\nPassword=\r\nDirHtml=\r\nDirImage=\r\n"
        "Port=21\r\n\r\n");
    return TCodePage::Encode(head, TCodePage::Ansi) + TBase64::Encode(page) +
           TCodePage::Encode(tail, TCodePage::Ansi);
}

// Pieces made by `piece` for 0, 1, ... while the whole stays under 1 MB.
QByteArray UnderOneMegabyte(QByteArray head, const std::function<QByteArray(int)>& piece) {
    for (int i = 0;; ++i) {
        const QByteArray next = piece(i);
        if (head.size() + next.size() >= (1 << 20))
            return head;
        head += next;
    }
}

struct THostileFile {
    const char* Name;
    QByteArray Bytes;
};

std::vector<THostileFile> HostileFiles() {
    const QByteArray maxCount = "Count=2147483647\r\n";
    return {
        {"item-near-2g.PT",
         "[InputItem]\r\n" + maxCount + "[InputItem2147483646]\r\nInputType=0\r\nName=n\r\n"},
        {"choice-near-2g.PT",
         "[InputItem]\r\nCount=1\r\n[InputItem0]\r\nInputType=3\r\nItemCount=2147483647\r\n"
         "ItemCaption_2147483646=far\r\n"},
        {"pulldowns-2g-choices.PT",
         UnderOneMegabyte("[InputItem]\r\n" + maxCount,
                          [](int i) {
                              return "[InputItem" + QByteArray::number(i) +
                                     "]\r\nInputType=3\r\nItemCount=2147483647\r\n";
                          })},
        {"templates-2g-count.PT", UnderOneMegabyte("[HtmlTemplate]\r\n" + maxCount,
                                                   [](int i) {
                                                       return "[HtmlTemplate_" +
                                                              QByteArray::number(i * 50000) +
                                                              "]\r\nName=t\r\nHtml=PGE+\r\n";
                                                   })},
        {"history-spread-2g.INI", UnderOneMegabyte("[HISTORY]\r\n" + maxCount,
                                                   [](int i) {
                                                       return QByteArray::number(i * 50000) +
                                                              "=/home/user/p" +
                                                              QByteArray::number(i) + ".PT\r\n";
                                                   })},
    };
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool WriteInputs(const QString& dir) {
    for (const THostileFile& file : HostileFiles()) {
        if (!WriteFile(dir + u'/' + QString::fromLatin1(file.Name), file.Bytes))
            return false;
    }
    return WriteFile(dir + "/tagged-16mb.PT", ProjectFile(TaggedPage(16 << 20), ItemCount)) &&
           WriteFile(dir + "/short-lines-100mb.PT", ProjectFile(ShortLinePage(100 << 20), 1));
}

// What loading the file made: items, templates and pull-down choices, or history entries.
int64_t LoadedEntries(const QString& path) {
    if (path.endsWith(QStringLiteral(".INI"))) {
        TOrvaneConfig config;
        config.LoadFromIni(TMemIniFile(path));
        return config.History->GetCount();
    }
    TProject project;
    project.LoadFromFile(path);
    int64_t entries = project.InputItems.GetCount() + project.HtmlTemplates.GetCount();
    for (int i = 0; i < project.InputItems.GetCount(); ++i) {
        if (const auto* combo = dynamic_cast<const TInputComboBox*>(project.GetInputItem(i)))
            entries += combo->GetItems().GetCount();
    }
    return entries;
}

class TFixtures {
public:
    TFixtures() {
        if (!WriteInputs(FDir.path()))
            std::abort();
    }
    QString Tagged() const { return FDir.filePath("tagged-16mb.PT"); }
    QString ShortLines() const { return FDir.filePath("short-lines-100mb.PT"); }
    QString File(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir FDir;
};

const TFixtures& Fixtures() {
    static const TFixtures fixtures;
    return fixtures;
}

// Peak resident memory in MB of a child process that loads `path` once.
double ChildPeakMb(const QString& path) {
    const QByteArray arg = "--load=" + path.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/proc/self/exe", "bench_project_load", arg.constData(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void Load(benchmark::State& state, const QString& path) {
    int64_t entries = 0;
    for (auto _ : state)
        entries = LoadedEntries(path);
    if (entries == 0)
        state.SkipWithError("nothing loaded");
    state.counters["entries"] = static_cast<double>(entries);
    const double fileBytes = static_cast<double>(QFile(path).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes));
    state.counters["file_MB"] = fileBytes / (1 << 20);
    state.counters["peak_MB"] = ChildPeakMb(path);
}

void BM_LoadProject16MbTemplate(benchmark::State& state) {
    Load(state, Fixtures().Tagged());
}
BENCHMARK(BM_LoadProject16MbTemplate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadProject100MbShortLines(benchmark::State& state) {
    Load(state, Fixtures().ShortLines());
}
BENCHMARK(BM_LoadProject100MbShortLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving the loaded project of very short lines again: the template goes out as the Base64 it
// is kept in, never widened to UTF-16.
void BM_SaveProject100MbShortLines(benchmark::State& state) {
    TProject project;
    project.LoadFromFile(Fixtures().ShortLines());
    const QTemporaryDir out;
    const QString path = out.filePath("saved.PT");
    for (auto _ : state)
        project.SaveToFile(path);
    const double fileBytes = static_cast<double>(QFile(path).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes));
    state.counters["file_MB"] = fileBytes / (1 << 20);
}
BENCHMARK(BM_SaveProject100MbShortLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadHostile(benchmark::State& state) {
    const char* name = HostileFiles().at(static_cast<size_t>(state.range(0))).Name;
    state.SetLabel(name);
    Load(state, Fixtures().File(name));
}
BENCHMARK(BM_LoadHostile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const char* load = "--load=";
    if (argc == 2 && std::strncmp(argv[1], load, std::strlen(load)) == 0) {
        return LoadedEntries(QString::fromLocal8Bit(argv[1] + std::strlen(load))) > 0 ? 0 : 1;
    }
    const char* write = "--write-inputs=";
    if (argc == 2 && std::strncmp(argv[1], write, std::strlen(write)) == 0)
        return WriteInputs(QString::fromLocal8Bit(argv[1] + std::strlen(write))) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
