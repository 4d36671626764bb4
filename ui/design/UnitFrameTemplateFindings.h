#pragma once
// The list of what the check finds in the template being edited, under the HTML box: one row
// per finding, "行 N: what", kept up to date a moment after typing stops. Double-clicking a
// row puts the cursor on that line. Shown only while there is something to show.

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

class QListWidgetItem;
class THtmlEdit;

namespace Ui {
class TFrameTemplateFindings;
}

class TFrameTemplateFindings : public QWidget {
    Q_OBJECT

public:
    explicit TFrameTemplateFindings(QWidget* parent = nullptr);
    ~TFrameTemplateFindings() override;

    // Checks the HTML of `edit`, again after each pause in typing.
    void Attach(THtmlEdit* edit);
    // The tag names of the project's items; checks again at once.
    void SetItemNames(const QStringList& names);

public Q_SLOTS:
    void RefreshFindings();

private:
    void GoToFinding(QListWidgetItem* row);
    void FitHeight();

    std::unique_ptr<Ui::TFrameTemplateFindings> FUi;
    THtmlEdit* FEdit = nullptr;
    QStringList FItemNames;
    QTimer FPause;
};
