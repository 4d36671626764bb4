#pragma once
// The ways of reaching a publishing server, as the project file numbers them, and the port
// each one usually listens on.

#include <QtGlobal>

enum class TFtpProtocol {
    Ftp = 0,
    FtpsExplicit = 1,  // AUTH TLS on the plain FTP port
    FtpsImplicit = 2,  // TLS from the first byte
    Sftp = 3,
};

// The protocol a stored number stands for; a number no protocol has reads as plain FTP, so
// files from older and newer versions still open.
TFtpProtocol FtpProtocolFromNumber(int number);
// 21, 990 or 22.
quint16 UsualFtpPort(TFtpProtocol protocol);
