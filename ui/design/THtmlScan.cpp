#include "THtmlScan.h"

#include <algorithm>

namespace {

using TToken = THtmlHighlighter::TToken;

bool IsBlank(QChar c) {
    return c.unicode() <= 0x20;
}
bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool IsHexDigit(QChar c) {
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool IsNameChar(QChar c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'-' || c == u':' || c == u'_' || c == u'.';
}

// The length of "&name;", "&#123;" or "&#x1F;" at `i`, or 0 when none stands there.
qsizetype CharReferenceLength(QStringView line, qsizetype i, qsizetype to) {
    qsizetype j = i + 1;
    bool (*digit)(QChar) = IsNameChar;
    if (j < to && line[j] == u'#') {
        ++j;
        digit = IsAsciiDigit;
        if (j < to && (line[j] == u'x' || line[j] == u'X')) {
            ++j;
            digit = IsHexDigit;
        }
    } else if (j >= to || !IsAsciiLetter(line[j])) {
        return 0;
    }
    const qsizetype first = j;
    while (j < to && digit(line[j]))
        ++j;
    return j > first && j < to && line[j] == u';' ? j + 1 - i : 0;
}

}  // namespace

void THtmlScan::Scan(QStringView line, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to;) {
        switch (FState) {
            case TState::Text:
                i = Text(line, i, to);
                break;
            case TState::Comment:
                i = Comment(line, i, to);
                break;
            case TState::InTag:
                i = InTag(line, i, to);
                break;
            case TState::InDouble:
            case TState::InSingle:
                i = InQuotes(line, i, to);
                break;
        }
    }
    if (to == line.size())
        EndLine();
}

void THtmlScan::EndLine() {
    // An "=" at the end of a line is not followed up on in the next one. A quote left open
    // ends the element with the line: a quote typed into a large template then recolours one
    // line, not everything after it.
    FAfterEquals = FUnquotedValue = false;
    if (FState == TState::InDouble || FState == TState::InSingle)
        FState = TState::Text;
}

qsizetype THtmlScan::Text(QStringView line, qsizetype i, qsizetype to) {
    if (line[i] == u'&') {
        const qsizetype length = CharReferenceLength(line, i, to);
        if (length > 0)
            FMark(i, length, TToken::CharReference);
        return i + std::max<qsizetype>(length, 1);
    }
    if (line[i] != u'<')
        return i + 1;
    if (line.sliced(i, to - i).startsWith(u"<!--")) {
        FState = TState::Comment;
        FMark(i, 4, TToken::Comment);
        return i + 4;
    }
    qsizetype j = i + 1;
    const bool marked = j < to && (line[j] == u'/' || line[j] == u'!' || line[j] == u'?');
    if (marked)
        ++j;
    if (j >= to || !IsAsciiLetter(line[j]))
        return i + 1;  // "<" followed by anything else is text
    while (j < to && IsNameChar(line[j]))
        ++j;
    FMark(i, j - i, TToken::TagName);
    FState = TState::InTag;
    FAfterEquals = false;
    return j;
}

qsizetype THtmlScan::Comment(QStringView line, qsizetype i, qsizetype to) {
    const qsizetype end = line.sliced(i, to - i).indexOf(u"-->");
    if (end < 0) {
        FMark(i, to - i, TToken::Comment);
        return to;
    }
    FMark(i, end + 3, TToken::Comment);
    FState = TState::Text;
    return i + end + 3;
}

qsizetype THtmlScan::InTag(QStringView line, qsizetype i, qsizetype to) {
    const QChar c = line[i];
    if (IsBlank(c)) {
        if (FUnquotedValue)
            FAfterEquals = FUnquotedValue = false;
        return i + 1;
    }
    if (c == u'>' || (c == u'/' && i + 1 < to && line[i + 1] == u'>')) {
        const qsizetype length = c == u'>' ? 1 : 2;
        FMark(i, length, TToken::TagName);
        FState = TState::Text;
        return i + length;
    }
    if (c == u'"' || c == u'\'') {
        FState = c == u'"' ? TState::InDouble : TState::InSingle;
        FAfterEquals = false;
        FMark(i, 1, TToken::AttributeValue);
        return i + 1;
    }
    if (c == u'=') {
        FAfterEquals = true;
        return i + 1;
    }
    qsizetype j = i;
    const auto endsName = [&](QChar d) {
        return IsBlank(d) || d == u'>' || d == u'=' || d == u'"' || d == u'\'' ||
               (!FAfterEquals && d == u'/');
    };
    while (j < to && !endsName(line[j]))
        ++j;
    if (j == i)
        return i + 1;  // a "/" that does not close the element
    if (FAfterEquals)
        Value(line, i, j);
    else
        FMark(i, j - i, TToken::AttributeName);
    FAfterEquals = FUnquotedValue = false;
    return j;
}

qsizetype THtmlScan::InQuotes(QStringView line, qsizetype i, qsizetype to) {
    const QChar quote = FState == TState::InDouble ? u'"' : u'\'';
    const qsizetype end = line.sliced(i, to - i).indexOf(quote);
    if (end < 0) {
        Value(line, i, to);
        return to;
    }
    Value(line, i, i + end + 1);
    FState = TState::InTag;
    return i + end + 1;
}

// A value is marked as a whole, character references inside it on top.
void THtmlScan::Value(QStringView line, qsizetype from, qsizetype to) {
    FMark(from, to - from, TToken::AttributeValue);
    for (qsizetype i = line.sliced(from, to - from).indexOf(u'&'); i >= 0;) {
        const qsizetype at = from + i;
        const qsizetype length = CharReferenceLength(line, at, to);
        if (length > 0)
            FMark(at, length, TToken::CharReference);
        const qsizetype next = at + std::max<qsizetype>(length, 1);
        const qsizetype found = line.sliced(next, to - next).indexOf(u'&');
        i = found < 0 ? -1 : next - from + found;
    }
}
