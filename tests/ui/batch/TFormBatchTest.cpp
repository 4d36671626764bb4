// The File menu's batch dialog driven as a person would: the table chosen, its first rows
// previewed with unknown headings marked, the pages made, failing rows listed and copied.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "TMainWindowFixture.h"

namespace {

using testsupport::TMainWindowFixture;
using TAnswer = TMessageBox::TAnswer;

const QString Header = QStringLiteral("title,body,date,category,photo,photo.file,logo,price");
const QString Good = QStringLiteral("春,本文,2026/4/1,新商品,yuuhi.jpg,small.jpg,logo.png,1980");

template <typename T>
T& Child(QDialog& dialog, const char* name) {
    auto* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return *child;
}

class TFormBatchTest : public TMainWindowFixture {
protected:
    // The example project opened in the window; its pictures beside the tables.
    void OpenExample() {
        const QString examples = QStringLiteral(ORVANE_SOURCE_DIR "/examples/");
        for (const char* file : {"pictures/yuuhi.jpg", "pictures/logo.png"})
            QFile::copy(examples + file, Scratch.File(QFileInfo(file).fileName()));
        QFile::copy(examples + "shop.PT", Scratch.File("shop.PT"));
        StartWindow();
        Script.AnswerFile(Scratch.File("shop.PT"));
        Trigger("ActionFileOpen");
    }
    bool BatchEnabled() {
        Q_EMIT Window().findChild<QMenu*>(QStringLiteral("MenuFile"))->aboutToShow();
        return Action("ActionFileBatch")->isEnabled();
    }
    // Runs the batch dialog from the File menu; `work` fills and presses it.
    void RunBatch(const QString& table, const std::function<void(QDialog&)>& work) {
        testsupport::WriteFile(Scratch.File("t.csv"), table.toUtf8());
        Script.AnswerFile(Scratch.File("t.csv"));
        Script.AnswerDialog([work](QDialog& dialog) {
            Child<QPushButton>(dialog, "BtnTable").click();
            work(dialog);
            Child<QPushButton>(dialog, "BtnClose").click();
        });
        Trigger("ActionFileBatch");
        EXPECT_EQ(Script.Dialogs, QStringList{"TFormBatch"});
    }
    QStringList Written() const {
        return QDir(Scratch.File("pages")).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(TFormBatchTest, MakesTheGoodRowsPagesAndListsTheFailingOnesForCopying) {
    StartWindow();
    EXPECT_FALSE(BatchEnabled());  // no template yet
    EndWindow();
    OpenExample();
    EXPECT_TRUE(BatchEnabled());
    Script.AnswerMessage(TAnswer::Yes);  // write the rows that did not fail
    Script.AnswerMessage(TAnswer::No);   // no upload
    QStringList failures;
    RunBatch(Header + "\n" + QString(Good).replace("本文", "\"一\n二\"") + "\n" +
                 QString(Good).replace("1980", "12円") + "\n" + Good,
             [&failures](QDialog& dialog) {
                 auto& preview = Child<QTableWidget>(dialog, "TablePreview");
                 EXPECT_EQ(preview.rowCount(), 3);
                 EXPECT_EQ(preview.verticalHeaderItem(1)->text(), QString("3"));
                 EXPECT_EQ(
                     Child<QLineEdit>(dialog, "EditOutDir").text(),
                     QFileInfo(dialog.findChild<QLineEdit*>("EditTable")->text()).absolutePath() +
                         "/pages");
                 Child<QPushButton>(dialog, "BtnMake").click();
                 auto& list = Child<QListWidget>(dialog, "ListFailures");
                 for (int i = 0; i < list.count(); ++i)
                     failures.append(list.item(i)->text());
                 list.selectAll();
                 for (QAction* action : list.actions())
                     action->trigger();
             });
    EXPECT_EQ(failures, QStringList{"行 3: 価格に数字以外の文字が入力されています。"});
    EXPECT_EQ(QApplication::clipboard()->text(), failures.join('\n'));
    EXPECT_EQ(Written(), QStringList({"2.html", "4.html", "logo.png", "small.jpg"}));
    const QStringList messages = Script.MessageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("3 行のうち 1 行が失敗しました"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith("ページ 2 件と画像 2 件を")) << messages[1].toStdString();
}

TEST_F(TFormBatchTest, HeadingsNoItemTakesAreMarkedAndStopTheRun) {
    OpenExample();
    Script.AnswerMessage(TAnswer::Ok);  // the error display
    RunBatch(QString(Header).replace("price", "prise") + "\n" + Good, [](QDialog& dialog) {
        auto& preview = Child<QTableWidget>(dialog, "TablePreview");
        const QTableWidgetItem* heading = preview.horizontalHeaderItem(7);
        EXPECT_EQ(heading->text(), QString("prise (項目なし)"));
        EXPECT_EQ(heading->foreground().color(), QColor(Qt::red));
        EXPECT_TRUE(Child<QLabel>(dialog, "LabelStatus").text().contains("1 列はどの入力項目にも"));
        Child<QPushButton>(dialog, "BtnMake").click();
    });
    ASSERT_EQ(Script.MessageTexts().size(), 1);
    EXPECT_TRUE(Script.MessageTexts()[0].contains("見出し「prise」に当たる入力項目がありません"));
    EXPECT_TRUE(Written().isEmpty());
}

}  // namespace
