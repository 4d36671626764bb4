// Server text on screen: every control character comes out as a visible escape, ordinary
// texts come out unchanged.

#include <gtest/gtest.h>

#include "TTestSupport.h"
#include "TVisibleText.h"

using TLineBreaks = TVisibleText::TLineBreaks;
using namespace Qt::StringLiterals;

namespace {

TEST(TVisibleTextTest, ControlCharactersBecomeVisibleEscapes) {
    const struct {
        QString Text;
        TLineBreaks Lines;
        const char16_t* Shown;
    } cases[] = {
        {u"フォルダ/名前 (1).html"_s, TLineBreaks::Keep, u"フォルダ/名前 (1).html"},
        {u"C:\\x1B stays"_s, TLineBreaks::Keep, u"C:\\x1B stays"},
        {u"a\0b"_s, TLineBreaks::Keep, u"a\\x00b"},
        {u"\x1b[2J\x1b]0;title\x07"_s, TLineBreaks::Keep, u"\\x1B[2J\\x1B]0;title\\x07"},
        {u"tab\tcr\rdel\x7f"_s, TLineBreaks::Keep, u"tab\\x09cr\\x0Ddel\\x7F"},
        {u"c1\u0085\u009b31m"_s, TLineBreaks::Keep, u"c1\\x85\\x9B31m"},
        {u"txt.\u202Eexe\u2066\u2028"_s, TLineBreaks::Keep, u"txt.\\u202Eexe\\u2066\\u2028"},
        {u"two\nlines"_s, TLineBreaks::Keep, u"two\nlines"},
        {u"one\nline"_s, TLineBreaks::Escape, u"one\\x0Aline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const QString shown = TVisibleText::Escape(c.Text, c.Lines);
        EXPECT_EQ(shown, QString::fromUtf16(c.Shown));
        EXPECT_EQ(TVisibleText::Escape(shown, c.Lines), shown);
    }
}

TEST(TVisibleTextTest, ControlsThatAreNeverSentBack) {
    for (const QString& name :
         {u"a\0b"_s, u"esc\x1b"_s, u"line\r\n"_s, u"\x7f"_s, u"\u0085"_s, u"\t"_s}) {
        EXPECT_TRUE(TVisibleText::HasControls(name)) << TVisibleText::Escape(name).toStdString();
    }
    for (const QString& name : {u""_s, u"日本語 名.txt"_s, u"\u202Eodd but sendable"_s}) {
        EXPECT_FALSE(TVisibleText::HasControls(name)) << name.toStdString();
    }
}

}  // namespace
