// Find and replace in the template editor, driven by its keys and buttons: opening and
// closing the bar, its labels, matching with and without case, wrapping, the message when
// nothing is found, and replacing one or all as a single undo step.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include "TDialogScript.h"
#include "TWidgetDriving.h"
#include "UnitFormTemplateEdit.h"

using testsupport::Child;
using testsupport::Click;
using testsupport::SetText;

namespace {

class TFrameFindReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Editor.show();
        Editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Editor));
        Html()->setFocus();
    }

    QPlainTextEdit* Html() { return Child<QPlainTextEdit>(Editor, "RichEditHtml"); }
    QWidget* Bar() { return Child<QWidget>(Editor, "FrameFindReplace"); }
    QString Message() { return Child<QLabel>(Editor, "LabelMessage")->text(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    // Opens the bar for finding `text`, with the cursor at the start of the HTML.
    void FindFromStart(const QString& text, bool matchCase) {
        Html()->moveCursor(QTextCursor::Start);
        Key(Qt::Key_F, Qt::ControlModifier);
        SetText(Editor, "EditFind", text);
        Child<QCheckBox>(Editor, "CheckBoxMatchCase")->setChecked(matchCase);
    }

    testsupport::TDialogScript Script;  // no box may show: none is answered
    TFormTemplateEdit Editor;
};

}  // namespace

TEST_F(TFrameFindReplaceTest, KeysOpenTheBarForFindingOrReplacingAndEscapeClosesIt) {
    EXPECT_FALSE(Bar()->isVisible());
    // With nothing looked for yet, F3 opens the bar for the text to look for.
    Key(Qt::Key_F3);
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"EditFind");
    Key(Qt::Key_Escape);
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(Editor, "EditReplace")->isVisible());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"EditFind");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_TRUE(Editor.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Html());

    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_TRUE(Child<QLineEdit>(Editor, "EditReplace")->isVisible());
    Click(Editor, "BtnFindClose");
    EXPECT_FALSE(Bar()->isVisible());

    // With the bar closed, Escape is the dialog's Cancel as before.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Editor.isVisible());
    EXPECT_EQ(Editor.result(), QDialog::Rejected);
}

TEST_F(TFrameFindReplaceTest, EveryControlIsReachedByItsVisibleLabel) {
    Html()->setPlainText(QStringLiteral("<#p name=x>"));
    Editor.SetItemNames({});
    Key(Qt::Key_H, Qt::ControlModifier);
    for (QLabel* label : Editor.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(label->text().contains(u'&'));
        ASSERT_NE(label->buddy(), nullptr);
        // A screen reader may be given the caption with or without its "(&X)" accelerator.
        QString caption = label->text();
        caption.remove(u'&');
        const QString bare = label->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
        const QStringList names = testsupport::AccessibleNames(label->buddy());
        EXPECT_TRUE(names.contains(caption) || names.contains(bare))
            << names.join(u'|').toStdString();
    }
    for (QAbstractButton* button : Bar()->findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(testsupport::AccessibleName(button).isEmpty());
        EXPECT_TRUE(button->text().contains(u'&') || !button->accessibleName().isEmpty());
    }
}

TEST_F(TFrameFindReplaceTest, FindsOnWithOrWithoutCaseAndWrapsAround) {
    struct TCase {
        bool MatchCase;
        Qt::KeyboardModifiers Modifiers;  // Shift: backwards
        std::vector<int> Starts;          // where each F3 puts the selection
    };
    const TCase cases[] = {
        {false, Qt::NoModifier, {0, 6, 12, 0}},
        {true, Qt::NoModifier, {6, 6}},
        {false, Qt::ShiftModifier, {12, 6, 0, 12}},
        {true, Qt::ShiftModifier, {6, 6}},
    };
    for (const TCase& c : cases) {
        Html()->setPlainText(QStringLiteral("Apple apple APPLE"));
        FindFromStart(QStringLiteral("apple"), c.MatchCase);
        Html()->setFocus();
        for (size_t i = 0; i < c.Starts.size(); ++i) {
            Key(Qt::Key_F3, c.Modifiers);
            const QTextCursor cursor = Html()->textCursor();
            EXPECT_EQ(cursor.selectionStart(), c.Starts[i]) << c.MatchCase << " " << i;
            EXPECT_EQ(cursor.selectedText().compare(u"apple", Qt::CaseInsensitive), 0);
        }
        // The last step wrapped around the text, which the bar tells.
        EXPECT_FALSE(Message().isEmpty()) << c.MatchCase;
    }
    // With the bar closed, F3 looks again for the last text with the last case rule (the
    // case matters, as in the last case above) and shows the bar; the focus stays in the HTML.
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Bar()->isVisible());
    Html()->moveCursor(QTextCursor::Start);
    Key(Qt::Key_F3);
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(Html()->textCursor().selectionStart(), 6);
    EXPECT_EQ(QApplication::focusWidget(), Html());
    // Enter in the find box finds on; the dialog stays open.
    FindFromStart(QStringLiteral("apple"), false);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(Html()->textCursor().selectionStart(), 6);
    EXPECT_TRUE(Editor.isVisible());
    EXPECT_TRUE(Message().isEmpty());
}

TEST_F(TFrameFindReplaceTest, NothingFoundIsToldInTheBarAndLeavesTheSelection) {
    const std::pair<const char*, bool> cases[] = {{"pear", false}, {"APPLE", true}};
    for (const auto& [text, matchCase] : cases) {
        Html()->setPlainText(QStringLiteral("apple"));
        FindFromStart(QString::fromUtf8(text), matchCase);
        Key(Qt::Key_Return);
        EXPECT_EQ(Message(),
                  QStringLiteral("「%1」は見つかりません。").arg(QString::fromUtf8(text)));
        EXPECT_FALSE(Html()->textCursor().hasSelection());
        EXPECT_TRUE(Script.Messages.empty());
    }
}

TEST_F(TFrameFindReplaceTest, ReplacesOneOrAllAsOneUndoStep) {
    struct TCase {
        bool MatchCase;
        const char* Button;
        const char* After;
    };
    const char* const before = "<p>Apple</p><p>apple</p>\n<p>りんご apple</p>";
    const TCase cases[] = {
        {false, "BtnReplaceAll", "<p>梨</p><p>梨</p>\n<p>りんご 梨</p>"},
        {true, "BtnReplaceAll", "<p>Apple</p><p>梨</p>\n<p>りんご 梨</p>"},
        {false, "BtnReplace", "<p>Apple</p><p>apple</p>\n<p>りんご apple</p>"},
    };
    for (const TCase& c : cases) {
        Html()->setPlainText(QString::fromUtf8(before));
        Html()->moveCursor(QTextCursor::Start);
        Key(Qt::Key_H, Qt::ControlModifier);
        SetText(Editor, "EditFind", QStringLiteral("apple"));
        SetText(Editor, "EditReplace", QStringLiteral("梨"));
        Child<QCheckBox>(Editor, "CheckBoxMatchCase")->setChecked(c.MatchCase);
        Click(Editor, c.Button);
        EXPECT_EQ(Html()->toPlainText(), QString::fromUtf8(c.After)) << c.Button;
        Html()->undo();
        EXPECT_EQ(Html()->toPlainText(), QString::fromUtf8(before)) << c.Button;
    }
    // "置換" selects the first match, then replaces it and selects the next.
    Html()->setPlainText(QString::fromUtf8(before));
    Html()->moveCursor(QTextCursor::Start);
    Child<QCheckBox>(Editor, "CheckBoxMatchCase")->setChecked(false);
    Click(Editor, "BtnReplace");
    Click(Editor, "BtnReplace");
    EXPECT_EQ(Html()->toPlainText(), QStringLiteral("<p>梨</p><p>apple</p>\n<p>りんご apple</p>"));
    EXPECT_EQ(Html()->textCursor().selectedText(), u"apple");
    EXPECT_EQ(Html()->textCursor().selectionStart(), 11);
    Click(Editor, "BtnReplaceAll");
    EXPECT_EQ(Message(), u"2 件置換しました。");
}
