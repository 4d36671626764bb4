#include <gtest/gtest.h>

#include "TCommandRun.h"
#include "TInputEdit.h"
#include "TProject.h"
#include "TTestSupport.h"

using testsupport::RunOrvaneMake;
using testsupport::TScratchDir;

namespace {

TEST(OrvaneMakeCheck, PrintsOneLinePerFindingAndEndsWithStatusTwo) {
    TScratchDir dir;
    const QString path = dir.File("site.PT");
    TProject project;
    for (const QString& name : QStringList{"title", "price"}) {
        auto item = std::make_unique<TInputEdit>();
        item->SetName(name);
        project.InputItems.Add(std::move(item));
    }
    project.HtmlTemplates.Add(std::make_unique<THtmlTemplate>(
        "トップ", 0, "<h1><#p name=title></h1>\r\n<p><#p name=titel>\r\n<#x>\r\n"));
    project.SaveToFile(path);

    const auto run = RunOrvaneMake({"check", path});
    EXPECT_EQ(run.ExitCode, 2) << run.Err.toStdString();
    EXPECT_EQ(run.Out,
              "トップ:2: 項目「titel」はありません\n"
              "トップ:3: タグ「<#x>」は何にも置き換わらず消えます\n" +
                  path + ": 項目「price」はどのテンプレートでも使われていません\n");
    EXPECT_TRUE(run.Err.isEmpty());
}

TEST(OrvaneMakeCheck, ACleanProjectPrintsNothingAndAMissingOneFails) {
    const auto clean =
        RunOrvaneMake({"check", QStringLiteral(ORVANE_SOURCE_DIR "/examples/shop.PT")});
    EXPECT_EQ(clean.ExitCode, 0);
    EXPECT_TRUE(clean.Out.isEmpty());
    EXPECT_TRUE(clean.Err.isEmpty());

    const auto missing = RunOrvaneMake({"check", "/nonexistent/x.PT"});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Err.contains(u"見つかりません"));
    EXPECT_TRUE(missing.Out.isEmpty());
}

}  // namespace
