#include "UnitFormFtpDir.h"

#include "TApplication.h"
#include "TDialogRunner.h"
#include "TFileUtility.h"
#include "TFormUtils.h"
#include "TFtpPasswords.h"
#include "TGuarded.h"
#include "TInputBox.h"
#include "TMessageBox.h"
#include "TTempFile.h"
#include "TVisibleText.h"
#include "ui_UnitFormFtpDir.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace {

TFtpSessionDialogue::TAnswer FromBox(TMessageBox::TAnswer answer) {
    switch (answer) {
        case TMessageBox::TAnswer::Yes:
            return TFtpSessionDialogue::TAnswer::Yes;
        case TMessageBox::TAnswer::No:
            return TFtpSessionDialogue::TAnswer::No;
        case TMessageBox::TAnswer::Ok:
        case TMessageBox::TAnswer::Cancel:
        case TMessageBox::TAnswer::TrustOnce:  // only the certificate question gives these
        case TMessageBox::TAnswer::TrustAlways:
            break;
    }
    return TFtpSessionDialogue::TAnswer::Cancel;
}

// "63.0 MB" and the like.
QString SizeText(qint64 bytes) {
    return QLocale(QLocale::Japanese)
        .formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// "1.5 MB/秒" and the like, from bytes and milliseconds; empty before any time has passed.
QString RateText(qint64 bytes, qint64 elapsedMs) {
    if (elapsedMs <= 0)
        return {};
    return SizeText(bytes * 1000 / elapsedMs) + QStringLiteral("/秒");
}

// Counts the window's answers to the connection's thread for the length of a scope.
class TAnswering {
public:
    explicit TAnswering(int& depth) : FDepth(depth) { ++FDepth; }
    ~TAnswering() { --FDepth; }
    TAnswering(const TAnswering&) = delete;
    TAnswering& operator=(const TAnswering&) = delete;

private:
    int& FDepth;
};

constexpr int ProgressSteps = 1000;
// The columns' widths at least; wider where the header or an entry needs it.
constexpr int ColumnWidths[] = {150, 120, 60, 80};

}  // namespace

TFormFtpDir::TFormFtpDir(QWidget* owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TFormFtpDir>()),
      FLabelProgress(new QLabel(this)),
      FProgressBar(new QProgressBar(this)),
      FWorker(*this) {
    ui->setupUi(this);
    ui->ActionDirMoveUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    ui->BtnDirMoveUp->setDefaultAction(ui->ActionDirMoveUp);
    ui->BtnDirMoveUp->setAccessibleName(ui->ActionDirMoveUp->text());
    TFormUtils::BindCommands(
        this, {{ui->BtnDirHtml, ui->ActionDirHtml, [this] { ActionDirHtmlExecute(); }},
               {ui->BtnDirImage, ui->ActionDirImage, [this] { ActionDirImageExecute(); }}});
    connect(ui->ActionDirMoveUp, &QAction::triggered, this,
            Guarded(this, &TFormFtpDir::ActionDirMoveUpExecute));
    ui->BtnDirHtml->setStatusTip(ui->ActionDirHtml->statusTip());
    ui->BtnDirImage->setStatusTip(ui->ActionDirImage->statusTip());

    QTreeWidget* list = ui->ListView1;
    for (int column = 0; column < list->columnCount(); ++column)
        list->setColumnWidth(column, ColumnWidths[column]);
    list->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(FtpSortByName, Qt::AscendingOrder);
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 0);
    ui->Splitter1->setSizes({1000, 57});

    FLabelProgress->setObjectName(QStringLiteral("LabelProgress"));
    FProgressBar->setObjectName(QStringLiteral("ProgressBarUpload"));
    FProgressBar->setRange(0, ProgressSteps);
    FProgressBar->setMaximumWidth(100);
    FProgressBar->setTextVisible(false);
    // A long file name must not widen the window.
    FLabelProgress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->StatusBar1->addWidget(FLabelProgress, 1);
    ui->StatusBar1->addPermanentWidget(FProgressBar);
    FLabelProgress->hide();
    FProgressBar->hide();

    connect(list->header(), &QHeaderView::sectionClicked, this,
            Guarded(this, &TFormFtpDir::ListView1ColumnClick));
    connect(list, &QTreeWidget::doubleClicked, this,
            Guarded(this, &TFormFtpDir::ListView1DblClick));
    connect(ui->ComboBoxDir, &QComboBox::activated, this,
            Guarded(this, &TFormFtpDir::ComboBoxDirChange));
    connect(ui->BtnClose, &QPushButton::clicked, this, &TFormFtpDir::reject);
    connect(ui->BtnAbort, &QPushButton::clicked, this,
            Guarded(this, &TFormFtpDir::ActionAbortExecute));
    connect(&FWorker, &TFtpWorker::Failed, this, &TApplication::ShowError);
    connect(&FWorker, &TFtpWorker::Idle, this, &TFormFtpDir::WorkEnded);
}

TFormFtpDir::~TFormFtpDir() = default;

void TFormFtpDir::UploadPage(QWidget* owner, TFtpConfig& config, const QString& html,
                             int codePage) {
    const TTempFile page;
    TFileUtility::SaveTextToFile(page.GetFileName(), html, codePage);
    RunUploads(owner, config, {{config.DirHtml, page.GetFileName(), QString()}});
}

void TFormFtpDir::UploadPictures(QWidget* owner, TFtpConfig& config, const QStringList& pictures) {
    QList<TUploadFile> files;
    for (const QString& picture : pictures)
        files.append({config.DirImage, picture, QFileInfo(picture).fileName()});
    RunUploads(owner, config, files);
}

void TFormFtpDir::UploadFiles(QWidget* owner, TFtpConfig& config, const QStringList& pages,
                              const QStringList& pictures) {
    QList<TUploadFile> files;
    for (const QString& page : pages)
        files.append({config.DirHtml, page, QFileInfo(page).fileName()});
    for (const QString& picture : pictures)
        files.append({config.DirImage, picture, QFileInfo(picture).fileName()});
    RunUploads(owner, config, files);
}

void TFormFtpDir::RunUploads(QWidget* owner, TFtpConfig& config, const QList<TUploadFile>& files) {
    TFormFtpDir browser(owner);
    browser.SetFtpConfig(config);
    for (const TUploadFile& file : files)
        browser.AddUploadFile(file.RemoteDir, file.LocalFile, file.RemoteName);
    browser.SetDirButtonsVisible(false);
    TDialogRunner::ShowModal(browser);
}

void TFormFtpDir::SetFtpConfig(TFtpConfig& config) {
    FConfig = &config;
    Run([config](TFtpSession& session) { session.SetFtpConfig(config); }, false);
}

void TFormFtpDir::AddUploadFile(const QString& remoteDir, const QString& localFile,
                                const QString& remoteName) {
    Run([=](TFtpSession& session) { session.AddUploadFile(remoteDir, localFile, remoteName); },
        false);
}

void TFormFtpDir::SetDirButtonsVisible(bool visible) {
    FDirButtonsVisible = visible;
    ui->BtnDirHtml->setVisible(visible);
    ui->BtnDirImage->setVisible(visible);
    ui->ActionDirHtml->setEnabled(visible && FConnected);
    ui->ActionDirImage->setEnabled(visible && FConnected);
}

void TFormFtpDir::reject() {
    if (FWorker.IsBusy()) {
        FWorker.RequestStop();
        FCloseRequested = true;
        return;
    }
    QDialog::reject();
}

// The connection is made once, after the window has appeared, so that the person sees the
// window (and its log) while connecting and uploading.
void TFormFtpDir::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (FConnectScheduled)
        return;
    FConnectScheduled = true;
    QTimer::singleShot(0, this, &TFormFtpDir::ConnectOnIdle);
}

// A dialog has no main window to show the hints of its commands: the status bar shows them.
bool TFormFtpDir::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        ui->StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

// A password the project file does not keep is asked for first; without one nothing connects.
void TFormFtpDir::ConnectOnIdle() {
    if (FConfig) {
        const std::optional<QString> password = TFtpPasswords::ForLogin(this, *FConfig);
        if (!password) {
            Log(QStringLiteral("パスワードが入力されなかったため、接続しませんでした。"));
            return;
        }
        TFtpConfig login = *FConfig;
        login.Password = *password;
        FLogin = login;
        Run([login](TFtpSession& session) { session.SetFtpConfig(login); }, false);
    }
    Run([](TFtpSession& session) { session.ConnectOnIdle(); }, false);
}

void TFormFtpDir::Run(TFtpWorker::TJob job, bool browse) {
    if (browse && FWorker.IsBusy())
        return;
    FWorker.Post(std::move(job));
    setCursor(Qt::BusyCursor);
    ui->BtnAbort->setEnabled(true);
}

// The window shows the end of the work and closes when that was asked for meanwhile.
void TFormFtpDir::WorkEnded() {
    unsetCursor();
    ui->BtnAbort->setEnabled(false);
    EndProgress();
    if (FCloseRequested)
        QDialog::reject();
}

void TFormFtpDir::ActionAbortExecute() {
    FWorker.Abort();
}

void TFormFtpDir::ListView1ColumnClick(int column) {
    Run([column](TFtpSession& session) { session.SetSortKey(column); }, false);
    ui->ListView1->header()->setSortIndicator(column, Qt::AscendingOrder);
}

void TFormFtpDir::ListView1DblClick() {
    const int row = TFormUtils::SelectedRow(ui->ListView1);
    Run([row](TFtpSession& session) { session.EnterFolder(row); });
}

void TFormFtpDir::ComboBoxDirChange(int index) {
    // While the queue runs the session ignores the choice; the box goes back to its folder.
    if (FWorker.IsBusy())
        SelectCurrentFolder();
    else
        Run([index](TFtpSession& session) { session.ChooseHistory(index); });
}

void TFormFtpDir::ActionDirMoveUpExecute() {
    Run([](TFtpSession& session) { session.MoveUp(); });
}

void TFormFtpDir::ActionDirHtmlExecute() {
    Run([this](TFtpSession& session) {
        session.SetHtmlFolder();
        ReturnFolders(session.FtpConfig());
    });
}

void TFormFtpDir::ActionDirImageExecute() {
    Run([this](TFtpSession& session) {
        session.SetImageFolder();
        ReturnFolders(session.FtpConfig());
    });
}

// From the connection's thread: the session's folders go into the project's settings on the
// window's thread, before the work is reported ended.
void TFormFtpDir::ReturnFolders(const TFtpConfig& chosen) {
    QMetaObject::invokeMethod(
        this,
        [this, chosen] {
            if (!FConfig)
                return;
            FConfig->DirHtml = chosen.DirHtml;
            FConfig->DirImage = chosen.DirImage;
        },
        Qt::QueuedConnection);
}

void TFormFtpDir::SelectCurrentFolder() {
    const QSignalBlocker blocker(ui->ComboBoxDir);
    ui->ComboBoxDir->setCurrentIndex(ui->ComboBoxDir->count() - 1);
}

void TFormFtpDir::EndProgress() {
    FLabelProgress->hide();
    FProgressBar->hide();
}

std::optional<QString> TFormFtpDir::AskFileName(const QString& caption, const QString& prompt) {
    const TAnswering answering(FAnswering);
    return TInputBox::GetText(this, caption, prompt);
}

TFtpSessionDialogue::TAnswer TFormFtpDir::AskOverwrite(const QString& text) {
    const TAnswering answering(FAnswering);
    return FromBox(TMessageBox::Confirm(this, text));
}

TFtpSessionDialogue::TAnswer TFormFtpDir::AskContinueAfterError(const QString& text) {
    const TAnswering answering(FAnswering);
    return FromBox(TMessageBox::WarningYesNoCancel(this, text));
}

TFtpSessionDialogue::TAnswer TFormFtpDir::AskSetFolder(const QString& text) {
    const TAnswering answering(FAnswering);
    return FromBox(TMessageBox::Confirm(this, text));
}

// Everything a person needs to decide is in the box: whose certificate it is, who vouches for
// it, how long it is valid, its fingerprint to compare, and why it is not trusted.
TCertificateAnswer TFormFtpDir::AskCertificate(const TCertificateQuestion& question) {
    const TAnswering answering(FAnswering);
    const QString date = QStringLiteral("yyyy/MM/dd HH:mm");
    QString text;
    if (question.Changed)
        text = QStringLiteral(
            "このサーバーの証明書は、以前に信頼した証明書と違います。"
            "通信が第三者に横取りされているおそれがあります。\n\n");
    else
        text = QStringLiteral("このサーバーの証明書は信頼されていません。\n\n");
    text += QStringLiteral(
                "サーバー: %1:%2\n発行先: %3\n発行者: %4\n有効期間: %5 〜 %6\n"
                "SHA-256: %7\n\n")
                .arg(question.Host, QString::number(question.Port), question.Subject,
                     question.Issuer, question.ValidFrom.toLocalTime().toString(date),
                     question.ValidTo.toLocalTime().toString(date), question.Sha256);
    for (const QString& reason : question.Reasons)
        text += QStringLiteral("・") + reason + u'\n';
    text += QStringLiteral("\nこの証明書を信頼して接続しますか？");
    switch (TMessageBox::AskTrust(this, text, question.Changed)) {
        case TMessageBox::TAnswer::TrustOnce:
            return TCertificateAnswer::TrustOnce;
        case TMessageBox::TAnswer::TrustAlways:
            return TCertificateAnswer::TrustAlways;
        default:
            return TCertificateAnswer::Refuse;
    }
}

// As OpenSSH asks it: the key type and fingerprint to compare with what the server's
// administrator gives. A changed key never reaches this question: it ends the connection.
bool TFormFtpDir::AskHostKey(const THostKeyQuestion& question) {
    const TAnswering answering(FAnswering);
    const QString text =
        QStringLiteral(
            "サーバー %1:%2 のホスト鍵は known_hosts に記録されていません。\n\n"
            "鍵の種類: %3\n指紋: %4\n\n"
            "この指紋がサーバーの管理者から知らされたものと同じなら、"
            "この鍵を信頼して known_hosts に記録し、接続しますか？")
            .arg(question.Host, QString::number(question.Port), question.KeyType, question.Sha256);
    return TMessageBox::Confirm(this, text) == TMessageBox::TAnswer::Yes;
}

std::optional<QString> TFormFtpDir::AskPassphrase(const QString& keyFile) {
    const TAnswering answering(FAnswering);
    return TInputBox::GetPassword(this, QStringLiteral("パスフレーズ"),
                                  keyFile + QStringLiteral(" のパスフレーズを入力してください。"));
}

void TFormFtpDir::WarnConnection(const QString& text) {
    const TAnswering answering(FAnswering);
    TMessageBox::Warning(this, text);
}

void TFormFtpDir::Log(const QString& line) {
    ui->MemoLog->appendPlainText(line);
}

void TFormFtpDir::Progress(const QString& remoteName, qint64 sent, qint64 total) {
    if (!FProgressClock.isValid())
        FProgressClock.start();
    FProgressBar->setValue(total > 0 ? int(sent * ProgressSteps / total) : ProgressSteps);
    // The name last: a long one is cut off, the numbers stay readable.
    FLabelProgress->setText(QStringLiteral("送信中 %1 / %2 %3 %4")
                                .arg(SizeText(sent), SizeText(total),
                                     RateText(sent, FProgressClock.elapsed()), remoteName));
    FLabelProgress->show();
    FProgressBar->show();
    if (sent >= total)
        FProgressClock.invalidate();
}

void TFormFtpDir::ShowDirectory(const std::vector<TFtpItem>& items, const QString&) {
    DisplayItems(items);
    // The session's history already holds the folder listed, last.
    const QSignalBlocker blocker(ui->ComboBoxDir);
    ui->ComboBoxDir->clear();
    for (const QString& folder : FWorker.History())
        ui->ComboBoxDir->addItem(TVisibleText::Escape(folder, TVisibleText::TLineBreaks::Escape));
    SelectCurrentFolder();
}

// One row per entry in order, repainted once.
void TFormFtpDir::DisplayItems(const std::vector<TFtpItem>& items) {
    QTreeWidget* list = ui->ListView1;
    const TFormUtils::TUpdatesSuspended suspended(list);
    list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(items.size()));
    for (const TFtpItem& item : items) {
        auto* row = new QTreeWidgetItem(DisplayItemTexts(item));
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        rows << row;
    }
    list->addTopLevelItems(rows);
    TFormUtils::AutoSizeColumns(list);
    for (int column = 0; column < list->columnCount(); ++column)
        list->setColumnWidth(column, std::max(ColumnWidths[column], list->columnWidth(column)));
}

void TFormFtpDir::EnableCommands() {
    FConnected = true;
    TFtpPasswords::Remember(FLogin);
    ui->ActionDirMoveUp->setEnabled(true);
    ui->ActionDirHtml->setEnabled(FDirButtonsVisible);
    ui->ActionDirImage->setEnabled(FDirButtonsVisible);
}
