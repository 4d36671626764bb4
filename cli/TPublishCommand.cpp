#include "TPublishCommand.h"

#include <unistd.h>
#include <QFile>
#include <QFileInfo>

#include "TAtomicFile.h"
#include "TCliError.h"
#include "TCliSessionDialogue.h"
#include "TCommandLine.h"
#include "TFtpSession.h"
#include "TPageJob.h"
#include "TTempFile.h"

namespace {

// The first line of the file, or of standard input when no file is named and a program, not a
// person, is at the other end.
QString PasswordOf(const TCommandLine& line) {
    QFile source;
    if (!line.PasswordFile.isEmpty()) {
        source.setFileName(line.PasswordFile);
        if (!source.open(QIODevice::ReadOnly)) {
            throw TCliError(QStringLiteral("パスワードのファイル %1 を読めません（%2）。")
                                .arg(line.PasswordFile, source.errorString()),
                            TCliError::Failure);
        }
    } else if (::isatty(STDIN_FILENO) || !source.open(stdin, QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray first = source.readLine();
    while (first.endsWith('\n') || first.endsWith('\r'))
        first.chop(1);
    return QString::fromUtf8(first);
}

}  // namespace

int UploadFiles(const TCommandLine& line, const TFtpConfig& projectFtp,
                const std::vector<TUploadItem>& files) {
    TFtpConfig ftp = projectFtp;
    if (ftp.Password.isEmpty())
        ftp.Password = PasswordOf(line);
    TCliSessionDialogue dialogue(line.Overwrite, line.KeepGoing);
    TFtpSession session(dialogue);
    if (!line.CaFile.isEmpty())
        session.SetExtraAuthorities(ReadAuthorities(line.CaFile));
    session.SetFtpConfig(ftp);
    for (const TUploadItem& file : files) {
        session.AddUploadFile(file.IsPage ? ftp.DirHtml : ftp.DirImage, file.LocalPath,
                              file.RemoteName);
    }
    session.ConnectOnIdle();
    return dialogue.SomethingNotStored() ? TCliError::Failure : 0;
}

int RunPublish(const TCommandLine& line) {
    const TPageJob job(line);
    // The page goes up from a temporary file, as from the preview window.
    const TTempFile pageFile(QStringLiteral(".html"));
    TAtomicFile::Write(pageFile.GetFileName(), job.PageBytes());
    std::vector<TUploadItem> files{{true, pageFile.GetFileName(), line.RemotePage}};
    for (const QString& picture : job.Page().Pictures)
        files.push_back({false, picture, QFileInfo(picture).fileName()});
    return UploadFiles(line, job.Project().FtpConfig, files);
}
