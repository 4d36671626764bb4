#include "THtmlHighlighter.h"

#include <QColor>
#include <QTextDocument>

#include "TError.h"
#include "THtmlFileMaker.h"
#include "THtmlScan.h"
#include "TTemplateTagScan.h"

namespace {

using TTagState = TTemplateTagScan::TState;

// A line's state: the HTML scanner's in the low bits, then the template scanner's, then
// whether the template tag that runs on names an item.
constexpr int HtmlBits = 3;
constexpr int TagBits = 3;
constexpr int KnownBit = 1 << (HtmlBits + TagBits);

// What every item stands for when the page maker is asked about a tag.
const QString ItemValue = QStringLiteral("1");

struct TLineState {
    THtmlScan::TState Html = THtmlScan::TState::Text;
    TTagState Tag = TTagState::Outside;
    bool Known = false;
};

TLineState Decode(int state) {
    if (state < 0)
        return {};
    return {static_cast<THtmlScan::TState>(state & ((1 << HtmlBits) - 1)),
            static_cast<TTagState>((state >> HtmlBits) & ((1 << TagBits) - 1)),
            (state & KnownBit) != 0};
}

int Encode(const TLineState& state) {
    return static_cast<int>(state.Html) | static_cast<int>(state.Tag) << HtmlBits |
           (state.Known ? KnownBit : 0);
}

QTextCharFormat Coloured(const char* colour, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setForeground(QColor(QString::fromLatin1(colour)));
    if (bold)
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(italic);
    return format;
}

}  // namespace

THtmlHighlighter::THtmlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    // Connected after the base class's own handler, so this runs once the edited lines are
    // highlighted again.
    FTagStartCheck = connect(document, &QTextDocument::contentsChange, this,
                             [this](int position, int, int) { RecheckTagStart(position); });
}

// The base class clears its colours from the document as it goes, which the document
// announces as a change: by then this part is gone and must not be called.
THtmlHighlighter::~THtmlHighlighter() {
    disconnect(FTagStartCheck);
}

void THtmlHighlighter::SetItemNames(const QStringList& names) {
    FItems = TOutputDataMap();
    for (const QString& name : names)
        FItems.Insert(name, TOutputData{ItemValue, {}, {}});
    rehighlight();
}

QTextCharFormat THtmlHighlighter::Format(TToken token) {
    // Dark enough to read on the light default palette, and each told apart by hue.
    switch (token) {
        case TToken::Plain:
            return {};
        case TToken::TagName:
            return Coloured("#1c4fa8", true);
        case TToken::AttributeName:
            return Coloured("#a0480a");
        case TToken::AttributeValue:
            return Coloured("#1a7a2e");
        case TToken::Comment:
            return Coloured("#707070", false, true);
        case TToken::CharReference:
            return Coloured("#9a6a00", true);
        case TToken::ItemTag: {
            QTextCharFormat format = Coloured("#8a1c8c", true);
            format.setBackground(QColor(0xf6, 0xe8, 0xf7));
            return format;
        }
        case TToken::UnknownTag: {
            QTextCharFormat format = Format(TToken::ItemTag);
            format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            format.setUnderlineColor(QColor(0xd0, 0x10, 0x10));
            return format;
        }
    }
    return {};
}

void THtmlHighlighter::highlightBlock(const QString& text) {
    const TLineState before = Decode(previousBlockState());
    TLineState after;

    TTemplateTagScan tags(before.Tag);
    const std::vector<TTemplateTagScan::TPiece> pieces = tags.ScanLine(text);
    after.Tag = tags.State();

    THtmlScan html(before.Html, [this](qsizetype start, qsizetype length, TToken token) {
        setFormat(static_cast<int>(start), static_cast<int>(length), Format(token));
    });
    qsizetype from = 0;
    for (const TTemplateTagScan::TPiece& piece : pieces) {
        html.Scan(text, from, piece.Begin);
        html.TemplateTag();
        from = piece.End;
        const bool known =
            piece.Opened ? NamesItem(TagText(text, piece, tags.State())) : before.Known;
        setFormat(static_cast<int>(piece.Begin), static_cast<int>(piece.End - piece.Begin),
                  Format(known ? TToken::ItemTag : TToken::UnknownTag));
        if (!piece.Closed)
            after.Known = known;
    }
    html.Scan(text, from, text.size());
    after.Html = html.State();
    setCurrentBlockState(Encode(after));
}

QString THtmlHighlighter::TagText(const QString& text, const TTemplateTagScan::TPiece& piece,
                                  TTemplateTagScan::TState lineEnd) const {
    // A "<" that waited at the end of the line before is not part of this line.
    QString tag = text[piece.Begin] == u'<' ? QString() : QStringLiteral("<");
    tag += QStringView(text).sliced(piece.Begin, piece.End - piece.Begin);
    if (piece.Closed)
        return tag;
    // Only the last tag of a line runs on, so the line's end state is this tag's.
    TTemplateTagScan rest(lineEnd);
    for (QTextBlock block = currentBlock().next(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        const qsizetype close = rest.FindClose(line);
        tag += u'\n';
        tag += close < 0 ? line : line.first(close);
        if (close >= 0)
            break;
    }
    return tag;
}

bool THtmlHighlighter::NamesItem(const QString& tagText) const {
    // The page maker itself decides: the tag names an item when it takes that item's value,
    // which is all the page of this one tag holds apart from a line break.
    try {
        return THtmlFileMaker::MakeHtml(FItems, tagText).startsWith(ItemValue);
    } catch (const TError&) {
        return false;
    }
}

void THtmlHighlighter::RecheckTagStart(int position) {
    QTextBlock block = document()->findBlock(position);
    bool runsOn = false;
    while (block.previous().isValid() &&
           Decode(block.previous().userState()).Tag != TTagState::Outside) {
        block = block.previous();
        runsOn = true;
    }
    if (runsOn)
        rehighlightBlock(block);
}
