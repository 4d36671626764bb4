// The template editor's list of findings: rows "行 N: what" for the template in the box,
// brought up to date after a pause in typing, hidden when there is nothing to show, and a
// double click that puts the cursor on the finding's line.

#include <gtest/gtest.h>

#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "TWidgetDriving.h"
#include "UnitFormTemplateEdit.h"

using testsupport::Child;

namespace {

constexpr int CeilingMs = 5000;  // only catches a list that never comes

QListWidget* Findings(TFormTemplateEdit& editor) {
    return Child<QListWidget>(editor, "ListFindings");
}

QStringList Rows(TFormTemplateEdit& editor) {
    QStringList rows;
    for (int i = 0; i < Findings(editor)->count(); ++i)
        rows << Findings(editor)->item(i)->text();
    return rows;
}

void Open(TFormTemplateEdit& editor, const char* html) {
    editor.SetItemNames({QStringLiteral("title"), QStringLiteral("photo")});
    editor.LoadTemplate(THtmlTemplate(QStringLiteral("t"), 0, QString::fromUtf8(html)));
    editor.show();
}

void DoubleClick(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    // The view takes a double click only on the row its press went to.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace

TEST(TFrameTemplateFindingsTest, FollowsTheTextAfterAPauseInTyping) {
    TFormTemplateEdit editor;
    Open(editor, "<p>\r\n<#p name=titel>\r\n<#p name=title>\r\n<#x>\r\n");
    const QStringList first = {"行 2: 項目「titel」はありません",
                               "行 4: タグ「<#x>」は何にも置き換わらず消えます"};
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows(editor) == first; }, CeilingMs))
        << Rows(editor).join(u'\n').toStdString();
    EXPECT_TRUE(Findings(editor)->isVisible());

    auto* html = Child<QPlainTextEdit>(editor, "RichEditHtml");
    QTextCursor cursor(html->document());
    cursor.insertText(QStringLiteral("<#p name=nope>\n"));
    // Typing goes on undisturbed; the list follows once the keys stop.
    EXPECT_EQ(Rows(editor), first);
    const QStringList second = {"行 1: 項目「nope」はありません", "行 3: 項目「titel」はありません",
                                "行 5: タグ「<#x>」は何にも置き換わらず消えます"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows(editor) == second; }, CeilingMs))
        << Rows(editor).join(u'\n').toStdString();

    html->setPlainText(QStringLiteral("<p><#p name=photo></p>"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows(editor).isEmpty(); }, CeilingMs));
    EXPECT_FALSE(Findings(editor)->isVisible());
}

TEST(TFrameTemplateFindingsTest, DoubleClickPutsTheCursorOnTheFindingsLine) {
    // Lines end at CR LF, a lone CR or a lone LF alike, in the list as in the box.
    const std::pair<const char*, int> cases[] = {
        {"<#p name=x>", 1},
        {"a\r\n<#p name=x>", 2},
        {"a\rb\n<#p name=x>", 3},
        {"a\n\n\n<#p\nname=x\n>", 4},
        {"<p>\n<p>\n<p>\n<p>\n<p>\n<p>\n<p>\n<p>\n<p>\n<p>\n<p>\n<p>\n<#p name=x>", 13},
    };
    for (const auto& [text, line] : cases) {
        TFormTemplateEdit editor;
        Open(editor, text);
        editor.resize(426, 354);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Findings(editor)->count() == 1; }, CeilingMs))
            << text;
        EXPECT_EQ(Rows(editor).first(), QStringLiteral("行 %1: 項目「x」はありません").arg(line));
        DoubleClick(Findings(editor), 0);
        auto* html = Child<QPlainTextEdit>(editor, "RichEditHtml");
        EXPECT_EQ(html->textCursor().blockNumber(), line - 1) << text;
        EXPECT_TRUE(html->textCursor().block().text().startsWith(u"<#p")) << text;
        EXPECT_EQ(editor.focusWidget(), html) << text;
    }
}

TEST(TFrameTemplateFindingsTest, TheHtmlBoxTakesTheRoomWhenTheEditorGrows) {
    TFormTemplateEdit editor;
    Open(editor, "<#p name=x>");
    auto* frame = Child<QWidget>(editor, "FrameTemplateFindings");
    auto* html = Child<QPlainTextEdit>(editor, "RichEditHtml");
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }, CeilingMs));
    editor.resize(426, 354);
    editor.layout()->activate();
    const int listHeight = frame->height();
    const int htmlHeight = html->height();
    editor.resize(760, 654);
    editor.layout()->activate();
    EXPECT_EQ(frame->height(), listHeight);
    EXPECT_EQ(html->height(), htmlHeight + 300);
}
