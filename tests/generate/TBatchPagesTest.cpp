// Batch pages in the core: progress on the calling thread up to the end, and a stop asked for
// by the progress callback in either stage.

#include <gtest/gtest.h>

#include <QDir>
#include <thread>

#include "TBatchPages.h"
#include "TError.h"
#include "TProject.h"
#include "TTableReader.h"
#include "TTestSupport.h"

namespace {

const QString Pictures = QStringLiteral(ORVANE_SOURCE_DIR "/examples/pictures");

class TBatchPagesTest : public testing::Test {
protected:
    TBatchPagesTest() {
        FProject.LoadFromFile(QStringLiteral(ORVANE_SOURCE_DIR "/examples/shop.PT"));
        FTable = Table(30);
    }
    static TTable Table(int rows) {
        QByteArray csv = "title,photo,logo,price\n";
        for (int r = 0; r < rows; ++r)
            csv += "t" + QByteArray::number(r) + ",yuuhi.jpg,logo.png,1\n";
        return TTableReader::Read(csv, false);
    }
    TBatchPages Batch() {
        return TBatchPages(FProject, *FProject.GetHtmlTemplate(1), FTable, Pictures,
                           TBatchPages::DefaultPattern());
    }
    QStringList Written() const { return QDir(FDir.Path()).entryList(QDir::Files); }

    TProject FProject;
    TTable FTable;
    testsupport::TScratchDir FDir;
};

TEST_F(TBatchPagesTest, ProgressIsReportedOnTheCallingThreadUpToTheEnd) {
    TBatchPages batch = Batch();
    const auto caller = std::this_thread::get_id();
    std::vector<int> prepared;
    ASSERT_TRUE(batch.Prepare([&](int done, int all) {
        EXPECT_EQ(all, 30);
        prepared.push_back(done);
        return true;
    }));
    EXPECT_EQ(prepared.size(), 30u);
    EXPECT_EQ(batch.GoodRowCount(), 30);
    int last = 0;
    const auto written = batch.WriteTo(FDir.Path(), [&](int done, int all) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(all, 32);  // the pages and the two pictures
        EXPECT_GT(done, last);
        last = done;
        return true;
    });
    EXPECT_EQ(last, 32);
    EXPECT_EQ(written.Pages.size(), 30);
    EXPECT_EQ(written.Pictures, QStringList({FDir.File("logo.png"), FDir.File("yuuhi.jpg")}));
    EXPECT_EQ(Written().size(), 32);
}

TEST_F(TBatchPagesTest, AStopEndsEitherStage) {
    TBatchPages checking = Batch();
    EXPECT_FALSE(checking.Prepare([](int done, int) { return done < 3; }));
    EXPECT_EQ(checking.GoodRowCount(), 3);

    // Enough files that the writer threads are still busy when the first progress comes.
    FTable = Table(300);
    TBatchPages writing = Batch();
    ASSERT_TRUE(writing.Prepare());
    try {
        writing.WriteTo(FDir.Path(), [](int, int) { return false; });
        ADD_FAILURE() << "not stopped";
    } catch (const TError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("中止しました。")));
    }
    EXPECT_LT(Written().size(), 302);
}

}  // namespace
