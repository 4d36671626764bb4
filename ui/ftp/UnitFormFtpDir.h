#pragma once
// The remote folder browser: lists the FTP server's folders with a history and a log, sets the
// project's HTML and picture folders, and runs the queue of files its creator hands it once it
// has connected. The FTP work is the session's; this window asks the user and shows.

#include "TFtpConfig.h"
#include "TFtpSession.h"
#include "TFtpSessionDialogue.h"
#include "TFtpWorker.h"

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

namespace Ui {
class TFormFtpDir;
}
class QAction;
class QLabel;
class QProgressBar;
class QPushButton;

class TFormFtpDir : public QDialog, private TFtpSessionDialogue {
    Q_OBJECT

public:
    // One queued upload: remote folder, local file, remote name (empty: the user is asked).
    using TUploadFile = ::TUploadFile;

    explicit TFormFtpDir(QWidget* owner);
    ~TFormFtpDir() override;

    // The preview window's uploads, each in a browser with its folder buttons hidden that stays
    // open for browsing afterwards. The page is written in its code page into a temporary file
    // (removed after the browser has closed) and stored in DirHtml under the name the user
    // gives; the pictures go to DirImage under their own names.
    static void UploadPage(QWidget* owner, TFtpConfig& config, const QString& html, int codePage);
    static void UploadPictures(QWidget* owner, TFtpConfig& config, const QStringList& pictures);
    // The batch dialog's uploads: the pages into DirHtml and the pictures into DirImage, each
    // under its own name, in the same kind of browser.
    static void UploadFiles(QWidget* owner, TFtpConfig& config, const QStringList& pages,
                            const QStringList& pictures);

    // The project's settings, not owned; the folders set in this window are written back.
    void SetFtpConfig(TFtpConfig& config);
    void AddUploadFile(const QString& remoteDir, const QString& localFile,
                       const QString& remoteName);
    // Shows or hides the two folder-setting buttons; hidden ones stay unusable.
    void SetDirButtonsVisible(bool visible);

    // While the queue runs, closing stops it after the file being sent and closes then.
    void reject() override;
    // Work runs on the connection's thread and the window is not answering a question of it
    // (a person sees the busy cursor then).
    bool IsWorking() const { return FWorker.IsBusy() && FAnswering == 0; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // A browser with its folder buttons hidden that sends files and stays open for browsing.
    static void RunUploads(QWidget* owner, TFtpConfig& config, const QList<TUploadFile>& files);
    void ConnectOnIdle();
    // Runs a job on the connection's thread; the browsing commands (browse = true) do nothing
    // while other work runs, so no request interrupts the queue.
    void Run(TFtpWorker::TJob job, bool browse = true);
    void WorkEnded();
    void ActionAbortExecute();
    // The browsing commands. Their errors reach the standard error display (they are connected
    // through Guarded); the list stays as it was.
    void ListView1ColumnClick(int column);
    void ListView1DblClick();
    void ComboBoxDirChange(int index);
    void ActionDirMoveUpExecute();
    void ActionDirHtmlExecute();
    void ActionDirImageExecute();

    void ReturnFolders(const TFtpConfig& chosen);
    void SelectCurrentFolder();
    void DisplayItems(const std::vector<TFtpItem>& items);
    void EndProgress();

    // TFtpSessionDialogue
    std::optional<QString> AskFileName(const QString& caption, const QString& prompt) override;
    TAnswer AskOverwrite(const QString& text) override;
    TAnswer AskContinueAfterError(const QString& text) override;
    TAnswer AskSetFolder(const QString& text) override;
    void WarnConnection(const QString& text) override;
    TCertificateAnswer AskCertificate(const TCertificateQuestion& question) override;
    bool AskHostKey(const THostKeyQuestion& question) override;
    std::optional<QString> AskPassphrase(const QString& keyFile) override;
    void Log(const QString& line) override;
    void Progress(const QString& remoteName, qint64 sent, qint64 total) override;
    void ShowDirectory(const std::vector<TFtpItem>& items, const QString& path) override;
    void EnableCommands() override;

    std::unique_ptr<Ui::TFormFtpDir> ui;
    QLabel* FLabelProgress;
    QProgressBar* FProgressBar;
    TFtpConfig* FConfig = nullptr;
    TFtpConfig FLogin;  // the settings connected with, the password included
    bool FConnected = false;
    bool FDirButtonsVisible = true;
    bool FConnectScheduled = false;
    bool FCloseRequested = false;
    QElapsedTimer FProgressClock;  // since the first chunk of the file being sent
    int FAnswering = 0;            // within a call of the connection's thread
    // Last: its thread is stopped before anything it reports to is gone.
    TFtpWorker FWorker;
};
