#pragma once
// The template editor: name, character code of the finished page and the HTML. Filled from a
// template, it builds a new one on OK; the one it was filled from is never changed. Its live
// preview shows the page of the template being edited with the values of the input tab.

#include <QDialog>
#include <memory>

#include "THtmlTemplate.h"

class TFrameInputItemList;
class THtmlHighlighter;

namespace Ui {
class TFormTemplateEdit;
}

class TFormTemplateEdit : public QDialog {
    Q_OBJECT

public:
    explicit TFormTemplateEdit(QWidget* parent = nullptr);
    ~TFormTemplateEdit() override;

    void LoadTemplate(const THtmlTemplate& html);
    // The input pane whose values the live preview puts into the page; none: no values.
    void SetInputPane(const TFrameInputItemList* pane) { FInputPane = pane; }
    // The tag names of the project's items, against which the template's tags are coloured
    // and checked.
    void SetItemNames(const QStringList& names);
    // Every line of the HTML ends in CR LF, the last one too; a line the box only wraps on
    // screen stays one line.
    std::unique_ptr<THtmlTemplate> CreateTemplate() const;

public Q_SLOTS:
    // A name and some HTML are needed; the first missing one is shown and takes the focus.
    void BtnOkClick();

private:
    void ConnectLivePreview();

    std::unique_ptr<Ui::TFormTemplateEdit> FUi;
    const TFrameInputItemList* FInputPane = nullptr;
    THtmlHighlighter* FHighlighter;
};
