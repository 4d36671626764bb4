#include "TFtpPasswords.h"

#include "TInputBox.h"

std::optional<QString> TFtpPasswords::ForLogin(QWidget* parent, const TFtpConfig& config) {
    if (!config.PasswordNotSaved || !config.Password.isEmpty())
        return config.Password;
    const auto kept = Kept().constFind(Key(config));
    if (kept != Kept().constEnd())
        return *kept;
    return TInputBox::GetPassword(
        parent, QStringLiteral("パスワード"),
        QStringLiteral("%1@%2 のパスワードを入力してください。").arg(config.User, config.Host));
}

void TFtpPasswords::Remember(const TFtpConfig& login) {
    if (login.PasswordNotSaved)
        Kept().insert(Key(login), login.Password);
}

QString TFtpPasswords::Key(const TFtpConfig& config) {
    return config.Host + u'\n' + QString::number(config.Port) + u'\n' + config.User;
}

QHash<QString, QString>& TFtpPasswords::Kept() {
    static QHash<QString, QString> kept;
    return kept;
}
