#include "UnitFrameDesignTemplates.h"

#include <QStyle>

#include "TCursorHourGlass.h"
#include "TDialogRunner.h"
#include "TFormUtils.h"
#include "TInputBase.h"
#include "TProject.h"
#include "TTemplateCheck.h"
#include "UnitFormTemplateEdit.h"
#include "ui_UnitFrameDesignTemplates.h"

TFrameDesignTemplates::TFrameDesignTemplates(QWidget* parent, TProjectSource project)
    : TFrameDesignList(parent, std::move(project)),
      FUi(std::make_unique<Ui::TFrameDesignTemplates>()) {
    FUi->setupUi(this);
    SetListView(FUi->ListViewTemplate, FUi->ActionTemplateUpdate);
    TFormUtils::BindCommands(this, {{FUi->BtnTemplateInsert, FUi->ActionTemplateInsert,
                                     [this] { ActionTemplateInsertExecute(); }},
                                    {FUi->BtnTemplateUpdate, FUi->ActionTemplateUpdate,
                                     [this] { ActionTemplateUpdateExecute(); }},
                                    {FUi->BtnTemplateDelete, FUi->ActionTemplateDelete,
                                     [this] { ActionTemplateDeleteExecute(); }},
                                    {FUi->BtnTemplateMoveUp, FUi->ActionTemplateMoveUp,
                                     [this] { ActionTemplateMoveUpExecute(); }},
                                    {FUi->BtnTemplateMoveDown, FUi->ActionTemplateMoveDown,
                                     [this] { ActionTemplateMoveDownExecute(); }}});
}

TFrameDesignTemplates::~TFrameDesignTemplates() = default;

void TFrameDesignTemplates::RefreshTemplateList() {
    QList<QStringList> rows;
    for (int i = 0; i < Project().HtmlTemplates.GetCount(); ++i)
        rows.append({Project().GetHtmlTemplate(i)->Name});
    TFormUtils::FillListView(FUi->ListViewTemplate, rows);
    RefreshTemplateMarks();
}

void TFrameDesignTemplates::RefreshTemplateMarks() {
    std::vector<int> counts(FUi->ListViewTemplate->topLevelItemCount());
    for (const TTemplateFinding& finding : TTemplateCheck::CheckProject(Project())) {
        if (finding.Template >= 0 && finding.Template < static_cast<int>(counts.size()))
            ++counts[finding.Template];
    }
    const QIcon mark = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int row = 0; row < static_cast<int>(counts.size()); ++row) {
        QTreeWidgetItem* item = FUi->ListViewTemplate->topLevelItem(row);
        item->setIcon(0, counts[row] > 0 ? mark : QIcon());
        item->setToolTip(0, counts[row] > 0
                                ? QStringLiteral("問題が %1 件あります").arg(counts[row])
                                : QString());
    }
    // The mark takes room beside the name.
    TFormUtils::AutoSizeColumns(FUi->ListViewTemplate);
}

void TFrameDesignTemplates::ActionTemplateInsertExecute() {
    TFormTemplateEdit editor(window());
    editor.SetInputPane(FInputPane);
    editor.SetItemNames(ItemNames());
    if (TDialogRunner::ShowModal(editor) != QDialog::Accepted)
        return;
    TCursorHourGlass busy;
    Project().HtmlTemplates.Add(editor.CreateTemplate());
    RefreshTemplateList();
    SelectRow(Project().HtmlTemplates.GetCount() - 1);
}

void TFrameDesignTemplates::ActionTemplateUpdateExecute() {
    const int index = SelectedEntry();
    if (index < 0)
        return;
    TFormTemplateEdit editor(window());
    editor.SetInputPane(FInputPane);
    editor.SetItemNames(ItemNames());
    editor.LoadTemplate(*Project().GetHtmlTemplate(index));
    if (TDialogRunner::ShowModal(editor) != QDialog::Accepted)
        return;
    Project().ReplaceHtmlTemplate(index, editor.CreateTemplate());
    RefreshTemplateList();
    SelectRow(index);
}

QStringList TFrameDesignTemplates::ItemNames() const {
    QStringList names;
    for (int i = 0; i < Project().InputItems.GetCount(); ++i)
        names.append(Project().GetInputItem(i)->GetName());
    return names;
}

TItemListBase& TFrameDesignTemplates::Entries() const {
    return Project().HtmlTemplates;
}
