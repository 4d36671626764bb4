// The template editor's colours: each kind of HTML token, template tags judged against the
// project's items as the page maker would read them, and states that run on across lines.

#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "THtmlHighlighter.h"

namespace {

using TToken = THtmlHighlighter::TToken;

struct TExpect {
    const char* Part;  // found in the text after the previous part
    TToken Token;      // every character of the part has this token's format
};

QTextCharFormat FormatAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    const int inBlock = position - block.position();
    QTextCharFormat format;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (inBlock >= range.start && inBlock < range.start + range.length)
            format = range.format;
    }
    return format;
}

const char* TokenName(TToken token) {
    static const char* const names[] = {"Plain",          "TagName",   "AttributeName",
                                        "AttributeValue", "Comment",   "CharReference",
                                        "ItemTag",        "UnknownTag"};
    return names[static_cast<int>(token)];
}

// Checks each part in order; reports the text, the part and the offset that differ.
void ExpectTokens(const QTextDocument& document, const std::vector<TExpect>& expects) {
    const QString text = document.toPlainText();
    qsizetype from = 0;
    for (const TExpect& e : expects) {
        const QString part = QString::fromUtf8(e.Part);
        const qsizetype at = text.indexOf(part, from);
        ASSERT_GE(at, 0) << e.Part << " not in " << text.toStdString();
        for (qsizetype i = at; i < at + part.size(); ++i) {
            EXPECT_EQ(FormatAt(document, static_cast<int>(i)), THtmlHighlighter::Format(e.Token))
                << text.toStdString() << ": \"" << e.Part << "\" at " << i - at << " is not "
                << TokenName(e.Token);
        }
        from = at + part.size();
    }
}

struct THighlighted {
    explicit THighlighted(const QString& text, const QStringList& items = {"title", "photo"})
        : Highlighter(&Document) {
        // A document tells of changes once it has a layout, as an editor's has, and a new
        // highlighter starts with the first turn of the event loop.
        Document.documentLayout();
        QCoreApplication::processEvents();
        Highlighter.SetItemNames(items);
        Document.setPlainText(text);
    }
    QTextDocument Document;
    THtmlHighlighter Highlighter;
};

}  // namespace

TEST(THtmlHighlighterTest, HtmlTokensOfEachKind) {
    const std::pair<const char*, std::vector<TExpect>> cases[] = {
        {R"(<p class="a">text</p>)",
         {{"<p", TToken::TagName},
          {"class", TToken::AttributeName},
          {"\"a\"", TToken::AttributeValue},
          {">", TToken::TagName},
          {"text", TToken::Plain},
          {"</p>", TToken::TagName}}},
        {R"(<img src='x.png' alt=photo />)",
         {{"src", TToken::AttributeName},
          {"'x.png'", TToken::AttributeValue},
          {"alt", TToken::AttributeName},
          {"photo", TToken::AttributeValue},
          {"/>", TToken::TagName}}},
        {R"(<!DOCTYPE html>)", {{"<!DOCTYPE", TToken::TagName}, {">", TToken::TagName}}},
        {"a &amp; b &#169; &#x3042; &nope c &#; 1 < 2",
         {{"&amp;", TToken::CharReference},
          {" b ", TToken::Plain},
          {"&#169;", TToken::CharReference},
          {"&#x3042;", TToken::CharReference},
          {"&nope c &#; 1 < 2", TToken::Plain}}},
        {R"(<a title="x &lt; y">)",
         {{"\"x ", TToken::AttributeValue},
          {"&lt;", TToken::CharReference},
          {" y\"", TToken::AttributeValue}}},
        {"<!-- note <b> & -->after",
         {{"<!-- note <b> & -->", TToken::Comment}, {"after", TToken::Plain}}},
        {"日本語<b>太字</b>",
         {{"日本語", TToken::Plain}, {"<b>", TToken::TagName}, {"太字", TToken::Plain}}},
    };
    for (const auto& [text, expects] : cases) {
        THighlighted h(QString::fromUtf8(text));
        ExpectTokens(h.Document, expects);
    }
}

TEST(THtmlHighlighterTest, TemplateTagsAreJudgedAsThePageMakerReadsThem) {
    const std::pair<const char*, std::vector<TExpect>> cases[] = {
        {"<p><#p name=title></p>",
         {{"<p>", TToken::TagName},
          {"<#p name=title>", TToken::ItemTag},
          {"</p>", TToken::TagName}}},
        {R"(<#P NAME="title">)", {{R"(<#P NAME="title">)", TToken::ItemTag}}},
        {"<# p name='title'>", {{"<# p name='title'>", TToken::ItemTag}}},
        {"< #p name=title>", {{"< #p name=title>", TToken::ItemTag}}},
        {"<#p name=ti%74le>", {{"<#p name=ti%74le>", TToken::ItemTag}}},
        {"<#p alt=x name=title name=nothing>",
         {{"<#p alt=x name=title name=nothing>", TToken::ItemTag}}},
        {R"(<#p name=title alt=">">x)",
         {{R"(<#p name=title alt=">">)", TToken::ItemTag}, {"x", TToken::Plain}}},
        {"<#p name=titel>", {{"<#p name=titel>", TToken::UnknownTag}}},
        {"a <#p name=title", {{"<#p name=title", TToken::ItemTag}}},
        {"a <#p name=titel", {{"<#p name=titel", TToken::UnknownTag}}},
        {"<#p name=Title>", {{"<#p name=Title>", TToken::UnknownTag}}},
        {"<#x name=title>", {{"<#x name=title>", TToken::UnknownTag}}},
        {"<#pname=title>", {{"<#pname=title>", TToken::UnknownTag}}},
        {"<#p name = title>", {{"<#p name = title>", TToken::UnknownTag}}},
        {"<#p>", {{"<#p>", TToken::UnknownTag}}},
        {"<#p name=%zz>", {{"<#p name=%zz>", TToken::UnknownTag}}},
        {"<#p name=title%>", {{"<#p name=title%>", TToken::UnknownTag}}},
        {"<<#p name=title>", {{"#p name=title", TToken::Plain}}},
        {"< <#p name=title>", {{"#p name=title", TToken::Plain}}},
        {"<<<#p name=title>", {{"<#p name=title>", TToken::ItemTag}}},
        {R"(<img src="<#p name=photo>" alt=<#p name=title>>)",
         {{"src", TToken::AttributeName},
          {"\"", TToken::AttributeValue},
          {"<#p name=photo>", TToken::ItemTag},
          {"\"", TToken::AttributeValue},
          {"alt", TToken::AttributeName},
          {"<#p name=title>", TToken::ItemTag},
          {">", TToken::TagName}}},
        {"<a href=<#p name=photo>.html title=x>",
         {{"<#p name=photo>", TToken::ItemTag},
          {".html", TToken::AttributeValue},
          {"title", TToken::AttributeName},
          {"x", TToken::AttributeValue}}},
        {"<!-- <#p name=title> -->x",
         {{"<!-- ", TToken::Comment},
          {"<#p name=title>", TToken::ItemTag},
          {" -->", TToken::Comment},
          {"x", TToken::Plain}}},
    };
    for (const auto& [text, expects] : cases) {
        THighlighted h(QString::fromUtf8(text));
        ExpectTokens(h.Document, expects);
    }
}

TEST(THtmlHighlighterTest, NamesWithSpacesAndJapaneseAreItemsToo) {
    const std::pair<const char*, TToken> cases[] = {
        {R"(<#p name="my title">)", TToken::ItemTag}, {"<#p name=my+title>", TToken::ItemTag},
        {"<#p name=my title>", TToken::UnknownTag},   {"<#p name=題名>", TToken::ItemTag},
        {"<#p name=題>", TToken::UnknownTag},
    };
    for (const auto& [text, token] : cases) {
        THighlighted h(QString::fromUtf8(text), {"my title", "題名"});
        ExpectTokens(h.Document, {{text, token}});
    }
}

TEST(THtmlHighlighterTest, StatesRunOnAcrossLines) {
    const std::pair<const char*, std::vector<TExpect>> cases[] = {
        {"<!-- a\nb <i>\nc -->d<i>",
         {{"<!-- a", TToken::Comment},
          {"b <i>", TToken::Comment},
          {"c -->", TToken::Comment},
          {"d", TToken::Plain},
          {"<i>", TToken::TagName}}},
        {"<img\n src=\"a\"\n alt='b'>text",
         {{"src", TToken::AttributeName},
          {"\"a\"", TToken::AttributeValue},
          {"alt", TToken::AttributeName},
          {"'b'", TToken::AttributeValue},
          {">", TToken::TagName},
          {"text", TToken::Plain}}},
        {"<#p\n  name=title\n>after",
         {{"<#p", TToken::ItemTag},
          {"  name=title", TToken::ItemTag},
          {">", TToken::ItemTag},
          {"after", TToken::Plain}}},
        {"<\n#p name=title>", {{"#p name=title>", TToken::ItemTag}}},
    };
    for (const auto& [text, expects] : cases) {
        THighlighted h(QString::fromUtf8(text));
        ExpectTokens(h.Document, expects);
    }
}

// A quote left open ends its element or template tag with the line, so that typing a quote
// recolours one line, not the rest of a large template.
TEST(THtmlHighlighterTest, AQuoteLeftOpenEndsWithItsLine) {
    const std::pair<const char*, std::vector<TExpect>> cases[] = {
        {"<a title=\"x\n<b>y</b>",
         {{"\"x", TToken::AttributeValue}, {"<b>", TToken::TagName}, {"y", TToken::Plain}}},
        {"<a title='x\n<b>y</b>",
         {{"'x", TToken::AttributeValue}, {"<b>", TToken::TagName}, {"y", TToken::Plain}}},
        {"<#p name=\"ti\ntle\"><b>",
         {{"<#p name=\"ti", TToken::UnknownTag},
          {"tle\">", TToken::Plain},
          {"<b>", TToken::TagName}}},
        {"<p><#p name='title\n<b>",
         {{"<#p name='title", TToken::ItemTag}, {"<b>", TToken::TagName}}},
    };
    for (const auto& [text, expects] : cases) {
        THighlighted h(QString::fromUtf8(text));
        ExpectTokens(h.Document, expects);
    }
}

TEST(THtmlHighlighterTest, EditsAndNewItemNamesHighlightAgain) {
    THighlighted h(QStringLiteral("<!-- a\nb <i>\nc -->\n<#p\n name=title\n>"));
    QTextCursor cursor(&h.Document);
    // Closing the comment on its first line shows the element on the next one.
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" -->"));
    ExpectTokens(h.Document, {{"<i>", TToken::TagName}, {"c ", TToken::Plain}});
    // Renaming inside the tag's second line judges the whole tag again, its first line too.
    cursor = h.Document.find(QStringLiteral("title"));
    cursor.insertText(QStringLiteral("titel"));
    ExpectTokens(h.Document, {{"<#p", TToken::UnknownTag},
                              {" name=titel", TToken::UnknownTag},
                              {">", TToken::UnknownTag}});
    h.Highlighter.SetItemNames({QStringLiteral("titel")});
    ExpectTokens(
        h.Document,
        {{"<#p", TToken::ItemTag}, {" name=titel", TToken::ItemTag}, {">", TToken::ItemTag}});
}

TEST(THtmlHighlighterTest, ColoursAreDistinctReadableAndOnlyProblemsAreUnderlined) {
    // WCAG's contrast ratio of each colour against the default light background.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const QColor base = QPalette().color(QPalette::Base);
    std::vector<QTextCharFormat> seen;
    for (int t = static_cast<int>(TToken::TagName); t <= static_cast<int>(TToken::UnknownTag);
         ++t) {
        const QTextCharFormat format = THtmlHighlighter::Format(static_cast<TToken>(t));
        const QColor back =
            format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : base;
        const double lighter = std::max(luminance(back), luminance(format.foreground().color()));
        const double darker = std::min(luminance(back), luminance(format.foreground().color()));
        EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << TokenName(static_cast<TToken>(t));
        EXPECT_EQ(format.underlineStyle() == QTextCharFormat::WaveUnderline,
                  t == static_cast<int>(TToken::UnknownTag))
            << TokenName(static_cast<TToken>(t));
        for (const QTextCharFormat& other : seen)
            EXPECT_NE(format, other) << TokenName(static_cast<TToken>(t));
        seen.push_back(format);
    }
    const QColor wave = THtmlHighlighter::Format(TToken::UnknownTag).underlineColor();
    EXPECT_TRUE(wave.red() > 150 && wave.green() < 80 && wave.blue() < 80)
        << wave.name().toStdString();
}
