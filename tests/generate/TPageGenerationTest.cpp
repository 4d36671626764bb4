#include <gtest/gtest.h>

#include <QDir>

#include "TBase64.h"
#include "TCodePage.h"
#include "TError.h"
#include "THtmlFileMaker.h"
#include "THtmlTemplate.h"
#include "TImageFileMaker.h"
#include "TInputData.h"
#include "TInputEdit.h"
#include "TInputImage.h"
#include "TPageGeneration.h"
#include "TProject.h"
#include "TStringUtility.h"
#include "TTestSupport.h"

using testsupport::ReadFile;
using testsupport::TScratchDir;
using testsupport::WriteFile;

namespace {

class TPageGenerationTest : public testing::Test {
protected:
    void SetUp() override {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        FSource = FScratch.File("source.png");
        TImageFileMaker::SavePictureToFile(FSource, picture);
        FOut = FScratch.File("out/");
        ASSERT_TRUE(QDir().mkpath(FOut));
    }
    void AddImage(const QString& tag, const QString& file, bool zoom, QString source = {}) {
        TInputImage item;
        item.SetName(tag);
        item.ZoomOutImage = zoom;
        item.MaxImageWidth = 16;
        item.MaxImageHeight = 12;
        FValues.Insert(tag, std::make_unique<TInputDataImage>(
                                &item, source.isEmpty() ? FSource : source, file));
    }
    void AddText(const QString& tag, const QString& text) {
        TInputEdit item;
        item.SetName(tag);
        FValues.Insert(tag, std::make_unique<TInputDataEdit>(&item, text));
    }

    TScratchDir FScratch;
    QString FSource;
    QString FOut;
    TInputDataMap FValues;
};

TEST_F(TPageGenerationTest, TemplateWithoutTagsComesBackNormalised) {
    const TGeneratedPage page = GeneratePage(THtmlTemplate("t", 0, "a\nb\rc"), FValues, FOut);
    EXPECT_EQ(page.Text(), QString("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(page.CodePage, 65001);
    EXPECT_TRUE(page.Pictures.isEmpty());
}

TEST_F(TPageGenerationTest, TextValuesLeaveTheFolderEmpty) {
    AddText("title", "<題名>");
    const TGeneratedPage page =
        GeneratePage(THtmlTemplate("t", 1, "<h1><#p name=title></h1>"), FValues, FOut);
    EXPECT_EQ(page.Text(), QString("<h1>&lt;題名&gt;</h1>\r\n"));
    EXPECT_EQ(page.CodePage, 932);
    EXPECT_TRUE(page.Pictures.isEmpty());
    EXPECT_TRUE(QDir(FOut).isEmpty());
}

TEST_F(TPageGenerationTest, PicturesAreListedByTagNameNotByInsertion) {
    AddImage("zeta", "z.png", false);
    AddImage("alpha", "a.png", true);
    const TGeneratedPage page = GeneratePage(
        THtmlTemplate("t", 2, "<img src=\"<#p name=alpha>\"><#p name=zeta>"), FValues, FOut);
    EXPECT_EQ(page.Text(), QString("<img src=\"a.png\">z.png\r\n"));
    EXPECT_EQ(page.CodePage, 20932);
    EXPECT_EQ(page.Pictures, QStringList({FOut + "a.png", FOut + "z.png"}));
    EXPECT_EQ(ReadFile(FOut + "z.png"), ReadFile(FSource));
}

TEST_F(TPageGenerationTest, UnknownExtensionFailsOnlyWhenThePictureIsConverted) {
    AddImage("copy", "copied.dat", false);
    const TGeneratedPage page = GeneratePage(THtmlTemplate("t", 0, "x"), FValues, FOut);
    EXPECT_EQ(page.Pictures, QStringList({FOut + "copied.dat"}));

    AddImage("shrunk", "shrunk.dat", true);
    try {
        GeneratePage(THtmlTemplate("t", 0, "x"), FValues, FScratch.File("out2/"));
        ADD_FAILURE() << "no error";
    } catch (const TError& e) {
        EXPECT_EQ(e.Message(), QString("拡張子から画像形式が判定できません。"));
    }
    EXPECT_FALSE(QFileInfo::exists(FScratch.File("out2")));
}

// Pictures are converted side by side: each file is what one converted alone gives, and of
// several failures the one of the first tag in key order is reported.
TEST_F(TPageGenerationTest, PicturesSideBySideGiveTheBytesAndTheFirstFailureOfOneByOne) {
    AddImage("only", "only.jpg", true);
    GeneratePage(THtmlTemplate("t", 0, "x"), FValues, FOut);
    const QByteArray alone = ReadFile(FOut + "only.jpg");
    ASSERT_FALSE(alone.isEmpty());

    FValues = {};
    const QStringList tags = {"f", "a", "d", "b", "e", "c"};
    for (const QString& tag : tags)
        AddImage(tag, tag + ".jpg", true);
    const QString many = FScratch.File("many/");
    ASSERT_TRUE(QDir().mkpath(many));
    const TGeneratedPage page = GeneratePage(THtmlTemplate("t", 0, "x"), FValues, many);
    ASSERT_EQ(page.Pictures.size(), tags.size());
    for (const QString& path : page.Pictures)
        EXPECT_EQ(ReadFile(path), alone) << path.toStdString();

    AddImage("b2", "b2.jpg", true, FScratch.File("missing.png"));
    AddImage("d2", "d2.dat", true);
    for (int run = 0; run < 3; ++run) {
        try {
            GeneratePage(THtmlTemplate("t", 0, "x"), FValues, FScratch.File("failed/"));
            ADD_FAILURE() << "no error";
        } catch (const TError& e) {
            EXPECT_TRUE(e.Message().contains("missing.png")) << e.Message().toStdString();
        }
    }
}

// A template read from a project file goes to the page as bytes; the page is what the road
// through text gives, in every code page, whatever the template's bytes are.
TEST_F(TPageGenerationTest, TemplateBytesFromTheProjectFileGiveTheBytesOfTheTextRoad) {
    AddText("title", QStringLiteral("①"));
    AddText("mark", QStringLiteral("\uFEFFy"));
    const QByteArray longLine = QString(1364, QChar(u'日')).toUtf8() + "a";
    const struct {
        QByteArray Html;
        int CharCode;
        QByteArray Page;
    } cases[] = {
        {"a\xFF"
         "b",
         0,
         "a\xEF\xBF\xBD"
         "b\r\n"},
        {"a\xFF"
         "b\xE6\x97",
         1, "a?b??\r\n"},  // the cut character reads as two U+FFFD
        {"a\r\r\nb\n\rc\n", 2, "a\r\n\r\nb\r\n\r\nc\r\n"},
        {"<#p name=title>\xF0\x9F\x98\x80\xC3\xA9\xE6\x97\xA5", 1, "\x87\x40??\x93\xFA\r\n"},
        {"<#p name=title>\xF0\x9F\x98\x80\xC3\xA9\xE6\x97\xA5", 2,
         "\xAD\xA1?\x8F\xAB\xB1\xC6\xFC\r\n"},
        {"\xEF\xBB\xBF<#p name=mark>x", 0, "yx\r\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", 1, "x\r\n"},
        {longLine, 1, QByteArray(1364, 'x').replace("x", "\x93\xFA") + "a\r\n"},
    };
    const TOutputDataMap outputs = FValues.CreateOutputDataMap();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Html.left(40).toHex(' ').toStdString() + " " + std::to_string(c.CharCode));
        const QByteArray base64 = TBase64::Encode(c.Html);
        const QString path = FScratch.File("page.PT");
        WriteFile(path, "[HtmlTemplate]\r\nCount=1\r\n\r\n[HtmlTemplate_0]\r\nName=t\r\nCharCode=" +
                            QByteArray::number(c.CharCode) + "\r\nHtml=" + base64 + "\r\n");
        TProject project;
        project.LoadFromFile(path);
        ASSERT_EQ(project.HtmlTemplates.GetCount(), 1);
        const TGeneratedPage page = GeneratePage(*project.GetHtmlTemplate(0), FValues, FOut);
        EXPECT_EQ(page.Bytes().toHex(' '), c.Page.toHex(' '));
        const QString textRoad = THtmlFileMaker::MakeHtml(
            outputs, TStringUtility::DecodeUtf8Base64(QLatin1StringView(base64)));
        EXPECT_EQ(page.Bytes(), TCodePage::Encode(textRoad, page.CodePage));
    }
}

}  // namespace
