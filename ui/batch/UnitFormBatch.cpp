#include "UnitFormBatch.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QProgressDialog>

#include "TBatchPages.h"
#include "TError.h"
#include "TFileDialog.h"
#include "TGuarded.h"
#include "TMessageBox.h"
#include "TProject.h"
#include "TTableReader.h"
#include "UnitFormFtpDir.h"
#include "ui_UnitFormBatch.h"

namespace {

// A progress dialog over the owner with "中止", as the callback the batch reports to.
class TBatchProgress {
public:
    TBatchProgress(QWidget* owner, const QString& text)
        : FDialog(text, QStringLiteral("中止"), 0, 0, owner) {
        FDialog.setWindowModality(Qt::WindowModal);
        FDialog.setMinimumDuration(500);
        FDialog.setAutoReset(false);
    }
    bool operator()(int done, int all) {
        FDialog.setMaximum(all);
        FDialog.setValue(done);
        return !FDialog.wasCanceled();
    }

private:
    QProgressDialog FDialog;
};

}  // namespace

TFormBatch::TFormBatch(QWidget* owner, TProject& project)
    : QDialog(owner), ui(std::make_unique<Ui::TFormBatch>()), FProject(project) {
    ui->setupUi(this);
    for (int i = 0; i < project.HtmlTemplates.GetCount(); ++i)
        ui->ComboBoxTemplate->addItem(project.GetHtmlTemplate(i)->Name);
    ui->EditPattern->setText(TBatchPages::DefaultPattern());
    ui->ListFailures->addAction(ui->ActionCopy);
    connect(ui->BtnTable, &QPushButton::clicked, this, Guarded(this, &TFormBatch::BtnTableClick));
    connect(ui->EditTable, &QLineEdit::editingFinished, this,
            Guarded(this, &TFormBatch::ShowPreview));
    connect(ui->EditPattern, &QLineEdit::editingFinished, this,
            Guarded(this, &TFormBatch::ShowPreview));
    connect(ui->BtnMake, &QPushButton::clicked, this, Guarded(this, &TFormBatch::BtnMakeClick));
    connect(ui->BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->ActionCopy, &QAction::triggered, this,
            Guarded(this, &TFormBatch::ActionCopyExecute));
}

TFormBatch::~TFormBatch() = default;

void TFormBatch::BtnTableClick() {
    const auto path = TFileDialog::GetOpenFileName(
        this, QStringLiteral("表(CSV/TSV)|*.csv;*.tsv;*.txt|すべてのファイル|*.*"),
        QStringLiteral("csv"), ui->EditTable->text());
    if (!path)
        return;
    ui->EditTable->setText(*path);
    if (ui->EditOutDir->text().isEmpty())
        ui->EditOutDir->setText(QFileInfo(*path).absolutePath() + QStringLiteral("/pages"));
    ShowPreview();
}

// The table as the batch reads it; a reading error is shown in place of the rows.
void TFormBatch::ShowPreview() {
    QTableWidget& view = *ui->TablePreview;
    view.clear();
    view.setRowCount(0);
    view.setColumnCount(0);
    if (ui->EditTable->text().isEmpty())
        return;
    TTable table;
    try {
        table = TTableReader::ReadFile(ui->EditTable->text());
    } catch (const TError& e) {
        ui->LabelStatus->setText(e.Message());
        return;
    }
    view.setColumnCount(static_cast<int>(table.Header.size()));
    int unknown = 0;
    for (int c = 0; c < table.Header.size(); ++c) {
        auto* heading = new QTableWidgetItem(table.Header[c]);
        if (!TBatchPages::IsKnownHeading(FProject, table.Header[c], ui->EditPattern->text())) {
            heading->setText(table.Header[c] + QStringLiteral(" (項目なし)"));
            heading->setForeground(Qt::red);
            ++unknown;
        }
        view.setHorizontalHeaderItem(c, heading);
    }
    const int shown = std::min(PreviewRows, static_cast<int>(table.Rows.size()));
    view.setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        const TTableRow& row = table.Rows[static_cast<size_t>(r)];
        view.setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(row.Number)));
        for (int c = 0; c < row.Cells.size() && c < view.columnCount(); ++c)
            view.setItem(r, c, new QTableWidgetItem(row.Cells[c]));
    }
    QString status =
        QStringLiteral("%1 行、%2 列(%3、%4区切り)。")
            .arg(table.Rows.size())
            .arg(table.Header.size())
            .arg(table.CodePage == 932 ? QStringLiteral("Shift_JIS") : QStringLiteral("UTF-8"))
            .arg(table.Separator == u'\t' ? QStringLiteral("タブ") : QStringLiteral("カンマ"));
    if (unknown > 0)
        status += QStringLiteral("赤い見出しの %1 列はどの入力項目にも当たりません。").arg(unknown);
    ui->LabelStatus->setText(status);
}

void TFormBatch::BtnMakeClick() {
    ui->ListFailures->clear();
    const QString tablePath = ui->EditTable->text();
    if (tablePath.isEmpty())
        throw TError(QStringLiteral("表のファイルを指定してください。"));
    if (ui->EditOutDir->text().isEmpty())
        throw TError(QStringLiteral("出力フォルダを指定してください。"));
    const TTable table = TTableReader::ReadFile(tablePath);
    const int templateIndex = ui->ComboBoxTemplate->currentIndex();
    if (templateIndex < 0)
        throw TError(QStringLiteral("テンプレートがありません。"));
    TBatchPages batch(FProject, *FProject.GetHtmlTemplate(templateIndex), table,
                      QFileInfo(tablePath).absolutePath(), ui->EditPattern->text());
    TBatchProgress checking(this, QStringLiteral("行を確かめています..."));
    if (!batch.Prepare(std::ref(checking)))
        return;
    for (const TBatchFailure& failure : batch.Failures())
        ui->ListFailures->addItem(
            QStringLiteral("行 %1: %2").arg(failure.Row).arg(failure.Message));
    if (!batch.Failures().empty()) {
        const QString question =
            QStringLiteral("%1 行のうち %2 行が失敗しました(一覧を見てください)。")
                .arg(batch.RowCount())
                .arg(batch.Failures().size());
        if (batch.GoodRowCount() == 0) {
            TMessageBox::Warning(this, question);
            return;
        }
        if (TMessageBox::Confirm(
                this, question + QStringLiteral("\n失敗しなかった %1 行のページを作りますか?")
                                     .arg(batch.GoodRowCount())) != TMessageBox::TAnswer::Yes)
            return;
    }
    TBatchProgress writing(this, QStringLiteral("ページを書いています..."));
    const TBatchPages::TWritten written = batch.WriteTo(ui->EditOutDir->text(), std::ref(writing));
    const QString done = QStringLiteral("ページ %1 件と画像 %2 件を %3 に書きました。")
                             .arg(written.Pages.size())
                             .arg(written.Pictures.size())
                             .arg(ui->EditOutDir->text());
    if (TMessageBox::Confirm(this, done + QStringLiteral("\nFTP でアップロードしますか?")) ==
        TMessageBox::TAnswer::Yes) {
        TFormFtpDir::UploadFiles(this, FProject.FtpConfig, written.Pages, written.Pictures);
    }
}

void TFormBatch::ActionCopyExecute() {
    QStringList lines;
    for (const QListWidgetItem* item : ui->ListFailures->selectedItems())
        lines.append(item->text());
    QApplication::clipboard()->setText(lines.join(u'\n'));
}
