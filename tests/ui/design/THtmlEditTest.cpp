// The HTML box's line-number margin: its width follows the number of text lines, the text
// stays clear of it, and a line wrapped on screen keeps one number.

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "THtmlEdit.h"
#include "TWidgetDriving.h"

using testsupport::Child;

namespace {

// Left of the text's viewport: the margin and the frame around it.
int TextLeft(const THtmlEdit& edit) {
    return edit.viewport()->geometry().left();
}

}  // namespace

TEST(THtmlEditTest, MarginFitsTheLargestNumberAndTheTextStaysClearOfIt) {
    const std::pair<int, int> cases[] = {{1, 1}, {9, 1}, {10, 2}, {12345, 5}};
    for (const auto& [lines, digits] : cases) {
        THtmlEdit edit;
        edit.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        edit.resize(300, 200);
        edit.show();
        edit.setPlainText(QStringLiteral("x\n").repeated(lines - 1) + QStringLiteral("x"));
        auto* area = Child<QWidget>(edit, "LineNumberArea");
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->isVisible());
        const int digitWidth = edit.fontMetrics().horizontalAdvance(u'9');
        EXPECT_GE(area->width(), digits * digitWidth) << lines;
        EXPECT_LT(area->width(),
                  (digits + 1) * digitWidth + 3 * edit.fontMetrics().averageCharWidth())
            << lines;
        EXPECT_EQ(area->height(), edit.contentsRect().height());
        EXPECT_GE(TextLeft(edit), area->geometry().right()) << lines;
    }
}

TEST(THtmlEditTest, AWrappedLineKeepsOneNumber) {
    THtmlEdit edit;
    edit.resize(300, 400);
    edit.show();
    const QString longLine = QStringLiteral("<p>a very long line</p>").repeated(20);
    edit.setPlainText(QStringLiteral("a\n") + longLine + QStringLiteral("\nb\nc"));
    const QList<THtmlEdit::TLineNumber> numbers = edit.VisibleLineNumbers();
    ASSERT_EQ(numbers.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(numbers[i].Number, i + 1);
    const int oneLine = numbers[3].Baseline - numbers[2].Baseline;
    EXPECT_GT(oneLine, 0);
    EXPECT_EQ(numbers[1].Baseline - numbers[0].Baseline, oneLine);
    EXPECT_GE(numbers[2].Baseline - numbers[1].Baseline, 2 * oneLine);
    // Nine text lines wrapped into many screen lines still need one digit.
    edit.setPlainText(QStringList(9, longLine).join(u'\n'));
    ASSERT_EQ(edit.blockCount(), 9);
    EXPECT_EQ(edit.LineNumberAreaWidth(), THtmlEdit().LineNumberAreaWidth());
}

TEST(THtmlEditTest, GoingToALineSelectsItsStartAndFocuses) {
    THtmlEdit edit;
    edit.resize(300, 100);
    edit.show();
    edit.setPlainText(QStringLiteral("line\n").repeated(200));
    for (int line : {1, 150, 200}) {
        edit.GoToLine(line);
        EXPECT_EQ(edit.textCursor().blockNumber(), line - 1);
        EXPECT_EQ(edit.textCursor().positionInBlock(), 0);
        const int y = edit.cursorRect().center().y();
        EXPECT_TRUE(y >= 0 && y < edit.viewport()->height()) << line;
    }
    EXPECT_EQ(edit.window()->focusWidget(), &edit);
}
