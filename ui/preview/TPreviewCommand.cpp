#include "TPreviewCommand.h"

#include <optional>

#include "TBackgroundWork.h"
#include "TDialogRunner.h"
#include "TMessageBox.h"
#include "TPreviewJob.h"
#include "TProject.h"
#include "UnitFormHtmlPreview.h"

void TPreviewCommand::Execute(QWidget* owner, int templateIndex, const TFrameInputItemList& pane,
                              TProject& project) {
    std::optional<TPreviewJob> job;
    try {
        job.emplace(TPreviewJob::Take(
            templateIndex == -1 ? nullptr : project.GetHtmlTemplate(templateIndex), &pane));
    } catch (const TPreviewRefused& e) {
        TMessageBox::Warning(owner, e.Message());
        return;
    }
    // Made first, so it goes last: the pictures live as long as the window shows them.
    const TPreviewOutcome made = TBackgroundWork::Run([&] { return job->Make(); });
    TFormHtmlPreview window(owner);
    window.SetHtml(made.Page.Text(), made.Page.CodePage);
    window.SetImageFiles(made.Page.Pictures);
    window.SetFtpConfig(project.FtpConfig);
    TDialogRunner::ShowModal(window);
}
