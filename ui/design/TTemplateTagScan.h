#pragma once
// Finds the template's "<#" tags in one line of text the way the tag expander reads them: "<",
// blanks, "#", blanks, the tag name (an identifier or any one other character), then
// everything up to the first ">" outside quotes. A "<" read while another "<" waits for its
// "#" is plain text. The state carries a tag that runs on into the next line; a quote left
// open inside it ends the tag with its line.

#include <QStringView>
#include <vector>

class TTemplateTagScan {
public:
    enum class TState { Outside, AfterLt, AfterHash, InParams, InDouble, InSingle };

    // A tag or the part of one inside the line: [Begin, End). `Opened` when its "<" stands in
    // this line (or waited at the end of the line before), `Closed` when it ends here.
    struct TPiece {
        qsizetype Begin;
        qsizetype End;
        bool Opened;
        bool Closed;
    };

    explicit TTemplateTagScan(TState state) : FState(state) {}

    // Reads one line (without its line break) and lists the tags in it.
    std::vector<TPiece> ScanLine(QStringView line);
    // Reads on without listing; gives the offset just past the tag's ">" (or the line's end,
    // where an open quote ends it) once a tag that is open closes in `line`, otherwise -1.
    qsizetype FindClose(QStringView line);
    TState State() const { return FState; }
    // A tag has begun and not yet ended.
    bool InTag() const { return FState >= TState::AfterHash; }

private:
    // Whether a quote left open ends the tag here.
    bool EndLine();
    // Takes the character at `i` (more than one for a tag name); gives the next offset.
    qsizetype Step(QStringView line, qsizetype i);

    TState FState;
};
