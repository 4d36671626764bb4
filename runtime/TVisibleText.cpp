#include "TVisibleText.h"

#include <algorithm>

namespace {

bool IsControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Marks that reorder the text around them or break it into lines where none is seen.
bool IsLayoutControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString Hex(char16_t c, int digits) {
    return QString::number(c, 16).toUpper().rightJustified(digits, u'0');
}

}  // namespace

QString TVisibleText::Escape(const QString& text, TLineBreaks lineBreaks) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\n' && lineBreaks == TLineBreaks::Keep) {
            shown += qc;
        } else if (IsControl(c)) {
            shown += QStringLiteral("\\x") + Hex(c, 2);
        } else if (IsLayoutControl(c)) {
            shown += QStringLiteral("\\u") + Hex(c, 4);
        } else {
            shown += qc;
        }
    }
    return shown;
}

bool TVisibleText::HasControls(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return IsControl(c.unicode()); });
}
