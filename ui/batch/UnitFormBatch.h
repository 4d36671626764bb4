#pragma once
// The batch dialog of the File menu: a table, a template, an output folder and a page-name
// pattern; a preview of the first rows with the columns no item takes marked; the run with
// progress and "中止", the failing rows listed for copying, then an offer to upload it all.

#include <QDialog>
#include <memory>

namespace Ui {
class TFormBatch;
}
class TProject;

class TFormBatch : public QDialog {
    Q_OBJECT

public:
    // Rows shown in the preview.
    static constexpr int PreviewRows = 10;

    // The project is not owned; uploads write the folders chosen in the browser back to it.
    TFormBatch(QWidget* owner, TProject& project);
    ~TFormBatch() override;

private:
    void BtnTableClick();
    void ShowPreview();
    void BtnMakeClick();
    void ActionCopyExecute();

    std::unique_ptr<Ui::TFormBatch> ui;
    TProject& FProject;
};
