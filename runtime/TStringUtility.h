#pragma once
// HTML escaping of entered text, the one-line Base64-of-UTF-8 form in which the project file
// keeps multi-line texts, and the trimming of control characters and spaces.

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

class TStringUtility {
public:
    // "&", the double quote, "<" and ">" become entities; the apostrophe stays.
    static QString EscapeHtml(const QString& text);
    // ASCII bytes, kept as bytes so that a long text is never widened to UTF-16 on its way out.
    static QByteArray EncodeUtf8Base64(const QString& text);
    static QString DecodeUtf8Base64(QAnyStringView base64);
    // The UTF-8 of what DecodeUtf8Base64 gives, without a UTF-16 copy when the bytes are
    // valid UTF-8 already.
    static QByteArray Utf8FromBase64(QAnyStringView base64);
    // The bytes (zeros dropped), from a view of a text or of ASCII bytes.
    static QByteArray DecodeBase64(QAnyStringView base64);

    // The control characters and the space (up to U+0020), which project files and tag
    // parameters trim; unlike QString::trimmed this keeps the ideographic space and the other
    // Unicode blanks that Japanese texts may start with.
    static constexpr bool IsLowBlank(char16_t c) { return c <= 0x20; }

    // A view of s without its low blanks at both ends (QStringView or QLatin1StringView).
    template <typename View>
    static View TrimLow(View s) {
        qsizetype begin = 0;
        qsizetype end = s.size();
        while (begin < end && IsLowBlank(s[begin].unicode()))
            ++begin;
        while (end > begin && IsLowBlank(s[end - 1].unicode()))
            --end;
        return s.sliced(begin, end - begin);
    }
};
