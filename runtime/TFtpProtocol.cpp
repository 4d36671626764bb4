#include "TFtpProtocol.h"

TFtpProtocol FtpProtocolFromNumber(int number) {
    switch (number) {
        case int(TFtpProtocol::FtpsExplicit):
            return TFtpProtocol::FtpsExplicit;
        case int(TFtpProtocol::FtpsImplicit):
            return TFtpProtocol::FtpsImplicit;
        case int(TFtpProtocol::Sftp):
            return TFtpProtocol::Sftp;
        default:
            return TFtpProtocol::Ftp;
    }
}

quint16 UsualFtpPort(TFtpProtocol protocol) {
    switch (protocol) {
        case TFtpProtocol::FtpsImplicit:
            return 990;
        case TFtpProtocol::Sftp:
            return 22;
        case TFtpProtocol::Ftp:
        case TFtpProtocol::FtpsExplicit:
            break;
    }
    return 21;
}
