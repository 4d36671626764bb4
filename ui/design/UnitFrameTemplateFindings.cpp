#include "UnitFrameTemplateFindings.h"

#include <algorithm>

#include "THtmlEdit.h"
#include "TTemplateCheck.h"
#include "ui_UnitFrameTemplateFindings.h"

namespace {

// Long enough that a key held down or a word typed costs one check.
constexpr int PauseMs = 300;
constexpr int VisibleRows = 3;

}  // namespace

TFrameTemplateFindings::TFrameTemplateFindings(QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TFrameTemplateFindings>()) {
    FUi->setupUi(this);
    FPause.setSingleShot(true);
    FPause.setInterval(PauseMs);
    connect(&FPause, &QTimer::timeout, this, &TFrameTemplateFindings::RefreshFindings);
    connect(FUi->ListFindings, &QListWidget::itemDoubleClicked, this,
            &TFrameTemplateFindings::GoToFinding);
    hide();
}

TFrameTemplateFindings::~TFrameTemplateFindings() = default;

void TFrameTemplateFindings::Attach(THtmlEdit* edit) {
    FEdit = edit;
    connect(edit, &THtmlEdit::textChanged, &FPause, qOverload<>(&QTimer::start));
}

void TFrameTemplateFindings::SetItemNames(const QStringList& names) {
    FItemNames = names;
    RefreshFindings();
}

void TFrameTemplateFindings::RefreshFindings() {
    FPause.stop();
    const std::vector<TTemplateFinding> findings =
        TTemplateCheck::CheckHtml(FEdit->toPlainText(), FItemNames);
    FUi->ListFindings->clear();
    for (const TTemplateFinding& finding : findings) {
        auto* row = new QListWidgetItem(
            QStringLiteral("行 %1: %2").arg(finding.Line).arg(finding.Text), FUi->ListFindings);
        row->setData(Qt::UserRole, finding.Line);
    }
    FitHeight();
    setVisible(!findings.empty());
}

void TFrameTemplateFindings::FitHeight() {
    // A few rows at most: the HTML box keeps the room, the list scrolls.
    QListWidget* list = FUi->ListFindings;
    const int rows = std::clamp(list->count(), 1, VisibleRows);
    list->setFixedHeight(rows * list->sizeHintForRow(0) + 2 * list->frameWidth());
}

void TFrameTemplateFindings::GoToFinding(QListWidgetItem* row) {
    FEdit->GoToLine(row->data(Qt::UserRole).toInt());
}
