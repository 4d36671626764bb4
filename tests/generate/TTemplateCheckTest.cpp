#include <gtest/gtest.h>

#include "TInputEdit.h"
#include "TProject.h"
#include "TTagExpander.h"
#include "TTemplateCheck.h"

namespace {

using TKind = TTemplateFinding::TKind;

struct TExpected {
    TKind Kind;
    qsizetype Line;
    QString Subject;
};

struct TCheckCase {
    const char* Html;
    std::vector<TExpected> Findings;
};

const QStringList Items{"title", "price", "日付"};

TEST(TTemplateCheck, FindsTagsThatNameNoItemOrAreNotUnderstood) {
    const QString longLine(TTagExpander::MaxLineBytes + 1, u'x');
    const TCheckCase cases[] = {
        {"<#p name=title><#p name=price>\r\n<#p name=日付>", {}},
        {"<#P NAME=title><#p Name=\"price\"><# p name='日付'>", {}},
        // lines counted across CR LF, lone LF and lone CR alike
        {"a\r\nb\n<#p name=titel>\rc\r\n\r\n<#p name=Price>",
         {{TKind::UnknownItem, 3, "titel"}, {TKind::UnknownItem, 6, "Price"}}},
        // a tag whose parameters run over a line break is found at its "<"
        {"x\n<#p\nname=nope\n>\n<#p name=nothere>",
         {{TKind::UnknownItem, 2, "nope"}, {TKind::UnknownItem, 5, "nothere"}}},
        {"<#q name=title>", {{TKind::BadTag, 1, "q"}}},
        {"<#p title>", {{TKind::BadTag, 1, "p"}}},
        {"<#p name=title width=3 name=price>", {{TKind::BadTag, 1, "p"}, {TKind::BadTag, 1, "p"}}},
        // a refused URL encoding is reported, and the scan goes on past it
        {"\n<#p name=a%zz>\n<#p name=b%4>\n<#p name=%74itle>",
         {{TKind::BadTag, 2, "p"}, {TKind::BadTag, 3, "p"}}},
        {"<p>no tags &amp; <b>bold</b></p>", {}},
    };
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.Html);
        const auto findings = TTemplateCheck::CheckHtml(QString::fromUtf8(c.Html), Items);
        ASSERT_EQ(findings.size(), c.Findings.size());
        for (size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].Kind, c.Findings[i].Kind) << i;
            EXPECT_EQ(findings[i].Line, c.Findings[i].Line) << i;
            EXPECT_EQ(findings[i].Subject, c.Findings[i].Subject) << i;
            EXPECT_EQ(findings[i].Template, -1);
            EXPECT_FALSE(findings[i].Text.isEmpty());
        }
    }
}

TEST(TTemplateCheck, AnOverlongLineEndsTheScanWithItsLine) {
    const QString html =
        "<#p name=a>\n" + QString(TTagExpander::MaxLineBytes + 1, u'x') + "\n<#p name=b>\n";
    const auto findings = TTemplateCheck::CheckHtml(html, Items);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].Kind, TKind::UnknownItem);
    EXPECT_EQ(findings[1].Kind, TKind::BadTag);
    EXPECT_EQ(findings[1].Line, 2);
    EXPECT_TRUE(findings[1].Text.contains(u"長すぎます"));
}

void AddItem(TProject& project, const QString& name) {
    auto item = std::make_unique<TInputEdit>();
    item->SetName(name);
    project.InputItems.Add(std::move(item));
}

TEST(TTemplateCheck, AProjectListsEachTemplatesFindingsThenItemsNoTemplateUses) {
    TProject project;
    for (const QString& name : QStringList{"title", "price", "stock", "price"})
        AddItem(project, name);
    project.HtmlTemplates.Add(std::make_unique<THtmlTemplate>("a", 0, "<#p name=title>\r\n"));
    project.HtmlTemplates.Add(
        std::make_unique<THtmlTemplate>("b", 1, "<#p name=titel>\r\n<#p name=title>\r\n"));
    const auto findings = TTemplateCheck::CheckProject(project);
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].Kind, TKind::UnknownItem);
    EXPECT_EQ(findings[0].Template, 1);
    EXPECT_EQ(findings[0].Line, 1);
    // a used name is used whichever template uses it; an item named twice is reported once
    EXPECT_EQ(findings[1].Kind, TKind::UnusedItem);
    EXPECT_EQ(findings[1].Subject, "price");
    EXPECT_EQ(findings[1].Template, -1);
    EXPECT_EQ(findings[1].Line, 0);
    EXPECT_EQ(findings[2].Subject, "stock");
}

}  // namespace
