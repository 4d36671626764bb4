// orvane-make batch: tables of the example project's items made into pages, compared with
// orvane-make page, and published to a real FTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include "TCodePage.h"
#include "TCommandRun.h"
#include "TFtpTestServer.h"
#include "TProject.h"
#include "TTestSupport.h"

using testsupport::ReadFile;
using testsupport::RunOrvaneMake;
using testsupport::TScratchDir;
using testsupport::WriteFile;

namespace {

const QString Example = QStringLiteral(ORVANE_SOURCE_DIR "/examples/shop.PT");
const QString Pictures = QStringLiteral(ORVANE_SOURCE_DIR "/examples/pictures/");
const QString Header = QStringLiteral("title,body,date,category,photo,photo.file,logo,price");
// A good row after the header; the pictures are in the table's folder.
const QString Good = QStringLiteral("春,本文,2026/4/1,新商品,yuuhi.jpg,small.jpg,logo.png,1980");

// The good row with one text replaced.
QString GoodWith(const QString& from, const QString& to) {
    return QString(Good).replace(from, to);
}

QStringList Lines(const QString& text, const QString& start) {
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(start))
            lines.append(line);
    }
    return lines;
}

class OrvaneMakeBatchTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* picture : {"yuuhi.jpg", "logo.png"})
            QFile::copy(Pictures + picture, FDir.File(picture));
    }
    testsupport::TCommandResult Batch(const QString& table, const QStringList& extra = {},
                                      const QString& project = Example) {
        return RunOrvaneMake(QStringList{"batch", project, "--template", "#0", "--table",
                                         FDir.File(table), "--out", FDir.File("out")} +
                             extra);
    }
    QStringList Written() const {
        return QDir(FDir.File("out")).entryList(QDir::Files, QDir::Name);
    }
    TScratchDir FDir;
};

TEST_F(OrvaneMakeBatchTest, TablesGiveTheirPagesOrTheirRowsFaults) {
    struct TCase {
        const char* Name;
        QString File;
        QByteArray Bytes;
        QStringList Extra;
        int Status;
        QStringList RowMessages;  // "行 N: ..." on stderr
        QString Message;          // some other text on stderr
        QStringList Written;
    };
    const QStringList pagesAndPictures{"2.html", "3.html", "logo.png", "small.jpg"};
    const auto utf8 = [](const QString& rows) { return (Header + "\r\n" + rows).toUtf8(); };
    const TCase cases[] = {
        {"quoting, line breaks and a shared picture",
         "t.csv",
         utf8(Good + "\r\n\"a,\"\"b\"\"\",\"1\n2\",2026-04-02,0,yuuhi.jpg,small.jpg,logo.png,5"),
         {},
         0,
         {},
         {},
         pagesAndPictures},
        {"UTF-8 with BOM",
         "t.csv",
         "\xEF\xBB\xBF" + utf8(Good + "\n" + Good),
         {},
         0,
         {},
         {},
         pagesAndPictures},
        {"Shift_JIS TSV by its extension",
         "t.tsv",
         TCodePage::Encode(QString(Header + "\n" + Good + "\n" + Good).replace(u',', u'\t'),
                           TCodePage::ShiftJis),
         {},
         0,
         {},
         {},
         pagesAndPictures},
        {"names from the pattern, a column only the pattern uses",
         "t.csv",
         utf8(Good + ",spring\n" + Good + ",autumn").replace("price", "price,slug"),
         {"--page", "{slug}-{row}.htm"},
         0,
         {},
         {},
         {"autumn-3.htm", "logo.png", "small.jpg", "spring-2.htm"}},
        {"a header typo",
         "t.csv",
         utf8(Good).replace("price", "prise"),
         {},
         1,
         {},
         "見出し「prise」に当たる入力項目がありません。",
         {}},
        {"a pattern naming no column",
         "t.csv",
         utf8(Good),
         {"--page", "{slug}.html"},
         1,
         {},
         "{slug} に当たる列が表にありません。",
         {}},
        {"failing rows numbered after a multi-line cell",
         "t.csv",
         utf8("\"line 1\nline 2\nline 3\"," + Good.section(u',', 1) + "\n" +
              GoodWith("1980", "12円") + "\n" + GoodWith("春", "") + "\r\n\r\n" +
              GoodWith("新商品", "なし")),
         {},
         2,
         {"行 3: 価格に数字以外の文字が入力されています。",
          "行 4: ページの題名が入力されていません。",
          "行 6: category (分類) の値: 選択肢「なし」がありません。"},
         "何も書きませんでした",
         {}},
        {"keep going writes the good rows",
         "t.csv",
         utf8(Good + "\n" + GoodWith("yuuhi.jpg", "none.jpg")),
         {"--keep-going"},
         2,
         {"行 3: 写真の画像ファイルが存在しません。"},
         {},
         {"2.html", "logo.png", "small.jpg"}},
        {"page names that repeat",
         "t.csv",
         utf8(Good + "\n" + Good + "\n" + Good),
         {"--page", "{category}.html"},
         2,
         {"行 3: ページ名「新商品.html」は行 2 と同じです。",
          "行 4: ページ名「新商品.html」は行 2 と同じです。"},
         {},
         {}},
        {"page names with a folder, .. or nothing",
         "t.csv",
         utf8(GoodWith("春", "a/b") + "\n" + GoodWith("春", "..") + "\n" + GoodWith("春", "")),
         {"--page", "{title}"},
         2,
         {"行 2: ページ名「a/b」にはフォルダーの区切り(/ や \\)や \"..\" を使えません。",
          "行 3: ページ名「..」にはフォルダーの区切り(/ や \\)や \"..\" を使えません。",
          "行 4: ページの題名が入力されていません。"},
         {},
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(FDir.File("out")).removeRecursively();
        WriteFile(FDir.File(c.File), c.Bytes);
        const auto run = Batch(c.File, c.Extra);
        EXPECT_EQ(run.ExitCode, c.Status) << run.Err.toStdString();
        if (!c.RowMessages.isEmpty()) {
            EXPECT_EQ(Lines(run.Err, "行 "), c.RowMessages) << run.Err.toStdString();
        }
        EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(u'\r'));  // no progress without a terminal
        EXPECT_EQ(Written(), c.Written);
    }
}

TEST_F(OrvaneMakeBatchTest, PicturesUnderOneNameMustBeTheSame) {
    WriteFile(FDir.File("t.csv"), (QString(Header).replace("logo,", "logo,logo.file,") + "\n" +
                                   GoodWith("logo.png", "logo.png,l.png") + "\n" +
                                   GoodWith("logo.png", "yuuhi.jpg,l.png") + "\n" +
                                   GoodWith("logo.png", "logo.png,l.png"))
                                      .toUtf8());
    const auto run = Batch("t.csv", {"--keep-going"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(
        Lines(run.Err, "行 "),
        QStringList{"行 3: 画像ファイル「l.png」に、行 2 とは別の画像が書かれることになります。"});
    EXPECT_EQ(Written(), QStringList({"2.html", "4.html", "l.png", "small.jpg"}));
    EXPECT_EQ(ReadFile(FDir.File("out/l.png")), ReadFile(Pictures + "logo.png"));
}

// A file that cannot be written ends the run with its message, whichever thread met it.
TEST_F(OrvaneMakeBatchTest, AFileThatCannotBeWrittenIsAnError) {
    QString rows = Header;
    for (int r = 0; r < 40; ++r)
        rows += "\n" + Good;
    WriteFile(FDir.File("t.csv"), rows.toUtf8());
    ASSERT_TRUE(QDir().mkpath(FDir.File("out/17.html")));
    const auto run = Batch("t.csv");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(FDir.File("out/17.html"))) << run.Err.toStdString();
}

// Each row's page and pictures are the bytes orvane-make page writes for the same values.
TEST_F(OrvaneMakeBatchTest, EveryPageIsThePageOfTheSameValues) {
    WriteFile(
        FDir.File("t.csv"),
        (Header + "\n" + Good + "\n" +
         "\"<b>\"\"x\"\"</b>\",\"a\r\nb\",2026/12/31 23:59,イベント,yuuhi.jpg,y.jpg,logo.png,7\n" +
         "夏,,2026-07-01T09:30:00,1,logo.png,,yuuhi.jpg,0\n")
            .toUtf8());
    const QJsonObject values[] = {
        {{"title", "春"},
         {"body", "本文"},
         {"date", "2026-04-01T00:00:00"},
         {"category", "新商品"},
         {"photo", QJsonObject{{"path", "yuuhi.jpg"}, {"file", "small.jpg"}}},
         {"logo", QJsonObject{{"path", "logo.png"}}},
         {"price", "1980"}},
        {{"title", "<b>\"x\"</b>"},
         {"body", "a\r\nb"},
         {"date", "2026-12-31T23:59:00"},
         {"category", "イベント"},
         {"photo", QJsonObject{{"path", "yuuhi.jpg"}, {"file", "y.jpg"}}},
         {"logo", QJsonObject{{"path", "logo.png"}}},
         {"price", "7"}},
        {{"title", "夏"},
         {"date", "2026-07-01T09:30:00"},
         {"category", 1},
         {"photo", QJsonObject{{"path", "logo.png"}}},
         {"logo", QJsonObject{{"path", "yuuhi.jpg"}}},
         {"price", "0"}},
    };
    for (const char* templ : {"#0", "#1", "#2"}) {
        SCOPED_TRACE(templ);
        QDir(FDir.File("out")).removeRecursively();
        const auto run = RunOrvaneMake({"batch", Example, "--template", templ, "--table",
                                        FDir.File("t.csv"), "--out", FDir.File("out")});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains("ページ 3 件と画像 4 件を")) << run.Out.toStdString();
        for (int row = 0; row < 3; ++row) {
            const QString json = FDir.File(QString("v%1.json").arg(row));
            WriteFile(json, QJsonDocument(values[row]).toJson());
            const QString single = FDir.File(QString("single%1").arg(row));
            const auto page = RunOrvaneMake(
                {"page", Example, "--template", templ, "--values", json, "--out", single});
            ASSERT_EQ(page.ExitCode, 0) << page.Err.toStdString();
            EXPECT_EQ(ReadFile(FDir.File(QString("out/%1.html").arg(row + 2))),
                      ReadFile(single + "/index.html"));
            for (const QString& picture : QDir(single).entryList({"*.jpg", "*.png"}, QDir::Files)) {
                EXPECT_EQ(ReadFile(FDir.File("out/" + picture)), ReadFile(single + "/" + picture))
                    << picture.toStdString();
            }
        }
    }
}

TEST_F(OrvaneMakeBatchTest, PublishStoresEveryPageAndPictureInOneSession) {
    using testsupport::TFtpTestServer;
    testsupport::EnsureCoreApplication();
    if (!TFtpTestServer::IsInstalled(TFtpTestServer::TKind::Pyftpdlib))
        GTEST_SKIP() << "pyftpdlib not installed";
    const TFtpTestServer server(TFtpTestServer::TKind::Pyftpdlib);
    server.PutFolder("img");
    server.PutFile("3.html", "old page");
    TProject project;
    project.LoadFromFile(Example);
    project.FtpConfig = server.Config();
    project.FtpConfig.DirHtml = server.RemoteHome();
    project.FtpConfig.DirImage = server.RemoteHome() + "/img";
    project.SaveToFile(FDir.File("project.PT"));
    WriteFile(FDir.File("t.csv"), (Header + "\n" + Good + "\n" + Good + "\n").toUtf8());

    const auto kept = Batch("t.csv", {"--publish"}, FDir.File("project.PT"));
    EXPECT_EQ(kept.ExitCode, 1) << kept.Err.toStdString();
    EXPECT_EQ(ReadFile(server.Home() + "/3.html"), QByteArray("old page"));
    EXPECT_TRUE(kept.Err.contains("3.htmlは既に存在します。")) << kept.Err.toStdString();

    const auto replaced =
        Batch("t.csv", {"--publish", "--overwrite", "yes"}, FDir.File("project.PT"));
    ASSERT_EQ(replaced.ExitCode, 0) << replaced.Err.toStdString();
    for (const QString& page : QStringList{"2.html", "3.html"})
        EXPECT_EQ(ReadFile(server.Home() + "/" + page), ReadFile(FDir.File("out/" + page)));
    for (const QString& picture : QStringList{"logo.png", "small.jpg"}) {
        EXPECT_EQ(ReadFile(server.Home() + "/img/" + picture),
                  ReadFile(FDir.File("out/" + picture)));
    }
}

TEST_F(OrvaneMakeBatchTest, OptionsAreCheckedBeforeAnythingIsRead) {
    const std::pair<QStringList, QString> cases[] = {
        {{"batch", Example, "--template", "#0", "--out", "o"}, "--table を指定してください。"},
        {{"batch", Example, "--template", "#0", "--table", "t.csv"}, "--out を指定してください。"},
        {{"batch", Example, "--template", "#0", "--table", "t", "--out", "o", "--overwrite", "yes"},
         "--overwrite は --publish と一緒に指定してください。"},
        {{"batch", Example, "--template", "#0", "--table", "t", "--out", "o", "--page", ""},
         "--page に空の形は使えません。"},
        {{"page", Example, "--template", "#0", "--values", "v", "--out", "o", "--table", "t"},
         "引数 --table は使えません。"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        const auto run = RunOrvaneMake(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Err.contains(message)) << run.Err.toStdString();
    }
    EXPECT_TRUE(RunOrvaneMake({"--help"}).Out.contains("orvane-make batch PROJECT.PT"));
}

}  // namespace
