#include <gtest/gtest.h>

#include <QFile>

#include "TCodePage.h"
#include "TError.h"
#include "TTableReader.h"
#include "TTestSupport.h"

using testsupport::TScratchDir;
using testsupport::WriteFile;

namespace {

struct TRow {
    int Number;
    QStringList Cells;
};

struct TCase {
    const char* Name;
    QByteArray Bytes;
    bool TabsByName;
    int CodePage;
    QStringList Header;
    std::vector<TRow> Rows;
};

QByteArray Sjis(const QString& text) {
    return TCodePage::Encode(text, TCodePage::ShiftJis);
}

TEST(TTableReaderTest, TablesAreReadAsSpreadsheetsSaveThem) {
    const QByteArray utf8 = QStringLiteral("題名,値段\r\n春の服,\"1,980\"\r\n").toUtf8();
    const TCase cases[] = {
        {"UTF-8 without BOM, CR LF",
         utf8,
         false,
         65001,
         {"題名", "値段"},
         {{2, {"春の服", "1,980"}}}},
        {"UTF-8 with BOM",
         "\xEF\xBB\xBF" + utf8,
         false,
         65001,
         {"題名", "値段"},
         {{2, {"春の服", "1,980"}}}},
        {"Shift_JIS",
         Sjis(QStringLiteral("題名,値段\r\n春の服,ソ十表\r\n")),
         false,
         932,
         {"題名", "値段"},
         {{2, {"春の服", "ソ十表"}}}},
        {"Shift_JIS half-width kana",
         Sjis(QStringLiteral("a\nｱｲｳ\n")),
         false,
         932,
         {"a"},
         {{2, {"ｱｲｳ"}}}},
        {"quoted line breaks keep later row numbers",
         "a,b\n\"x\r\ny\nz\",1\n2,3\n",
         false,
         65001,
         {"a", "b"},
         {{2, {"x\r\ny\nz", "1"}}, {3, {"2", "3"}}}},
        {"doubled quotes and text after a closing quote",
         "a,b\n\"say \"\"hi\"\"\",\"q\"r\n",
         false,
         65001,
         {"a", "b"},
         {{2, {"say \"hi\"", "qr"}}}},
        {"a quote inside an unquoted cell is text",
         "a\nx\"y\n",
         false,
         65001,
         {"a"},
         {{2, {"x\"y"}}}},
        {"empty lines are skipped but counted",
         "a\n\nx\r\n\r\ny",
         false,
         65001,
         {"a"},
         {{3, {"x"}}, {5, {"y"}}}},
        {"empty cells and a lone CR",
         "a,b,c\r,,\r",
         false,
         65001,
         {"a", "b", "c"},
         {{2, {"", "", ""}}}},
        {"tabs by the header", "a\tb\nx,1\t2\n", false, 65001, {"a", "b"}, {{2, {"x,1", "2"}}}},
        {"tabs by the file name", "a\nx\ty\n", true, 65001, {"a"}, {{2, {"x", "y"}}}},
        {"commas win in a header with both",
         "a,b\tc\nx,y\n",
         false,
         65001,
         {"a", "b\tc"},
         {{2, {"x", "y"}}}},
        {"quoted tabs in TSV",
         "a\tb\n\"x\ty\"\tz\n",
         false,
         65001,
         {"a", "b"},
         {{2, {"x\ty", "z"}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTable table = TTableReader::Read(c.Bytes, c.TabsByName);
        EXPECT_EQ(table.CodePage, c.CodePage);
        EXPECT_EQ(table.Header, c.Header);
        ASSERT_EQ(table.Rows.size(), c.Rows.size());
        for (size_t r = 0; r < c.Rows.size(); ++r) {
            EXPECT_EQ(table.Rows[r].Number, c.Rows[r].Number);
            EXPECT_EQ(table.Rows[r].Cells, c.Rows[r].Cells);
        }
    }
}

TEST(TTableReaderTest, BadAndHostileTablesAreRefusedWithTheirReason) {
    const QByteArray manyColumns = "a\n" + QByteArray(TTableReader::MaxColumns, ',') + "\n";
    QByteArray manyCells = "a\n";
    const QByteArray fullRow = QByteArray(TTableReader::MaxColumns - 1, ',') + "\n";
    for (qsizetype n = 0; n <= TTableReader::MaxCells / TTableReader::MaxColumns; ++n)
        manyCells += fullRow;
    const std::pair<QByteArray, QString> cases[] = {
        {"a\n\x80\xFF\n", "UTF-8 でも Shift_JIS でもありません"},
        {"a\n\x82", "UTF-8 でも Shift_JIS でもありません"},  // a lead byte cut off
        {"a,b\n1,\"open\n2,3\n", "行 2: 引用符(\")で始まるセルが閉じられていません。"},
        {"", "1 行目に見出し"},
        {manyColumns,
         QStringLiteral("行 2: 列が多すぎます(最大 %1 列)").arg(TTableReader::MaxColumns)},
        {manyCells, QStringLiteral("セルが多すぎます(最大 %1 個)").arg(TTableReader::MaxCells)},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        try {
            TTableReader::Read(bytes, false);
            ADD_FAILURE() << "read";
        } catch (const TError& e) {
            EXPECT_TRUE(e.Message().contains(message)) << e.Message().toStdString();
        }
    }
}

TEST(TTableReaderTest, FilesChooseTabsByExtensionAndNameThemselvesInErrors) {
    const TScratchDir dir;
    WriteFile(dir.File("t.txt"), "a,b\nx\ty\n");
    EXPECT_EQ(TTableReader::ReadFile(dir.File("t.txt")).Header, QStringList{"a,b"});
    WriteFile(dir.File("t.TSV"), "a,b\nx\ty\n");
    EXPECT_EQ(TTableReader::ReadFile(dir.File("t.TSV")).Rows[0].Cells, QStringList({"x", "y"}));
    WriteFile(dir.File("bad.csv"), "\xFF");
    QFile big(dir.File("big.csv"));  // sparse: no time spent writing it
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(TTableReader::MaxFileBytes + 1));
    big.close();
    for (const QString& name :
         {QStringLiteral("bad.csv"), QStringLiteral("none.csv"), QStringLiteral("big.csv")}) {
        try {
            TTableReader::ReadFile(dir.File(name));
            ADD_FAILURE() << "read " << name.toStdString();
        } catch (const TError& e) {
            EXPECT_TRUE(e.Message().contains(dir.File(name))) << e.Message().toStdString();
        }
    }
}

}  // namespace
