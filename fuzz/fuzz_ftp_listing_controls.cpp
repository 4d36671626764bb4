// Listings whose names hold control characters: every name the parser gives comes out of the
// escaping free of control and layout characters (line breaks kept only where asked), escaping
// again changes nothing, and a name refused for sending always shows why.
#include <cstdlib>

#include "TFtpListParser.h"
#include "TVisibleText.h"

namespace {

bool IsHidden(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool ShowsEverything(const QString& text, bool lineBreaksKept) {
    for (const QChar c : text) {
        if (IsHidden(c.unicode()) && !(lineBreaksKept && c == u'\n'))
            return false;
    }
    return true;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray listing(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QDateTime now(QDate(2026, 12, 10), QTime(12, 0));
    using TLineBreaks = TVisibleText::TLineBreaks;
    for (const TFtpListEntry& entry : TFtpListParser::Parse(listing, now)) {
        const QString line = TVisibleText::Escape(entry.Name, TLineBreaks::Escape);
        const QString message = TVisibleText::Escape(entry.Name, TLineBreaks::Keep);
        Check(ShowsEverything(line, false) && ShowsEverything(message, true));
        Check(TVisibleText::Escape(line, TLineBreaks::Escape) == line);
        Check(TVisibleText::Escape(message, TLineBreaks::Keep) == message);
        Check(!TVisibleText::HasControls(entry.Name) || line != entry.Name);
    }
    return 0;
}
