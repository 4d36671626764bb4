// The input tab of the main window: the input pane, its rebuilding with the template list on
// every entry into the tab, the preview command and the live preview beside the pane.

#include "TLivePreviewPane.h"
#include "TPreviewCommand.h"
#include "TPreviewJob.h"
#include "TProject.h"
#include "UnitFormMain.h"
#include "UnitFrameDesignTemplates.h"
#include "UnitFrameInputItemList.h"
#include "ui_UnitFormMain.h"

void TFormMain::CreateInputPane() {
    FInputPane = new TFrameInputItemList(this);
    // Above the spacer, so the pane keeps to the top of the scrolling box.
    ui->LayoutInputPane->insertWidget(0, FInputPane);
    // The template editor previews its page with the values entered here.
    FDesignTemplates->SetInputPane(FInputPane);
    ui->LivePreviewPane->SetSource([this] {
        // The list is filled on entering the tab; the design tab may have removed its entry.
        const int index = ui->ComboBoxPreviewTemplate->currentIndex();
        const bool chosen = index >= 0 && index < FProject->HtmlTemplates.GetCount();
        return TPreviewJob::Take(chosen ? FProject->GetHtmlTemplate(index) : nullptr, FInputPane);
    });
    connect(ui->CheckBoxLivePreview, &QCheckBox::toggled, ui->LivePreviewPane,
            &TLivePreviewPane::SetActive);
    connect(ui->ComboBoxPreviewTemplate, &QComboBox::currentIndexChanged, ui->LivePreviewPane,
            &TLivePreviewPane::Changed);
}

void TFormMain::BuildInputPane() {
    FInputPane->BuildFrames(FProject->InputItems);
    ui->LivePreviewPane->WatchEdits(*FInputPane);
    ui->ComboBoxPreviewTemplate->clear();
    for (int i = 0; i < FProject->HtmlTemplates.GetCount(); ++i)
        ui->ComboBoxPreviewTemplate->addItem(FProject->GetHtmlTemplate(i)->Name);
    ui->ComboBoxPreviewTemplate->setCurrentIndex(ui->ComboBoxPreviewTemplate->count() > 0 ? 0 : -1);
    ui->LivePreviewPane->Changed();
}

void TFormMain::ActionInputPreviewHtmlExecute() {
    TPreviewCommand::Execute(this, ui->ComboBoxPreviewTemplate->currentIndex(), *FInputPane,
                             *FProject);
}
