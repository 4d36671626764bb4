// Project files travel between people: damaged or hostile ones must load to a clear result,
// quickly and in bounded memory, and never crash.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>
#include <vector>

#include "TInputComboBox.h"
#include "TMemIniFile.h"
#include "TProject.h"
#include "TTestSupport.h"

using testsupport::THangCeiling;
using testsupport::TScratchDir;
using testsupport::WriteFile;

namespace {

class TProjectHostileTest : public testing::Test {
protected:
    TProject& Load(const QByteArray& bytes) {
        WriteFile(FDir.File("hostile.PT"), bytes);
        FProject.LoadFromFile(FDir.File("hostile.PT"));
        return FProject;
    }
    TScratchDir FDir;
    TProject FProject;
};

TEST_F(TProjectHostileTest, FiftyMegabytesOnOneLine) {
    QByteArray bytes("[InputItem]\r\nCount=");
    bytes += QByteArray(50 * 1024 * 1024, '9');
    EXPECT_EQ(Load(bytes).InputItems.GetCount(), 0);
}

TEST_F(TProjectHostileTest, RandomBytesLoadAsWhateverTheyHappenToHold) {
    QRandomGenerator random(20261210);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(64 * 1024, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random.bounded(256));
        if (round % 2)
            bytes.prepend("\xFF\xFE");  // half of them read as UTF-16
        EXPECT_NO_THROW(Load(bytes)) << round;
    }
}

TEST_F(TProjectHostileTest, OddLengthUtf16File) {
    QByteArray bytes("\xFF\xFE");
    const QString text = "[FTP]\r\nHost=h\r\n";
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    bytes += 'x';
    EXPECT_EQ(Load(bytes).FtpConfig.Host, QString("h"));
}

TEST_F(TProjectHostileTest, HugeSectionNameAndKey) {
    QByteArray bytes = "[" + QByteArray(100000, 'S') + "]\r\n" + QByteArray(100000, 'k') + "=v\r\n";
    bytes += "[FTP]\r\nPort=99\r\n";
    EXPECT_EQ(Load(bytes).FtpConfig.Port, 99);
    const TMemIniFile ini(FDir.File("hostile.PT"));
    EXPECT_EQ(ini.ReadString(QString(100000, u'S'), QString(100000, u'k'), ""), QString("v"));
}

TEST_F(TProjectHostileTest, ManySectionsAndKeysStayLinear) {
    // 20000 items with a pull-down of 200 choices each would be quadratic if names were
    // searched one by one.
    QByteArray bytes = "[InputItem]\r\nCount=20000\r\n";
    for (int i = 0; i < 20000; ++i) {
        bytes += "[InputItem" + QByteArray::number(i) + "]\r\nInputType=0\r\nName=n" +
                 QByteArray::number(i) + "\r\n";
    }
    bytes += "[InputItem0]\r\nInputType=3\r\nItemCount=200\r\n";
    for (int n = 0; n < 200; ++n)
        bytes += "ItemCaption_" + QByteArray::number(n) + "=c\r\n";
    TProject& p = Load(bytes);
    ASSERT_EQ(p.InputItems.GetCount(), 20000);
    EXPECT_EQ(p.GetInputItem(0)->GetInputType(), 3);
    EXPECT_EQ(p.GetInputItem(19999)->GetName(), QString("n19999"));
}

// Files of under 1 MB whose numbers promise far more than they hold: loading walks only what
// is there, and choices made from counts alone draw on one allowance per document.
struct THostileCount {
    const char* Name;
    QByteArray Bytes;
    int Items;
    int Templates;
    qint64 Choices;  // over all pull-downs
};

QByteArray Repeated(int times, const std::function<QByteArray(int)>& piece) {
    QByteArray bytes;
    for (int i = 0; i < times; ++i)
        bytes += piece(i);
    return bytes;
}

std::vector<THostileCount> HostileCounts() {
    const QByteArray html = "Html=PGE+\r\n";  // "<a>"
    const QByteArray maxCount = "Count=2147483647\r\n";
    return {
        {"item section near 2^31",
         "[InputItem]\r\n" + maxCount + "[InputItem2147483646]\r\nInputType=0\r\nName=n\r\n", 1, 0,
         0},
        {"choice key near 2^31",
         "[InputItem]\r\nCount=1\r\n[InputItem0]\r\nInputType=3\r\nItemCount=2147483647\r\n"
         "ItemCaption_2147483646=far\r\n",
         1, 0, TMemIniFile::MaxUndescribed},
        {"thousands of pull-downs counting 2^31 choices without keys",
         "[InputItem]\r\n" + maxCount +
             Repeated(15000,
                      [](int i) {
                          return "[InputItem" + QByteArray::number(i) +
                                 "]\r\nInputType=3\r\nItemCount=$7FFFFFFF\r\n";
                      }),
         15000, 0, TMemIniFile::MaxUndescribed},
        {"thousands of pull-downs with one far key each",
         "[InputItem]\r\n" + maxCount +
             Repeated(10000,
                      [](int i) {
                          return "[InputItem" + QByteArray::number(i) +
                                 "]\r\nInputType=3\r\nItemCount=99999\r\nItemValue_99998=v\r\n";
                      }),
         10000, 0, TMemIniFile::MaxUndescribed},
        {"template section near 2^31",
         "[HtmlTemplate]\r\n" + maxCount + "[HtmlTemplate_2147483646]\r\nName=t\r\n" + html, 0, 1,
         0},
        {"thousands of templates under a huge count",
         "[HtmlTemplate]\r\n" + maxCount +
             Repeated(20000,
                      [&html](int i) {
                          return "[HtmlTemplate_" + QByteArray::number(i * 100000) +
                                 "]\r\nName=t\r\n" + html;
                      }),
         0, 20000, 0},
    };
}

TEST_F(TProjectHostileTest, CountsBeyondWhatTheFileHoldsLoadOnlyWhatIsThere) {
    for (const THostileCount& c : HostileCounts()) {
        SCOPED_TRACE(c.Name);
        ASSERT_LT(c.Bytes.size(), 1 << 20);
        const THangCeiling ceiling;
        TProject& p = Load(c.Bytes);
        EXPECT_TRUE(ceiling.Holds());
        EXPECT_EQ(p.InputItems.GetCount(), c.Items);
        EXPECT_EQ(p.HtmlTemplates.GetCount(), c.Templates);
        qint64 choices = 0;
        for (int i = 0; i < p.InputItems.GetCount(); ++i) {
            if (const auto* combo = dynamic_cast<const TInputComboBox*>(p.GetInputItem(i)))
                choices += combo->GetItems().GetCount();
        }
        EXPECT_EQ(choices, c.Choices);
    }
}

TEST_F(TProjectHostileTest, AGapTheAllowanceCannotFillEndsTheChoicesThere) {
    // The first pull-down takes all but ten of the allowance; the second's gap no longer fits,
    // so its list ends inside the gap and the choice behind it is not shifted forward. The
    // third needs no allowance.
    const qint64 first = TMemIniFile::MaxUndescribed - 10;
    TProject& p = Load(
        "[InputItem]\r\nCount=3\r\n"
        "[InputItem0]\r\nInputType=3\r\nItemCount=" +
        QByteArray::number(first + 1) + "\r\nItemCaption_" + QByteArray::number(first) +
        "=last\r\n"
        "[InputItem1]\r\nInputType=3\r\nItemCount=100\r\nItemCaption_0=a\r\n"
        "ItemCaption_50=b\r\n"
        "[InputItem2]\r\nInputType=3\r\nItemCount=2\r\nItemCaption_0=x\r\n"
        "ItemValue_1=y\r\n");
    ASSERT_EQ(p.InputItems.GetCount(), 3);
    const auto choices = [&p](int i) {
        QStringList texts;
        const auto& items = dynamic_cast<const TInputComboBox&>(*p.GetInputItem(i)).GetItems();
        for (int n = 0; n < items.GetCount(); ++n)
            texts.append(items.Get(n)->Caption + u'/' + items.Get(n)->Value);
        return texts;
    };
    EXPECT_EQ(choices(0).size(), first + 1);
    EXPECT_EQ(choices(0).last(), QString("last/"));
    EXPECT_EQ(choices(1), QStringList({"a/"}) + QStringList(10, "/"));
    EXPECT_EQ(choices(2), QStringList({"x/", "/y"}));
}

}  // namespace
