#pragma once
// One HTML template: its name, the character code of the finished page and the HTML with
// the tags to expand, kept as UTF-8 bytes from the project file to the page.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

struct THtmlTemplate {
    static constexpr int32_t CharCodeUtf8 = 0;
    static constexpr int32_t CharCodeShiftJis = 1;
    static constexpr int32_t CharCodeEucJp = 2;

    // For the windows, which edit the HTML as text.
    THtmlTemplate(const QString& name, int32_t charCode, const QString& html)
        : Name(name), Html(html.toUtf8()) {
        SetCharCode(charCode);
    }
    // `html` must be valid UTF-8 (TStringUtility::Utf8FromBase64 gives it so).
    static std::unique_ptr<THtmlTemplate> FromUtf8(const QString& name, int32_t charCode,
                                                   QByteArray html);

    int32_t GetCharCode() const { return CharCode; }
    // 1 and 2 are kept; anything else means UTF-8.
    void SetCharCode(int32_t code) { CharCode = (code == 1 || code == 2) ? code : CharCodeUtf8; }
    // The HTML as text, for a window to show or edit.
    QString HtmlText() const;

    QString Name;
    QByteArray Html;  // UTF-8

private:
    int32_t CharCode = CharCodeUtf8;
};

// The code page a page of this character code is written in: 65001, 932, 20932, else 65535.
uint16_t CharCodeToCodePage(int32_t charCode);
