#pragma once
// Colours the template editor's HTML: tags, attributes, their values, comments, character
// references, and the template's own "<#" tags, which the page maker replaces. A tag that
// names an item of the project and one that names none look different, the latter underlined
// as a problem. What counts as a template tag is decided as the expander decides it.

#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "TOutputData.h"
#include "TTemplateTagScan.h"

class THtmlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    enum class TToken {
        Plain,
        TagName,  // "<", the element name, "/" and ">"
        AttributeName,
        AttributeValue,
        Comment,
        CharReference,
        ItemTag,     // a template tag that names an item
        UnknownTag,  // a template tag that names none, or that the expander cannot read
    };

    explicit THtmlHighlighter(QTextDocument* document);
    ~THtmlHighlighter() override;

    // The tag names of the project's items; a template tag naming one of them (case matters,
    // as in expansion) is an item tag. Rehighlights the whole text.
    void SetItemNames(const QStringList& names);
    static QTextCharFormat Format(TToken token);

protected:
    void highlightBlock(const QString& text) override;

private:
    // A template tag that spans lines is judged at its start; an edit in a later line of it
    // has that start highlighted again.
    void RecheckTagStart(int position);
    bool NamesItem(const QString& tagText) const;
    // The whole text of the tag that `piece` of the current line belongs to.
    QString TagText(const QString& text, const TTemplateTagScan::TPiece& piece,
                    TTemplateTagScan::TState lineEnd) const;

    TOutputDataMap FItems;
    QMetaObject::Connection FTagStartCheck;
};
