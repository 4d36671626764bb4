#include "TBatchPages.h"

#include <QBuffer>
#include <QDir>
#include <QSet>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "TAtomicFile.h"
#include "TBase64.h"
#include "TCodePage.h"
#include "TEntryCheck.h"
#include "TError.h"
#include "TGivenValue.h"
#include "THtmlFileMaker.h"
#include "THtmlTemplate.h"
#include "TInputData.h"
#include "TInputImage.h"
#include "TProject.h"

namespace {

constexpr int RowNumber = -2;

const QString FileSuffix = QStringLiteral(".file");

[[noreturn]] void Fail(const QString& message) {
    throw TError(message);
}

// Each file is on the disk before it replaces the old one, and waiting for that is most of
// the time a page takes; files written side by side share the waits.
constexpr int WriterThreads = 8;

// Runs the jobs on the writer threads; progress is reported on the calling thread. Throws the
// first job's TError after every thread has ended (later jobs are not started).
void RunJobs(const std::vector<std::function<void()>>& jobs,
             const TBatchPages::TProgress& progress) {
    const int all = static_cast<int>(jobs.size());
    std::atomic<int> next = 0;
    int done = 0;
    std::optional<TError> error;
    std::mutex mutex;
    std::condition_variable changed;
    const auto work = [&] {
        for (int i = next++; i < all; i = next++) {
            std::optional<TError> failed;
            try {
                jobs[static_cast<size_t>(i)]();
            } catch (const TError& e) {
                failed = e;
            } catch (const std::exception& e) {
                // Nothing may leave a thread: it would end the program.
                failed = TError(QString::fromUtf8(e.what()));
            }
            const std::lock_guard lock(mutex);
            ++done;
            if (failed && !error) {
                error = failed;
                next = all;
            }
            changed.notify_one();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::min(WriterThreads, all); ++t)
        threads.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        for (int shown = 0; shown < all && !error;) {
            changed.wait(lock, [&] { return done != shown || error; });
            shown = done;
            if (progress && !error) {
                lock.unlock();
                const bool goOn = progress(shown, all);
                lock.lock();
                if (!goOn && shown < all && !error) {
                    error = TError(QStringLiteral(
                        "中止しました。それまでに書いたファイルはそのまま残っています。"));
                    next = all;
                }
            }
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    if (error)
        throw *error;
}

}  // namespace

TBatchPages::TBatchPages(const TProject& project, const THtmlTemplate& htmlTemplate,
                         const TTable& table, const QString& tableDir, const QString& pattern)
    : FProject(project), FTemplate(htmlTemplate), FTable(table), FTableDir(tableDir) {
    ParsePattern(pattern);
    MapColumns(pattern);
}

void TBatchPages::ParsePattern(const QString& pattern) {
    if (pattern.isEmpty())
        Fail(QStringLiteral("ページ名の形が空です。"));
    for (qsizetype at = 0; at < pattern.size();) {
        const qsizetype open = pattern.indexOf(u'{', at);
        const qsizetype close = open < 0 ? -1 : pattern.indexOf(u'}', open);
        if (close < 0) {
            FPattern.push_back({pattern.mid(at), -1});
            break;
        }
        if (open > at)
            FPattern.push_back({pattern.mid(at, open - at), -1});
        const QString name = pattern.mid(open + 1, close - open - 1);
        const int column =
            name == u"row" ? RowNumber : static_cast<int>(FTable.Header.indexOf(name));
        if (column == -1) {
            Fail(QStringLiteral("ページ名の形「%1」の {%2} に当たる列が表にありません。")
                     .arg(pattern, name));
        }
        FPattern.push_back({QString(), column});
        at = close + 1;
    }
}

bool TBatchPages::IsKnownHeading(const TProject& project, const QString& heading,
                                 const QString& pattern) {
    if (pattern.contains(u'{' + heading + u'}'))
        return true;
    for (int i = 0; i < project.InputItems.GetCount(); ++i) {
        const TInputBase& item = *project.GetInputItem(i);
        if (item.GetName() == heading || (item.GetInputType() == TInputBase::KindImage &&
                                          item.GetName() + FileSuffix == heading))
            return true;
    }
    return false;
}

void TBatchPages::MapColumns(const QString& pattern) {
    const QStringList& header = FTable.Header;
    const int items = FProject.InputItems.GetCount();
    FItemColumn.assign(static_cast<size_t>(items), -1);
    FFileColumn.assign(static_cast<size_t>(items), -1);
    for (int i = 0; i < items; ++i) {
        const TInputBase& item = *FProject.GetInputItem(i);
        FItemColumn[static_cast<size_t>(i)] = static_cast<int>(header.indexOf(item.GetName()));
        if (item.GetInputType() == TInputBase::KindImage) {
            FFileColumn[static_cast<size_t>(i)] =
                static_cast<int>(header.indexOf(item.GetName() + FileSuffix));
        }
    }
    QSet<QString> seen;
    for (qsizetype c = 0; c < header.size(); ++c) {
        const QString& name = header[c];
        if (name.isEmpty())
            Fail(QStringLiteral("表の %1 列目の見出しが空です。").arg(c + 1));
        if (seen.contains(name))
            Fail(QStringLiteral("表の見出し「%1」が二つ以上あります。").arg(name));
        seen.insert(name);
        if (!IsKnownHeading(FProject, name, pattern)) {
            Fail(QStringLiteral("表の見出し「%1」に当たる入力項目がありません。"
                                "見出しのつづりを確かめてください。")
                     .arg(name));
        }
    }
}

bool TBatchPages::Prepare(const TProgress& progress) {
    const int all = RowCount();
    int done = 0;
    for (const TTableRow& row : FTable.Rows) {
        try {
            TPage page = MakePage(row);
            ClaimNames(page);
            FPages.push_back(std::move(page));
        } catch (const TError& e) {
            FFailures.push_back({row.Number, e.Message()});
        }
        if (progress && !progress(++done, all))
            return false;
    }
    return true;
}

TBatchPages::TPage TBatchPages::MakePage(const TTableRow& row) {
    if (row.Cells.size() > FTable.Header.size()) {
        Fail(QStringLiteral("セルが見出しより多くあります(%1 個、見出しは %2 個)。")
                 .arg(row.Cells.size())
                 .arg(FTable.Header.size()));
    }
    const auto cell = [&row](int column) {
        return column >= 0 && column < row.Cells.size() ? row.Cells[column] : QString();
    };
    // Values first, all of them, then the checks in item order, as the form does them.
    const int items = FProject.InputItems.GetCount();
    std::vector<std::unique_ptr<TInputData>> entered;
    for (int i = 0; i < items; ++i) {
        TGivenValue given;
        // An empty cell is a value nobody entered: the item gets what its frame starts with.
        if (const QString text = cell(FItemColumn[static_cast<size_t>(i)]); !text.isEmpty())
            given.Text = text;
        if (const QString file = cell(FFileColumn[static_cast<size_t>(i)]); !file.isEmpty())
            given.File = file;
        entered.push_back(MakeEnteredValue(*FProject.GetInputItem(i), given, FTableDir,
                                           TGivenValue::TForms::Table));
    }
    for (int i = 0; i < items; ++i)
        CheckEntry(*FProject.GetInputItem(i), *entered[static_cast<size_t>(i)]);
    TInputDataMap values;
    for (int i = 0; i < items; ++i) {
        values.Insert(FProject.GetInputItem(i)->GetName(),
                      std::move(entered[static_cast<size_t>(i)]));
    }
    return {row.Number, PageName(row), Outputs(values)};
}

QString TBatchPages::PageName(const TTableRow& row) const {
    QString name;
    for (const TPatternPart& part : FPattern) {
        if (part.Column == -1)
            name += part.Literal;
        else if (part.Column == RowNumber)
            name += QString::number(row.Number);
        else if (part.Column < row.Cells.size())
            name += row.Cells[part.Column];
    }
    if (name.isEmpty())
        Fail(QStringLiteral("ページ名が空になります。"));
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) {
        Fail(QStringLiteral("ページ名「%1」にはフォルダーの区切り(/ や \\)や \"..\" を使えません。")
                 .arg(name));
    }
    if (name == u".")
        Fail(QStringLiteral("ページ名「%1」は使えません。").arg(name));
    return name;
}

// Like TInputDataMap::CreateOutputDataMap, but a picture with the same source, output name and
// size settings as one made before is taken from that one.
TOutputDataMap TBatchPages::Outputs(const TInputDataMap& values) {
    TOutputDataMap outputs;
    for (const auto& [name, value] : values) {
        const auto* picture = dynamic_cast<const TInputDataImage*>(value.get());
        const auto* item = picture ? dynamic_cast<const TInputImage*>(picture->GetItem()) : nullptr;
        if (!item) {
            outputs.Insert(name, value->CreateOutputData());
            continue;
        }
        const QString key = QStringLiteral("%1\n%2\n%3\n%4\n%5")
                                .arg(picture->Path, picture->FileName)
                                .arg(item->ZoomOutImage)
                                .arg(item->MaxImageWidth)
                                .arg(item->MaxImageHeight);
        auto made = FMadePictures.find(key);
        if (made == FMadePictures.end())
            made = FMadePictures.emplace(key, picture->CreateOutputData()).first;
        outputs.Insert(name, made->second);
    }
    return outputs;
}

// A page name may be taken once, and a picture's file name only by the same picture; nothing
// is taken before the whole row is known to be good.
void TBatchPages::ClaimNames(const TPage& page) {
    if (const auto it = FPageRows.find(page.Name); it != FPageRows.end())
        Fail(QStringLiteral("ページ名「%1」は行 %2 と同じです。").arg(page.Name).arg(it->second));
    if (const auto it = FPictures.find(page.Name); it != FPictures.end()) {
        Fail(QStringLiteral("ページ名「%1」は行 %2 の画像ファイルと同じです。")
                 .arg(page.Name)
                 .arg(it->second.Row));
    }
    for (const auto& [tag, output] : page.Outputs) {
        if (output.FileName.isEmpty() || output.FileData.isEmpty())
            continue;
        if (const auto it = FPictures.find(output.FileName);
            it != FPictures.end() && it->second.Data != output.FileData) {
            Fail(
                QStringLiteral("画像ファイル「%1」に、行 %2 とは別の画像が書かれることになります。")
                    .arg(output.FileName)
                    .arg(it->second.Row));
        }
        if (const auto it = FPageRows.find(output.FileName); it != FPageRows.end()) {
            Fail(QStringLiteral("画像ファイル「%1」は行 %2 のページ名と同じです。")
                     .arg(output.FileName)
                     .arg(it->second));
        }
    }
    FPageRows.emplace(page.Name, page.Row);
    for (const auto& [tag, output] : page.Outputs) {
        if (!output.FileName.isEmpty() && !output.FileData.isEmpty())
            FPictures.try_emplace(output.FileName, TPicture{output.FileData, page.Row});
    }
}

TBatchPages::TWritten TBatchPages::WriteTo(const QString& dir, const TProgress& progress) const {
    if (!QDir().mkpath(dir))
        Fail(QStringLiteral("フォルダ %1 を作成できません。").arg(dir));
    const QDir out(dir);
    const int codePage = CharCodeToCodePage(FTemplate.GetCharCode());
    TWritten written;
    std::vector<std::function<void()>> jobs;
    for (const TPage& page : FPages) {
        const QString path = out.filePath(page.Name);
        written.Pages.append(path);
        jobs.push_back([this, &page, path, codePage] {
            const QByteArray utf8 = THtmlFileMaker(page.Outputs).MakeUtf8(FTemplate.Html);
            TAtomicFile::Write(path, TCodePage::EncodeUtf8(utf8, codePage));
        });
    }
    for (const auto& [name, picture] : FPictures) {
        const QString path = out.filePath(name);
        written.Pictures.append(path);
        jobs.push_back([&data = picture.Data, path] {
            QBuffer bytes;
            bytes.open(QIODevice::ReadWrite);
            TBase64::DecodeToStream(data.toLatin1(), bytes);
            TAtomicFile::Write(path, bytes.data());
        });
    }
    RunJobs(jobs, progress);
    return written;
}
