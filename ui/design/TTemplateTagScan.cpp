#include "TTemplateTagScan.h"

namespace {

// Blanks as the expander reads them: every control character and the space.
bool IsBlank(QChar c) {
    return c.unicode() >= 0x01 && c.unicode() <= 0x20;
}
bool IsLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool IsLetterOrDigit(QChar c) {
    return IsLetter(c) || (c >= u'0' && c <= u'9');
}

}  // namespace

std::vector<TTemplateTagScan::TPiece> TTemplateTagScan::ScanLine(QStringView line) {
    std::vector<TPiece> pieces;
    // Where the "<" of a tag being read stands: a "<" waiting from the line before counts
    // as standing at the start.
    qsizetype lt = 0;
    qsizetype begin = InTag() ? 0 : -1;
    bool opened = false;
    for (qsizetype i = 0; i < line.size();) {
        const TState before = FState;
        if (before == TState::Outside)
            lt = i;
        const qsizetype next = Step(line, i);
        if (before == TState::AfterLt && FState == TState::AfterHash) {
            begin = lt;
            opened = true;
        } else if (before >= TState::InParams && FState == TState::Outside) {
            pieces.push_back({begin, next, opened, true});
            begin = -1;
        }
        i = next;
    }
    const bool cut = EndLine();
    if (begin >= 0)
        pieces.push_back({begin, line.size(), opened, cut});
    return pieces;
}

qsizetype TTemplateTagScan::FindClose(QStringView line) {
    for (qsizetype i = 0; i < line.size();) {
        const TState before = FState;
        i = Step(line, i);
        if (before >= TState::InParams && FState == TState::Outside)
            return i;
    }
    return EndLine() ? line.size() : -1;
}

bool TTemplateTagScan::EndLine() {
    // Unlike the expander, a quote left open ends its tag with the line, so that a quote typed
    // into a large template recolours one line, not everything after it; the check still
    // reports such a tag as the expander reads it.
    if (FState != TState::InDouble && FState != TState::InSingle)
        return false;
    FState = TState::Outside;
    return true;
}

qsizetype TTemplateTagScan::Step(QStringView line, qsizetype i) {
    const QChar c = line[i];
    switch (FState) {
        case TState::Outside:
            if (c == u'<')
                FState = TState::AfterLt;
            break;
        case TState::AfterLt:
            // Anything but "#" (a second "<" included) is plain text after a "<".
            if (!IsBlank(c))
                FState = c == u'#' ? TState::AfterHash : TState::Outside;
            break;
        case TState::AfterHash:
            if (IsBlank(c))
                break;
            FState = TState::InParams;
            if (IsLetter(c)) {
                while (i + 1 < line.size() && IsLetterOrDigit(line[i + 1]))
                    ++i;
            }
            break;
        case TState::InParams:
            if (c == u'>')
                FState = TState::Outside;
            else if (c == u'"')
                FState = TState::InDouble;
            else if (c == u'\'')
                FState = TState::InSingle;
            break;
        case TState::InDouble:
            if (c == u'"')
                FState = TState::InParams;
            break;
        case TState::InSingle:
            if (c == u'\'')
                FState = TState::InParams;
            break;
    }
    return i + 1;
}
