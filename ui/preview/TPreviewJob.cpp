#include "TPreviewJob.h"

#include "UnitFrameInputItemList.h"

TPreviewJob TPreviewJob::Take(const THtmlTemplate* htmlTemplate, const TFrameInputItemList* pane) {
    if (!htmlTemplate)
        throw TPreviewRefused(QStringLiteral("テンプレートが選択されていません。"));
    if (!pane)
        return TPreviewJob(*htmlTemplate, TInputDataMap());
    try {
        pane->ValidateInputs();
    } catch (const TError& e) {
        throw TPreviewRefused(e.Message());
    }
    return TPreviewJob(*htmlTemplate, pane->CreateInputDataMap());
}

TPreviewOutcome TPreviewJob::Make() const {
    auto folder = std::make_unique<TTempDir>();
    TGeneratedPage page = GeneratePage(FTemplate, FValues, folder->GetPath());
    return {std::move(folder), std::move(page)};
}
