#include "TTemplateCheck.h"

#include <QSet>

#include "TItemTag.h"
#include "TProject.h"
#include "TTagExpander.h"

namespace {

using TKind = TTemplateFinding::TKind;

TTemplateFinding Finding(TKind kind, qsizetype line, const QString& subject, const QString& text) {
    return TTemplateFinding{kind, -1, line, subject, text};
}

// The findings of one tag; the item it names goes into `used`.
void CheckSite(const TTagExpander::TTagSite& site, const QSet<QString>& items, QSet<QString>& used,
               std::vector<TTemplateFinding>& findings) {
    const qsizetype line = site.Line;
    if (!site.Error.isEmpty()) {
        findings.push_back(Finding(TKind::BadTag, line, site.Name, site.Error));
        return;
    }
    if (!TItemTag::IsItemTag(site.Name)) {
        findings.push_back(
            Finding(TKind::BadTag, line, site.Name,
                    QStringLiteral("タグ「<#%1>」は何にも置き換わらず消えます").arg(site.Name)));
        return;
    }
    const QString name = TItemTag::ItemName(site.Params);
    if (name.isNull()) {
        findings.push_back(
            Finding(TKind::BadTag, line, site.Name,
                    QStringLiteral("タグ「<#%1>」に name= がありません").arg(site.Name)));
        return;
    }
    used.insert(name);
    if (!items.contains(name)) {
        findings.push_back(Finding(TKind::UnknownItem, line, name,
                                   QStringLiteral("項目「%1」はありません").arg(name)));
    }
    bool nameSeen = false;
    for (const QString& field : site.Params) {
        if (!nameSeen && TItemTag::IsNameField(field)) {
            nameSeen = true;
            continue;
        }
        findings.push_back(Finding(TKind::BadTag, line, site.Name,
                                   QStringLiteral("パラメータ「%1」は使われません").arg(field)));
    }
}

std::vector<TTemplateFinding> CheckUtf8(const QByteArray& html, const QSet<QString>& items,
                                        QSet<QString>& used) {
    std::vector<TTemplateFinding> findings;
    TTagExpander::ScanUtf8(
        html, [&](const TTagExpander::TTagSite& site) { CheckSite(site, items, used, findings); });
    return findings;
}

}  // namespace

std::vector<TTemplateFinding> TTemplateCheck::CheckHtml(const QString& html,
                                                        const QStringList& itemNames) {
    QSet<QString> used;
    return CheckUtf8(html.toUtf8(), QSet<QString>(itemNames.begin(), itemNames.end()), used);
}

std::vector<TTemplateFinding> TTemplateCheck::CheckProject(const TProject& project) {
    QStringList names;
    for (int i = 0; i < project.InputItems.GetCount(); ++i) {
        names.append(project.GetInputItem(i)->GetName());
    }
    const QSet<QString> items(names.begin(), names.end());
    QSet<QString> used;
    std::vector<TTemplateFinding> findings;
    for (int t = 0; t < project.HtmlTemplates.GetCount(); ++t) {
        for (TTemplateFinding& finding :
             CheckUtf8(project.GetHtmlTemplate(t)->Html, items, used)) {
            finding.Template = t;
            findings.push_back(std::move(finding));
        }
    }
    QSet<QString> reported;
    for (const QString& name : names) {
        if (!used.contains(name) && !reported.contains(name)) {
            reported.insert(name);
            findings.push_back(Finding(
                TKind::UnusedItem, 0, name,
                QStringLiteral("項目「%1」はどのテンプレートでも使われていません").arg(name)));
        }
    }
    return findings;
}
