#pragma once
// The design tab's template page: the project's templates by name, each marked when the check
// finds something in it, added, changed, deleted and moved through the template editor.

#include <memory>

#include "UnitFrameDesignList.h"

class TFrameInputItemList;
namespace Ui {
class TFrameDesignTemplates;
}

class TFrameDesignTemplates : public TFrameDesignList {
    Q_OBJECT

public:
    TFrameDesignTemplates(QWidget* parent, TProjectSource project);
    ~TFrameDesignTemplates() override;

    void RefreshTemplateList();
    // The input pane whose values the editor's live preview uses.
    void SetInputPane(const TFrameInputItemList* pane) { FInputPane = pane; }
    // Marks each template in which the check finds something with an icon and a tooltip
    // naming the number of findings; the row's text stays the template's name.
    void RefreshTemplateMarks();

public Q_SLOTS:
    void ActionTemplateInsertExecute();
    void ActionTemplateUpdateExecute();
    void ActionTemplateDeleteExecute() { DeleteListEntry(); }
    void ActionTemplateMoveUpExecute() { MoveListEntry(true); }
    void ActionTemplateMoveDownExecute() { MoveListEntry(false); }

protected:
    TItemListBase& Entries() const override;
    void Refresh() override { RefreshTemplateList(); }

private:
    // The tag names of the project's items, in list order.
    QStringList ItemNames() const;

    std::unique_ptr<Ui::TFrameDesignTemplates> FUi;
    const TFrameInputItemList* FInputPane = nullptr;
};
