#pragma once
// Reads one line of HTML for the highlighter, in stretches between the template's tags:
// elements with their attributes and values, comments and character references. The state
// carries a comment or an element that runs on into the next line; a quote left open ends the
// element with its line.

#include <QStringView>
#include <functional>

#include "THtmlHighlighter.h"

class THtmlScan {
public:
    enum class TState { Text, Comment, InTag, InDouble, InSingle };
    using TMark =
        std::function<void(qsizetype start, qsizetype length, THtmlHighlighter::TToken token)>;

    THtmlScan(TState state, TMark mark) : FState(state), FMark(std::move(mark)) {}

    // Reads [from, to) of `line`; a template tag may stand between two stretches, as inside
    // a quoted value or right after an "=".
    void Scan(QStringView line, qsizetype from, qsizetype to);
    // A template tag stood between two stretches: right after an "=" it begins the value,
    // which then runs on to the next blank.
    void TemplateTag() { FUnquotedValue = FState == TState::InTag && FAfterEquals; }
    TState State() const { return FState; }

private:
    void EndLine();
    qsizetype Text(QStringView line, qsizetype i, qsizetype to);
    qsizetype Comment(QStringView line, qsizetype i, qsizetype to);
    qsizetype InTag(QStringView line, qsizetype i, qsizetype to);
    qsizetype InQuotes(QStringView line, qsizetype i, qsizetype to);
    void Value(QStringView line, qsizetype from, qsizetype to);

    TState FState;
    TMark FMark;
    bool FAfterEquals = false;
    bool FUnquotedValue = false;
};
