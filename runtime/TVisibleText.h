#pragma once
// Text from outside the program (a server's replies, listings and paths) made safe to show:
// control characters become visible escapes, so that none can ring a bell, move a terminal's
// cursor, cut a line short or turn the text around, in a log, on a terminal or in a box.

#include <QString>

class TVisibleText {
public:
    enum class TLineBreaks { Keep, Escape };

    // Characters below U+0020, DEL and the C1 controls become "\xHH"; the characters that
    // change writing direction and the line and paragraph separators become "\uHHHH". LF
    // stays with TLineBreaks::Keep (messages are made of lines). Everything else, the
    // backslash included, is left as it is, so an ordinary text comes back unchanged and
    // escaping twice gives what escaping once gives.
    static QString Escape(const QString& text, TLineBreaks lineBreaks = TLineBreaks::Keep);

    // Whether the text holds a character below U+0020, DEL or a C1 control: such a name is
    // never sent back to a server, which could read it as another name than the one shown.
    static bool HasControls(const QString& text);
};
