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

#include "TFtpDirDriving.h"
#include "TFtpTestServer.h"
#include "TMainWindowFixture.h"
#include "TProject.h"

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
    // The example project (or another) opened in the window; the example's pictures beside
    // the tables.
    void OpenExample(QString project = {}) {
        const QString examples = QStringLiteral(ORVANE_SOURCE_DIR "/examples/");
        for (const char* file : {"pictures/yuuhi.jpg", "pictures/logo.png"})
            QFile::copy(examples + file, Scratch.File(QFileInfo(file).fileName()));
        if (project.isEmpty()) {
            project = Scratch.File("shop.PT");
            QFile::copy(examples + "shop.PT", project);
        }
        StartWindow();
        Script.AnswerFile(project);
        Trigger("ActionFileOpen");
    }
    bool BatchEnabled() {
        Q_EMIT Window().findChild<QMenu*>(QStringLiteral("MenuFile"))->aboutToShow();
        return Action("ActionFileBatch")->isEnabled();
    }
    // Runs the batch dialog from the File menu; `work` fills and presses it. A browser it
    // opens gets `browser`.
    void RunBatch(const QString& table, const std::function<void(QDialog&)>& work,
                  const std::function<void(QDialog&)>& browser = {}) {
        testsupport::WriteFile(Scratch.File("t.csv"), table.toUtf8());
        Script.AnswerFile(Scratch.File("t.csv"));
        Script.AnswerDialog([work](QDialog& dialog) {
            Child<QPushButton>(dialog, "BtnTable").click();
            work(dialog);
            Child<QPushButton>(dialog, "BtnClose").click();
        });
        if (browser)
            Script.AnswerDialog(browser);
        Trigger("ActionFileBatch");
        ASSERT_FALSE(Script.Dialogs.isEmpty());
        EXPECT_EQ(Script.Dialogs[0], QString("TFormBatch"));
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

TEST_F(TFormBatchTest, TheUploadOfferSendsEveryPageAndPictureThroughTheBrowser) {
    using testsupport::TFtpTestServer;
    if (!TFtpTestServer::IsInstalled(TFtpTestServer::TKind::Pyftpdlib))
        GTEST_SKIP() << "pyftpdlib not installed";
    const TFtpTestServer server(TFtpTestServer::TKind::Pyftpdlib);
    server.PutFolder("img");
    {
        TProject project;
        project.LoadFromFile(QStringLiteral(ORVANE_SOURCE_DIR "/examples/shop.PT"));
        project.FtpConfig = server.Config();
        project.FtpConfig.DirHtml = server.RemoteHome();
        project.FtpConfig.DirImage = server.RemoteHome() + "/img";
        project.SaveToFile(Scratch.File("ftp.PT"));
    }
    OpenExample(Scratch.File("ftp.PT"));
    Script.AnswerMessage(TAnswer::Yes);  // upload
    testsupport::TBrowserSeen seen;
    RunBatch(
        Header + "\n" + Good + "\n" + Good,
        [](QDialog& dialog) { Child<QPushButton>(dialog, "BtnMake").click(); },
        testsupport::WorkBrowser(Script, seen));
    EXPECT_EQ(seen.Shown, 1);
    EXPECT_FALSE(seen.DirButtonsVisible);
    for (const QString& page : QStringList{"2.html", "3.html"}) {
        EXPECT_EQ(testsupport::ReadFile(server.Home() + "/" + page),
                  testsupport::ReadFile(Scratch.File("pages/" + page)));
    }
    for (const QString& picture : QStringList{"logo.png", "small.jpg"}) {
        EXPECT_EQ(testsupport::ReadFile(server.Home() + "/img/" + picture),
                  testsupport::ReadFile(Scratch.File("pages/" + picture)));
    }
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
