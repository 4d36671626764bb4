#pragma once
// Where and how pages and pictures are published: the server and the way to reach it, the
// login and the two remote folders.

#include <QString>
#include <cstdint>

#include "TFtpProtocol.h"

struct TFtpConfig {
    bool IsUse = false;
    QString Host;
    QString User;
    QString Password;
    QString DirHtml;   // remote folder for pages
    QString DirImage;  // remote folder for pictures
    int32_t Port = 21;
    bool Passive = false;  // passive data connections, for those behind a router
    TFtpProtocol Protocol = TFtpProtocol::Ftp;
    // The password is kept out of the file, which people pass on; it is asked for instead.
    bool PasswordNotSaved = false;
};
