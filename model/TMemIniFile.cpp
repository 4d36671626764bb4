#include "TMemIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "TAtomicFile.h"
#include "TCodePage.h"
#include "TError.h"
#include "THugePages.h"
#include "TIntegerParser.h"
#include "TLineBreaks.h"
#include "TStringUtility.h"

namespace {

TMemIniFile::TEncoding WritingEncoding(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return TMemIniFile::TEncoding::Utf16Le;
    if (bytes.startsWith("\xFE\xFF"))
        return TMemIniFile::TEncoding::Utf16Be;
    return TMemIniFile::TEncoding::Ansi;
}

QString DecodeUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding) {
    // An odd trailing byte cannot form a code unit; it is dropped rather than guessed at.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes.first(bytes.size() & ~qsizetype{1}));
}

// i when the folded `name` is the folded prefix + i (decimal, no leading zeros, in
// 0..2^31-1), otherwise -1. Both sides are folded as lookups fold them, so an index found
// here names exactly the section or key that reading prefix + i finds.
int64_t IndexAfter(const QString& foldedName, const QString& foldedPrefix) {
    if (foldedName.size() <= foldedPrefix.size() || foldedName.size() > foldedPrefix.size() + 10)
        return -1;
    if (!foldedName.startsWith(foldedPrefix))
        return -1;
    const QStringView digits = QStringView(foldedName).sliced(foldedPrefix.size());
    if (digits.size() > 1 && digits[0] == u'0')
        return -1;
    int64_t value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value <= INT32_MAX ? value : -1;
}

// The indexes of the folded names in `folded` (keys of a lookup table), ascending.
std::vector<int32_t> IndexesOf(const QHash<QString, size_t>& folded, const QString& foldedPrefix) {
    std::vector<int32_t> indexes;
    for (auto it = folded.keyBegin(); it != folded.keyEnd(); ++it) {
        const int64_t index = IndexAfter(*it, foldedPrefix);
        if (index >= 0)
            indexes.push_back(static_cast<int32_t>(index));
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw TError(QStringLiteral("ファイル %1 を開けません。%2").arg(path, file.errorString()));
    }
    // One buffer of the file's size; what a file that grew meanwhile holds beyond it is added.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    THugePages::Advise(bytes.data(), bytes.size());
    bytes.truncate(std::max<qint64>(file.read(bytes.data(), bytes.size()), 0));
    const QByteArray rest = file.readAll();
    if (!rest.isEmpty())
        bytes += rest;
    return bytes;
}

// The lines of a file with whether each is ASCII, walked twice by the parser. The first walk
// keeps the end and kind of every long line, so that the second one does not scan a line as
// long as a template's Base64 again; short lines leave nothing behind, so what is kept stays
// a few bytes per kilobyte of file whatever the file holds.
class TAsciiLines {
public:
    explicit TAsciiLines(QByteArrayView bytes) : FBegin(bytes.begin()), FEnd(bytes.end()) {}

    // Calls onLine(line, ascii) for every line, the empty one after a final break included.
    template <typename OnLine>
    void ForEach(OnLine onLine) {
        TLineBreaks<char> breaks(FBegin, FEnd);
        size_t known = 0;
        for (const char* start = FBegin;;) {
            TLine line;
            if (known < FLong.size() && FLong[known].Begin == start) {
                line = FLong[known++];
            } else {
                const char* end = breaks.Next(start);
                line = TLine{start, end, TCodePage::IsAscii(QByteArrayView(start, end))};
                if (end - start >= LongLine)
                    FLong.push_back(line);
            }
            onLine(QByteArrayView(line.Begin, line.End), line.Ascii);
            if (line.End == FEnd)
                return;
            start = TLineBreaks<char>::Skip(line.End, FEnd);
        }
    }

private:
    static constexpr qsizetype LongLine = 4096;
    struct TLine {
        const char* Begin;
        const char* End;
        bool Ascii;
    };

    const char* FBegin;
    const char* FEnd;
    std::vector<TLine> FLong;
};

}  // namespace

TMemIniFile::TMemIniFile(const QString& path) : FPath(path) {
    const QFileInfo info(path);
    if (!info.exists())
        return;
    FBytes = ReadWholeFile(path);
    Parse();
}

TMemIniFile::TMemIniFile(const QString& path, const QByteArray& bytes)
    : FPath(path), FBytes(bytes) {
    Parse();
}

void TMemIniFile::Parse() {
    FEncoding = WritingEncoding(FBytes);
    if (FBytes.startsWith("\xFF\xFE") || FBytes.startsWith("\xFE\xFF")) {
        const bool little = FEncoding == TEncoding::Utf16Le;
        FText = DecodeUtf16(QByteArrayView(FBytes).sliced(2),
                            little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        FBytes.clear();
        ParseText();
    } else {
        const bool utf8 = FBytes.startsWith("\xEF\xBB\xBF");
        ParseBytes(utf8);
    }
}

// ASCII lines are parsed where they lie in the file. The other lines are converted together,
// each ended by LF (which no converted text holds), and parsed in the converted text.
void TMemIniFile::ParseBytes(bool utf8) {
    // Behind the mark of a UTF-8 file a second mark is dropped too; any later one is text.
    const QByteArrayView bom("\xEF\xBB\xBF");
    const QByteArrayView whole(FBytes);
    const qsizetype skip = !utf8 ? 0 : whole.sliced(3).startsWith(bom) ? 6 : 3;
    const QByteArrayView bytes = whole.sliced(skip);
    TAsciiLines lines(bytes);
    QByteArray other;
    lines.ForEach([&other](QByteArrayView line, bool ascii) {
        if (!ascii) {
            other += line;
            other += '\n';
        }
    });
    FText = utf8 ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                            QStringDecoder::Flag::ConvertInitialBom)
                       .decode(other)
                 : TCodePage::Decode(other, TCodePage::Ansi);
    other.clear();
    TSection* current = nullptr;
    qsizetype decoded = 0;
    lines.ForEach([&](QByteArrayView line, bool ascii) {
        if (ascii) {
            ParseLine(QLatin1StringView(line.data(), line.size()), current);
            return;
        }
        const qsizetype end = FText.indexOf(u'\n', decoded);
        ParseLine(QStringView(FText).sliced(decoded, end - decoded), current);
        decoded = end + 1;
    });
}

void TMemIniFile::ParseText() {
    TSection* current = nullptr;
    const char16_t* text = QStringView(FText).utf16();
    TLineBreaks<char16_t>(text, text + FText.size())
        .ForEach([&](const char16_t* begin, const char16_t* end) {
            ParseLine(QStringView(begin, end), current);
        });
}

template <typename View>
void TMemIniFile::ParseLine(View raw, TSection*& current) {
    const View line = TStringUtility::TrimLow(raw);
    if (line.isEmpty() || line.startsWith(u';'))
        return;
    if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
        // A repeated section opens a new one; reading and writing use the last.
        FSections.push_back(
            TSection{TText(TStringUtility::TrimLow(line.sliced(1, line.size() - 2))), {}, {}});
        current = &FSections.back();
        FLastSection.insert(Fold(current->Name.View()), FSections.size() - 1);
        return;
    }
    if (!current)
        return;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
        AddLine(*current, TLine{TText(), TText(line), false});
    } else {
        AddLine(*current, TLine{TText(TStringUtility::TrimLow(line.first(eq))),
                                TText(TStringUtility::TrimLow(line.sliced(eq + 1))), true});
    }
}

void TMemIniFile::AddLine(TSection& section, TLine line) {
    if (line.HasEquals)
        section.LastKey.insert(Fold(line.Key.View()), section.Lines.size());
    section.Lines.push_back(std::move(line));
}

TMemIniFile::TSection& TMemIniFile::SectionFor(const QString& section) {
    const auto it = FLastSection.constFind(Fold(section));
    if (it != FLastSection.constEnd())
        return FSections[*it];
    FSections.push_back(TSection{TText::Own(section), {}, {}});
    FLastSection.insert(Fold(section), FSections.size() - 1);
    return FSections.back();
}

const TMemIniFile::TLine* TMemIniFile::Find(const QString& section, const QString& key) const {
    const auto s = FLastSection.constFind(Fold(section));
    if (s == FLastSection.constEnd())
        return nullptr;
    const TSection& sec = FSections[*s];
    const auto k = sec.LastKey.constFind(Fold(key));
    return k == sec.LastKey.constEnd() ? nullptr : &sec.Lines[*k];
}

QString TMemIniFile::ReadString(const QString& section, const QString& key,
                                const QString& def) const {
    const TLine* line = Find(section, key);
    return line ? line->Value.ToString() : def;
}

QAnyStringView TMemIniFile::ReadStringView(const QString& section, const QString& key) const {
    const TLine* line = Find(section, key);
    return line ? line->Value.View() : QAnyStringView();
}

int32_t TMemIniFile::ReadInteger(const QString& section, const QString& key, int32_t def) const {
    return TIntegerParser::ParseOr(ReadString(section, key, QString()), def);
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    SetValue(section, key, TText::Own(value));
}

void TMemIniFile::WriteAscii(const QString& section, const QString& key, const QByteArray& value) {
    SetValue(section, key, TText::OwnAscii(value));
}

void TMemIniFile::SetValue(const QString& section, const QString& key, TText value) {
    TSection& sec = SectionFor(section);
    const auto k = sec.LastKey.constFind(Fold(key));
    if (k != sec.LastKey.constEnd()) {
        sec.Lines[*k] = TLine{TText::Own(key), std::move(value), true};
    } else {
        AddLine(sec, TLine{TText::Own(key), std::move(value), true});
    }
}

void TMemIniFile::WriteInteger(const QString& section, const QString& key, int32_t value) {
    WriteString(section, key, QString::number(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TMemIniFile::SectionExists(const QString& section) const {
    return FLastSection.contains(Fold(section));
}

QStringList TMemIniFile::SectionNames() const {
    QStringList names;
    for (const TSection& s : FSections)
        names.append(s.Name.ToString());
    return names;
}

std::vector<int32_t> TMemIniFile::SectionIndexes(const QString& prefix) const {
    return IndexesOf(FLastSection, Fold(prefix));
}

std::vector<int32_t> TMemIniFile::KeyIndexes(const QString& section, const QString& prefix) const {
    const auto s = FLastSection.constFind(Fold(section));
    if (s == FLastSection.constEnd())
        return {};
    return IndexesOf(FSections[*s].LastKey, Fold(prefix));
}

int64_t TMemIniFile::GrantUndescribed(int64_t wanted) const {
    const int64_t granted = std::clamp<int64_t>(wanted, 0, FUndescribedLeft);
    FUndescribedLeft -= granted;
    return granted;
}

template <typename OnPiece>
void TMemIniFile::ForEachPiece(OnPiece onPiece) const {
    const QAnyStringView lineEnd(u"\r\n");
    for (const TSection& s : FSections) {
        onPiece(QAnyStringView(u"["));
        onPiece(s.Name.View());
        onPiece(QAnyStringView(u"]"));
        onPiece(lineEnd);
        for (const TLine& line : s.Lines) {
            if (line.HasEquals) {
                onPiece(line.Key.View());
                onPiece(QAnyStringView(u"="));
            }
            onPiece(line.Value.View());
            onPiece(lineEnd);
        }
        onPiece(lineEnd);
    }
}

// An ANSI file is written piece by piece: ASCII pieces are copied as they are, the others
// converted on their own (a piece is always whole characters). A UTF-16 file goes through one
// text of the whole document.
QByteArray TMemIniFile::ToBytes() const {
    if (FEncoding != TEncoding::Ansi) {
        QString text;
        ForEachPiece([&text](QAnyStringView piece) { text += piece.toString(); });
        const bool little = FEncoding == TEncoding::Utf16Le;
        return (little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) +
               QStringEncoder(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE)
                   .encode(text);
    }
    qsizetype size = 0;
    ForEachPiece([&size](QAnyStringView piece) { size += piece.size(); });
    QByteArray out;
    out.reserve(size);
    THugePages::Advise(out.data(), out.capacity());
    ForEachPiece([&out](QAnyStringView piece) {
        piece.visit([&out](auto view) {
            using TView = decltype(view);
            if constexpr (std::is_same_v<TView, QLatin1StringView>) {
                if (TCodePage::IsAscii(QByteArrayView(view.data(), view.size()))) {
                    out.append(view.data(), view.size());
                    return;
                }
            } else if constexpr (std::is_same_v<TView, QStringView>) {
                if (TCodePage::IsAscii(view)) {
                    const qsizetype at = out.size();
                    out.resize(at + view.size());
                    std::transform(view.utf16(), view.utf16() + view.size(), out.data() + at,
                                   [](char16_t c) { return static_cast<char>(c); });
                    return;
                }
            }
            out += TCodePage::Encode(view.toString(), TCodePage::Ansi);
        });
    });
    return out;
}

void TMemIniFile::UpdateFile() const {
    TAtomicFile::Write(FPath, ToBytes());
}
