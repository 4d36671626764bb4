#include "TFtpSession.h"

#include "TConfig.h"
#include "TError.h"
#include "TFtpDirHistory.h"
#include "TVisibleText.h"

#include <QFileInfo>

namespace {

// What reaches the window from the server is shown with its control characters escaped.
QString Shown(const QString& text) {
    return TVisibleText::Escape(text);
}

// A NUL or another control character in a name from the server (or a project) could make the
// server act on another name than the one shown; such a name is never sent.
void RefuseControls(const QString& name) {
    if (TVisibleText::HasControls(name)) {
        throw TError(
            QStringLiteral("名前 \"%1\" には制御文字が含まれているため、サーバーに送れません。")
                .arg(Shown(name)));
    }
}

}  // namespace

// Marks the session busy for one command or the whole queue.
class TFtpSession::TBusy {
public:
    explicit TBusy(bool& busy) : FBusy(busy) { FBusy = true; }
    ~TBusy() { FBusy = false; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    bool& FBusy;
};

QString TFtpSession::DefaultTrustStoreFile() {
    return TConfig::Folder() + QStringLiteral("TrustedCertificates.txt");
}

TFtpSession::TFtpSession(TFtpSessionDialogue& dialogue, int timeoutMs,
                         const QString& trustStoreFile)
    : FDialogue(dialogue), FTrustStore(trustStoreFile), FFtp(timeoutMs), FSftp(timeoutMs) {
    FFtp.SetTrustStore(&FTrustStore);
    FFtp.SetCertificateHandler([this](const TCertificateQuestion& question) {
        return FDialogue.AskCertificate(question);
    });
    FSftp.SetHostKeyHandler(
        [this](const THostKeyQuestion& question) { return FDialogue.AskHostKey(question); });
    FSftp.SetPassphraseHandler(
        [this](const QString& keyFile) { return FDialogue.AskPassphrase(keyFile); });
    TRemoteClient* const clients[] = {&FFtp, &FSftp};
    for (TRemoteClient* client : clients) {
        client->SetStatusHandler([this](const QString& text) { Log(text); });
        client->SetProgressHandler(
            [this](qint64 sent, qint64 total) { FDialogue.Progress(FStoring, sent, total); });
    }
}

// The client is chosen only while not connected, so a request never goes to the other one.
void TFtpSession::SetFtpConfig(const TFtpConfig& config) {
    FConfig = config;
    if (!FConnected)
        FClient = config.Protocol == TFtpProtocol::Sftp ? static_cast<TRemoteClient*>(&FSftp)
                                                        : static_cast<TRemoteClient*>(&FFtp);
}

void TFtpSession::AddUploadFile(const QString& remoteDir, const QString& localFile,
                                const QString& remoteName) {
    FQueue.push_back({remoteDir, localFile, remoteName});
}

void TFtpSession::ConnectOnIdle() {
    if (FConnected || FBusy)
        return;
    {
        const TBusy busy(FBusy);
        try {
            FClient->Connect({FConfig.Host, FConfig.User, FConfig.Password,
                              static_cast<quint16>(FConfig.Port & 0xFFFF), FConfig.Passive,
                              FConfig.Protocol});
        } catch (const TFtpAborted&) {
            FDialogue.Log(QStringLiteral("接続を中止しました。"));
            return;
        } catch (const TError& e) {
            FDialogue.WarnConnection(
                Shown(QStringLiteral("接続できませんでした。\n") + e.Message()));
            return;
        }
        FConnected = true;
        FDialogue.EnableCommands();
        try {
            if (!FQueue.empty())
                UploadFiles();
            ListCurrentFolder();
        } catch (const TFtpAborted&) {
            FQueue.clear();
            FConnected = false;  // the client has dropped the connection
            throw;
        }
    }
}

void TFtpSession::UploadFiles() {
    while (!FQueue.empty()) {
        if (FStopRequested)
            break;
        const TUploadFile file = FQueue.front();
        FQueue.pop_front();
        if (!UploadFile(file))
            break;
    }
    FQueue.clear();  // what a stop leaves behind is dropped, never sent later
}

bool TFtpSession::UploadFile(const TUploadFile& file) {
    try {
        RefuseControls(file.RemoteDir);
        FClient->Cwd(file.RemoteDir);
        ListCurrentFolder();
        QString name = file.RemoteName;
        if (name.isEmpty()) {
            const std::optional<QString> entered = FDialogue.AskFileName(
                QStringLiteral("ファイル名"), QStringLiteral("ファイル名を入力してください。"));
            if (!entered)
                return true;
            name = *entered;
        }
        // An empty name stores under the local file's own name; the overwrite question and
        // the log line must name that file, or it would be replaced unasked.
        if (name.isEmpty())
            name = QFileInfo(file.LocalFile).fileName();
        RefuseControls(name);
        if (FtpItemExists(FItems, name, false)) {
            switch (FDialogue.AskOverwrite(
                Shown(name + QStringLiteral("は既に存在します。\n上書きしますか？")))) {
                case TFtpSessionDialogue::TAnswer::Yes:
                    break;
                case TFtpSessionDialogue::TAnswer::No:
                    return true;
                case TFtpSessionDialogue::TAnswer::Cancel:
                    return false;
            }
        }
        FStoring = name;
        try {
            FClient->Store(file.LocalFile, name);
        } catch (const TFtpAborted&) {
            Log(name + QStringLiteral("の転送を中止しました。サーバー上の") + name +
                QStringLiteral("は途中までしか書かれていないことがあります。"));
            throw;
        }
        Log(name + QStringLiteral("をアップロードしました。"));
        return true;
    } catch (const TFtpAborted&) {
        throw;  // the whole session ends, not this file alone
    } catch (const TError& e) {
        return FDialogue.AskContinueAfterError(Shown(
                   QStringLiteral("エラーが発生しました。\n") + e.Message() +
                   QStringLiteral("\n処理を続行しますか？"))) == TFtpSessionDialogue::TAnswer::Yes;
    }
}

// The listing is replaced only once both requests have succeeded.
void TFtpSession::ListCurrentFolder() {
    std::vector<TFtpItem> items = MakeFtpItems(FClient->List());
    const QString path = FClient->Pwd();
    SortFtpItems(items, FSortKey);
    FItems = std::move(items);
    FCurrentFolder = path;
    TFtpDirHistory::Add(FHistory, path);
    FDialogue.ShowDirectory(FItems, FCurrentFolder);
}

void TFtpSession::ShowDirectory() {
    if (!CanBrowse())
        return;
    const TBusy busy(FBusy);
    ListCurrentFolder();
}

void TFtpSession::MoveUp() {
    if (!CanBrowse())
        return;
    const TBusy busy(FBusy);
    FClient->Cdup();
    ListCurrentFolder();
}

void TFtpSession::EnterFolder(qsizetype index) {
    if (!CanBrowse() || index < 0 || index >= qsizetype(FItems.size()) || !FItems[index].IsDir)
        return;
    const TBusy busy(FBusy);
    RefuseControls(FItems[index].FileName);
    FClient->Cwd(FItems[index].FileName);
    ListCurrentFolder();
}

void TFtpSession::ChooseHistory(qsizetype index) {
    if (!CanBrowse() || index < 0 || index >= FHistory.size())
        return;
    const TBusy busy(FBusy);
    const QString chosen = FHistory[index];
    if (chosen == FClient->Pwd())
        return;
    RefuseControls(chosen);
    FClient->Cwd(chosen);
    ListCurrentFolder();
}

void TFtpSession::SetHtmlFolder() {
    SetFolder(&TFtpConfig::DirHtml, QStringLiteral("をHTMLフォルダに設定します。よろしいですか？"));
}

void TFtpSession::SetImageFolder() {
    SetFolder(&TFtpConfig::DirImage,
              QStringLiteral("を画像フォルダに設定します。よろしいですか？"));
}

void TFtpSession::SetFolder(QString TFtpConfig::*field, const QString& question) {
    if (!CanBrowse())
        return;
    const TBusy busy(FBusy);
    const QString path = FClient->Pwd();
    RefuseControls(path);
    if (FDialogue.AskSetFolder(Shown(path + question)) == TFtpSessionDialogue::TAnswer::Yes)
        FConfig.*field = path;
}

void TFtpSession::SetSortKey(int sortKey) {
    FSortKey = sortKey;
    SortFtpItems(FItems, FSortKey);
    FDialogue.ShowDirectory(FItems, FCurrentFolder);
}

void TFtpSession::Log(const QString& line) {
    FDialogue.Log(TVisibleText::Escape(line, TVisibleText::TLineBreaks::Escape));
}
