#pragma once
// Passwords that the project file does not keep, asked for (masked) when connecting and kept
// for the rest of the program's run, per server, port and user. Only a password that logged
// in is kept, so a mistyped one is asked for again.

#include <QHash>
#include <QString>
#include <optional>

#include "TFtpConfig.h"

class QWidget;

class TFtpPasswords {
public:
    // The password to log in with: the project's own, one kept from earlier in this run, or
    // one the user types now; nothing when the user cancels.
    static std::optional<QString> ForLogin(QWidget* parent, const TFtpConfig& config);
    // Keeps the password of a login that succeeded, when the project file does not keep it.
    static void Remember(const TFtpConfig& login);

private:
    static QString Key(const TFtpConfig& config);
    static QHash<QString, QString>& Kept();
};
