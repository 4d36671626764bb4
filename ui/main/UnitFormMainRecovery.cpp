// The recovery copy of the open design: written a few seconds after the last change shown in
// the design tabs, removed by a save, New, Open and a normal close, and offered at the next
// start when the program did not end normally.

#include <QTimer>
#include <QtGlobal>

#include "TContentsWatch.h"
#include "TError.h"
#include "TMessageBox.h"
#include "TProject.h"
#include "TRecoveryStore.h"
#include "UnitFormMain.h"
#include "ui_UnitFormMain.h"

namespace {

QString RestoreQuestion(const TRecoveryStore::TCopy& copy) {
    const QString project =
        copy.ProjectPath.isEmpty() ? QStringLiteral("(名前のない設計)") : copy.ProjectPath;
    return QStringLiteral(
               "前回正常に終了しなかったときの設計が残っています。\n\n"
               "ファイル: %1\n控えの日時: %2\n\n"
               "この設計を復元しますか？")
        .arg(project, copy.Time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

QString DamagedQuestion(const TRecoveryStore::TCopy& copy) {
    return QStringLiteral(
               "前回正常に終了しなかったときの設計の控えがありますが、\n"
               "壊れているため復元できません。\n\n%1\n\nこの控えを破棄しますか？")
        .arg(copy.File);
}

}  // namespace

void TFormMain::CreateRecovery() {
    FRecovery = std::make_unique<TRecoveryStore>();
    FRecoveryFile = FRecovery->NewCopyFile();
    FRecoveryTimer = new QTimer(this);
    FRecoveryTimer->setObjectName(QStringLiteral("TimerRecovery"));
    FRecoveryTimer->setSingleShot(true);
    FRecoveryTimer->setInterval(RecoveryDelayMs);
    connect(FRecoveryTimer, &QTimer::timeout, this, [this] { WriteRecoveryCopy(); });
    // Entered values are not part of the project file, so only the design tabs are watched.
    // The views also announce changes while the window's children are being destroyed, after
    // the window itself is gone: only the timer is touched, never the window.
    QTimer* timer = FRecoveryTimer;
    TContentsWatch::Connect(ui->TabSheetConfig, timer, [timer] { timer->start(); });
}

bool TFormMain::WriteRecoveryCopy() {
    // The output tab's fields go into the copy as a save would take them, while the open
    // project keeps its own until the next save, as "接続" expects.
    const TFtpConfig kept = FProject->FtpConfig;
    StoreFtpControls();
    bool written = true;
    try {
        FRecovery->Write(FRecoveryFile, *FProject, FFileName);
    } catch (const TError& error) {
        // A copy that cannot be written must not interrupt the work it is there to protect.
        qWarning("%s", qUtf8Printable(error.Message()));
        written = false;
    }
    FProject->FtpConfig = kept;
    return written;
}

void TFormMain::DiscardRecoveryCopy() {
    FRecoveryTimer->stop();
    TRecoveryStore::Discard(FRecoveryFile);
}

bool TFormMain::OfferRecoveryCopies() {
    for (const TRecoveryStore::TCopy& copy : FRecovery->List()) {
        if (copy.OwnerRunning())
            continue;
        if (copy.Damaged) {
            if (TMessageBox::Confirm(this, DamagedQuestion(copy)) == TMessageBox::TAnswer::Yes)
                TRecoveryStore::Discard(copy.File);
            continue;
        }
        const TMessageBox::TAnswer answer = TMessageBox::AskRestore(this, RestoreQuestion(copy));
        if (answer == TMessageBox::TAnswer::No)
            TRecoveryStore::Discard(copy.File);
        if (answer != TMessageBox::TAnswer::Yes)
            continue;
        // The design comes back bound to the file it was made for, so that Save writes there;
        // it is kept as this window's own copy until it is saved.
        FProject = TRecoveryStore::Restore(copy);
        SetProjectFileName(copy.ProjectPath);
        if (WriteRecoveryCopy())
            TRecoveryStore::Discard(copy.File);
        return true;
    }
    return false;
}

void TFormMain::ApplyTestChange() {
    // ORVANE_TEST_ADD_TEMPLATE=NAME appends a template of that name once the start-up project
    // is open, as the template tab would; only the crash test of the recovery copy sets it.
    const QString name = qEnvironmentVariable("ORVANE_TEST_ADD_TEMPLATE");
    if (name.isEmpty())
        return;
    FProject->HtmlTemplates.Add(
        std::make_unique<THtmlTemplate>(name, 0, QStringLiteral("<p><#p name=title></p>")));
    RefreshTemplateList();
}
