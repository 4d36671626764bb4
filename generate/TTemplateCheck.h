#pragma once
// The check of templates against items: tags that name no item (with their lines), items no
// template uses, and tags whose parameters expansion would not understand. Shared by the
// template editor, the design tab and the headless command.

#include <QString>
#include <QStringList>
#include <vector>

class TProject;

struct TTemplateFinding {
    enum class TKind { UnknownItem, UnusedItem, BadTag };
    TKind Kind;
    int Template =
        -1;  // the template's index in the project; -1 from CheckHtml and for an unused item
    qsizetype Line = 0;  // 1-based line of the tag (CR LF, lone CR and lone LF each end a line); 0
                         // for an unused item
    QString Subject;     // the name the tag gives, the unused item's name, or the tag's name
    QString Text;        // what is wrong, one line
};

class TTemplateCheck {
public:
    // One template's HTML as an editor holds it, against the project's item names (case
    // matters, as in expansion); findings in line order.
    static std::vector<TTemplateFinding> CheckHtml(const QString& html,
                                                   const QStringList& itemNames);
    // Every template in order, then the items that no template uses.
    static std::vector<TTemplateFinding> CheckProject(const TProject& project);
};
