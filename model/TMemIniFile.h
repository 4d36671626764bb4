#pragma once
// The in-memory INI document behind the project and settings files: read whole on opening,
// changed in memory, written back with UpdateFile. Names are matched without regard to case,
// the last occurrence wins, and writing merges into what the file already held.

#include <QAnyStringView>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TMemIniFile {
public:
    enum class TEncoding { Ansi, Utf16Le, Utf16Be };

    // A missing file gives an empty document; a file that exists but cannot be read is a TError.
    explicit TMemIniFile(const QString& path);
    // A document read from those bytes as if they were the file at `path`.
    TMemIniFile(const QString& path, const QByteArray& bytes);

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // The value where it lies in the document, without a copy, for values that may be very
    // long (empty when missing). Valid while the document lives and the key is not written.
    QAnyStringView ReadStringView(const QString& section, const QString& key) const;
    int32_t ReadInteger(const QString& section, const QString& key, int32_t def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    // A value of ASCII characters only (Base64 and the like), kept as the bytes given.
    void WriteAscii(const QString& section, const QString& key, const QByteArray& value);
    void WriteInteger(const QString& section, const QString& key, int32_t value);
    void WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    QStringList SectionNames() const;
    // The indexes i, ascending, for which a section (or a key of `section`) named prefix + i
    // (i in plain decimal, 0 to 2^31-1) is found by reading. Loaders walk these instead of
    // every index below a count, so loading costs what the file holds.
    std::vector<int32_t> SectionIndexes(const QString& prefix) const;
    std::vector<int32_t> KeyIndexes(const QString& section, const QString& prefix) const;

    // Entries that the reading rules make from a count alone, with no line of the document
    // behind them (pull-down choices whose keys are missing), are limited per document, so
    // that a small file cannot make loading build millions of them. Takes up to `wanted`
    // from what is left and returns how many were granted.
    static constexpr int64_t MaxUndescribed = 1 << 16;
    int64_t GrantUndescribed(int64_t wanted) const;

    // Writes the document in the encoding chosen when it was opened, replacing the file
    // atomically. Throws TError when the file cannot be written.
    void UpdateFile() const;
    QByteArray ToBytes() const;
    TEncoding Encoding() const { return FEncoding; }

private:
    // Text of the document: a view into what was read, or a string of its own once written.
    // Copies share that string, so their views stay valid.
    class TText {
    public:
        TText() = default;
        explicit TText(QAnyStringView view) : FView(view) {}
        static TText Own(const QString& text) {
            TText own;
            own.FOwn = text;
            own.FView = own.FOwn;
            return own;
        }
        static TText OwnAscii(const QByteArray& ascii) {
            TText own;
            own.FOwnBytes = ascii;
            own.FView = QLatin1StringView(own.FOwnBytes);
            return own;
        }
        QAnyStringView View() const { return FView; }
        QString ToString() const { return FView.toString(); }

    private:
        QString FOwn;
        QByteArray FOwnBytes;
        QAnyStringView FView;
    };
    struct TLine {
        TText Key;    // trimmed text before the first "="
        TText Value;  // trimmed text after it, or the whole line
        bool HasEquals = false;
    };
    struct TSection {
        TText Name;
        std::vector<TLine> Lines;
        QHash<QString, size_t> LastKey;  // folded key -> index of its last line
    };

    static QString Fold(QAnyStringView name) { return name.toString().toUpper(); }
    void Parse();
    void ParseBytes(bool utf8);
    void ParseText();
    template <typename View>
    void ParseLine(View line, TSection*& current);
    void AddLine(TSection& section, TLine line);
    void SetValue(const QString& section, const QString& key, TText value);
    // Every piece of text of the document in order, as it is written out.
    template <typename OnPiece>
    void ForEachPiece(OnPiece onPiece) const;
    const TLine* Find(const QString& section, const QString& key) const;
    TSection& SectionFor(const QString& section);

    QString FPath;
    TEncoding FEncoding = TEncoding::Ansi;
    QByteArray FBytes;  // the file as read; its ASCII lines are viewed where they lie
    QString FText;      // the decoded text of the other lines, or of a whole UTF-16 file
    std::vector<TSection> FSections;
    QHash<QString, size_t> FLastSection;  // folded name -> index of its last occurrence
    mutable int64_t FUndescribedLeft = MaxUndescribed;
};
