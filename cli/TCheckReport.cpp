#include "TCheckReport.h"

#include "TProject.h"
#include "TTemplateCheck.h"
#include "TVisibleText.h"

QString CheckReport(const TProject& project, const QString& projectPath) {
    QString report;
    for (const TTemplateFinding& finding : TTemplateCheck::CheckProject(project)) {
        const QString where = finding.Template < 0
                                  ? projectPath
                                  : QStringLiteral("%1:%2")
                                        .arg(project.GetHtmlTemplate(finding.Template)->Name)
                                        .arg(finding.Line);
        // Names and fields come from the file: a terminal never gets their control characters.
        report += TVisibleText::Escape(where + QStringLiteral(": ") + finding.Text) + u'\n';
    }
    return report;
}
