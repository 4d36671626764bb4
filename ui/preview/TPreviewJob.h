#pragma once
// One preview's work, taken from the window at one moment: the template and, once every check
// has passed, the entered values. The "プレビュー" button and the live preview pane both take
// it, so they check alike and make the same page; making it needs nothing of the window, so
// that may run on a thread of its own while the window goes on.

#include <memory>

#include "TError.h"
#include "THtmlTemplate.h"
#include "TInputData.h"
#include "TPageGeneration.h"
#include "TTempDir.h"

class TFrameInputItemList;

// A check that failed before anything was made; its message is for a warning.
class TPreviewRefused : public TError {
public:
    using TError::TError;
};

// A made page with the folder that holds its pictures; the folder goes with it.
struct TPreviewOutcome {
    std::unique_ptr<TTempDir> Folder;
    TGeneratedPage Page;
};

class TPreviewJob {
public:
    // Checks, in this order, that a template is given and that every entry of the pane passes
    // (no pane: no entries); the first failure throws TPreviewRefused. Copies the template.
    static TPreviewJob Take(const THtmlTemplate* htmlTemplate, const TFrameInputItemList* pane);

    // Makes the page and its pictures into a fresh temporary folder. Throws TError when a step
    // fails; the folder is gone by then.
    TPreviewOutcome Make() const;

private:
    TPreviewJob(const THtmlTemplate& htmlTemplate, TInputDataMap values)
        : FTemplate(htmlTemplate), FValues(std::move(values)) {}

    THtmlTemplate FTemplate;
    TInputDataMap FValues;
};
