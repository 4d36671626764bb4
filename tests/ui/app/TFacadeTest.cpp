// The facades turn the program's filter strings into dialog filters and reach tests
// instead of the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "TDialogScript.h"
#include "TTestSupport.h"

TEST(TFileDialogTest, FilterPairsBecomeNameFilters) {
    EXPECT_EQ(TFileDialog::NameFilters(
                  QStringLiteral("ページテンプレート設定ファイル(*.PT)|*.PT|すべてのファイル|*.*")),
              QStringList({QStringLiteral("ページテンプレート設定ファイル(*.PT) (*.PT *.pt)"),
                           QStringLiteral("すべてのファイル (*.*)")}));
    EXPECT_EQ(TFileDialog::NameFilters(QStringLiteral("画像|*.jpg;*.png")),
              QStringList({QStringLiteral("画像 (*.jpg *.JPG *.png *.PNG)")}));
    EXPECT_TRUE(TFileDialog::NameFilters(QStringLiteral("odd")).isEmpty());
}

TEST(TDialogScriptTest, AnswersAndRecordsEachKind) {
    testsupport::TDialogScript script;
    script.AnswerMessage(TMessageBox::TAnswer::No);
    script.AnswerFile(QStringLiteral("/tmp/a.PT"));
    script.AnswerInput(std::nullopt);

    EXPECT_EQ(TMessageBox::Confirm(nullptr, QStringLiteral("消しますか")),
              TMessageBox::TAnswer::No);
    EXPECT_EQ(
        TFileDialog::GetOpenFileName(nullptr, QStringLiteral("a|*.PT"), QStringLiteral(".PT")),
        QStringLiteral("/tmp/a.PT"));
    EXPECT_EQ(TInputBox::GetText(nullptr, QStringLiteral("ファイル名"), QStringLiteral("入力")),
              std::nullopt);

    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_EQ(script.Messages[0].Caption, QStringLiteral("確認"));
    EXPECT_EQ(script.Messages[0].Kind, TMessageBox::TKind::Confirmation);
    EXPECT_EQ(script.FileDialogs[0].Mode, TFileDialog::TMode::Open);
    EXPECT_EQ(script.Inputs[0].Caption, QStringLiteral("ファイル名"));
}

// Message boxes quote servers and files: their text is shown as plain text, markup as it is,
// control characters escaped, in the box itself and in what an answerer is handed.
TEST(TMessageBoxTest, ShowsTextPlainWithControlCharactersEscaped) {
    const QString text = QStringLiteral("<b>550</b> <img src=x>\x1b[2J\nnext\x07 line");
    const QString shown = QStringLiteral("<b>550</b> <img src=x>\\x1B[2J\nnext\\x07 line");
    {
        testsupport::TDialogScript script;
        script.AnswerMessage(TMessageBox::TAnswer::Ok);
        TMessageBox::Warning(nullptr, text);
        EXPECT_EQ(script.MessageTexts(), QStringList{shown});
    }
    Qt::TextFormat format = Qt::RichText;
    QString boxText;
    // Looks for the box a few times while it opens, then closes it.
    std::function<void(int)> closeBox = [&](int triesLeft) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                format = box->textFormat();
                boxText = box->text();
                box->done(0);
                return;
            }
        }
        if (triesLeft > 0)
            QTimer::singleShot(50, [&closeBox, triesLeft] { closeBox(triesLeft - 1); });
    };
    QTimer::singleShot(0, [&closeBox] { closeBox(100); });
    TMessageBox::Error(nullptr, text);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(boxText, shown);
}
