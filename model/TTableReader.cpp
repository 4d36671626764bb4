#include "TTableReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "TCodePage.h"
#include "TError.h"

namespace {

// Structural Shift_JIS (code page 932): single bytes, half-width kana, and lead bytes each
// followed by a trail byte.
bool IsShiftJis(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (!lead || p == end)
            return false;
        const unsigned char t = *p++;
        if (t < 0x40 || t == 0x7F || t > 0xFC)
            return false;
    }
    return true;
}

// The text of the bytes and the code page it was read in.
std::pair<QString, int> DecodeTable(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return DecodeTable(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return {text, TCodePage::Utf8};
    if (IsShiftJis(bytes))
        return {TCodePage::Decode(bytes, TCodePage::ShiftJis), TCodePage::ShiftJis};
    throw TError(
        QStringLiteral("表の文字コードが UTF-8 でも Shift_JIS でもありません。"
                       "UTF-8 か Shift_JIS で保存し直してください。"));
}

bool HeaderAsksForTabs(const QString& text) {
    const qsizetype end = text.indexOf(u'\n');
    const QStringView header = QStringView(text).left(end < 0 ? text.size() : end);
    return header.contains(u'\t') && !header.contains(u',');
}

class TParser {
public:
    TParser(const QString& text, QChar separator) : FText(text), FSeparator(separator) {}

    TTable Parse() {
        TTable table;
        table.Separator = FSeparator;
        int number = 0;
        while (FAt < FText.size()) {
            ++number;
            QStringList cells = Record(number);
            if (number == 1) {
                table.Header = cells;
                continue;
            }
            if (cells.size() == 1 && cells[0].isEmpty())
                continue;
            if (number > TTableReader::MaxRows) {
                throw TError(
                    QStringLiteral("表の行が多すぎます(最大 %1 行)。").arg(TTableReader::MaxRows));
            }
            table.Rows.push_back({number, std::move(cells)});
        }
        if (table.Header.isEmpty() || (table.Header.size() == 1 && table.Header[0].isEmpty()))
            throw TError(QStringLiteral("表の 1 行目に見出し(タグ名)がありません。"));
        return table;
    }

private:
    // One record: cells up to an unquoted line end (LF, CR LF or CR) or the end of the text.
    QStringList Record(int number) {
        QStringList cells;
        for (;;) {
            cells.append(Cell(number));
            if (++FCells > TTableReader::MaxCells) {
                throw TError(QStringLiteral("表のセルが多すぎます(最大 %1 個)。")
                                 .arg(TTableReader::MaxCells));
            }
            if (cells.size() > TTableReader::MaxColumns) {
                throw TError(QStringLiteral("行 %1: 列が多すぎます(最大 %2 列)。")
                                 .arg(number)
                                 .arg(TTableReader::MaxColumns));
            }
            if (FAt >= FText.size())
                return cells;
            const QChar c = FText[FAt++];
            if (c == FSeparator)
                continue;
            if (c == u'\r' && FAt < FText.size() && FText[FAt] == u'\n')
                ++FAt;
            return cells;
        }
    }

    // One cell, leaving FAt on the separator or line end after it.
    QString Cell(int number) {
        QString cell;
        if (FAt < FText.size() && FText[FAt] == u'"') {
            ++FAt;
            for (;;) {
                const qsizetype quote = FText.indexOf(u'"', FAt);
                if (quote < 0) {
                    throw TError(
                        QStringLiteral("行 %1: 引用符(\")で始まるセルが閉じられていません。")
                            .arg(number));
                }
                cell += QStringView(FText).mid(FAt, quote - FAt);
                FAt = quote + 1;
                if (FAt < FText.size() && FText[FAt] == u'"') {
                    cell += u'"';
                    ++FAt;
                    continue;
                }
                break;
            }
        }
        // Unquoted text, or what follows a closing quote before the separator, as
        // spreadsheets read it.
        const qsizetype start = FAt;
        while (FAt < FText.size() && FText[FAt] != FSeparator && FText[FAt] != u'\n' &&
               FText[FAt] != u'\r')
            ++FAt;
        cell += QStringView(FText).mid(start, FAt - start);
        return cell;
    }

    const QString& FText;
    QChar FSeparator;
    qsizetype FAt = 0;
    qsizetype FCells = 0;
};

}  // namespace

TTable TTableReader::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw TError(
            QStringLiteral("表のファイル %1 を開けません。%2").arg(path, file.errorString()));
    }
    // Read up to one byte past the cap, so that a pipe is measured like a file.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes) {
        throw TError(QStringLiteral("表のファイル %1 が大きすぎます(最大 %2 MB)。")
                         .arg(path)
                         .arg(MaxFileBytes >> 20));
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    try {
        return Read(bytes, suffix == u"tsv" || suffix == u"txt");
    } catch (const TError& e) {
        throw TError(QStringLiteral("表のファイル %1: %2").arg(path, e.Message()));
    }
}

TTable TTableReader::Read(const QByteArray& bytes, bool tabsByName) {
    const auto [text, codePage] = DecodeTable(bytes);
    const QChar separator = tabsByName || HeaderAsksForTabs(text) ? u'\t' : u',';
    TTable table = TParser(text, separator).Parse();
    table.CodePage = codePage;
    return table;
}
