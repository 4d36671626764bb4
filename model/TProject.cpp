#include "TProject.h"

#include "TAtomicFile.h"
#include "TMemIniFile.h"

namespace {

const QString Ftp = QStringLiteral("FTP");
const QString ProtocolKey = QStringLiteral("Protocol");
const QString PasswordNotSavedKey = QStringLiteral("PasswordNotSaved");

// Keys newer than the file format are written only where they change what the file means,
// so a file saved unchanged stays byte for byte what it was.
TFtpProtocol ReadProtocol(const TMemIniFile& ini) {
    return FtpProtocolFromNumber(ini.ReadInteger(Ftp, ProtocolKey, 0));
}

bool ReadPasswordNotSaved(const TMemIniFile& ini) {
    return ini.ReadBool(Ftp, PasswordNotSavedKey, false);
}

}  // namespace

QByteArray TProject::SaveToBytes(const QString& path) const {
    TMemIniFile ini(path);
    InputItems.SaveToIni(ini);
    HtmlTemplates.SaveToIni(ini);
    ini.WriteBool(Ftp, QStringLiteral("IsUse"), FtpConfig.IsUse);
    ini.WriteString(Ftp, QStringLiteral("Host"), FtpConfig.Host);
    ini.WriteString(Ftp, QStringLiteral("User"), FtpConfig.User);
    const QString password = FtpConfig.PasswordNotSaved ? QString() : FtpConfig.Password;
    ini.WriteString(Ftp, QStringLiteral("Password"), password);
    ini.WriteString(Ftp, QStringLiteral("DirHtml"), FtpConfig.DirHtml);
    ini.WriteString(Ftp, QStringLiteral("DirImage"), FtpConfig.DirImage);
    ini.WriteInteger(Ftp, QStringLiteral("Port"), FtpConfig.Port);
    ini.WriteBool(Ftp, QStringLiteral("Passive"), FtpConfig.Passive);
    if (ReadProtocol(ini) != FtpConfig.Protocol)
        ini.WriteInteger(Ftp, ProtocolKey, int32_t(FtpConfig.Protocol));
    if (ReadPasswordNotSaved(ini) != FtpConfig.PasswordNotSaved)
        ini.WriteBool(Ftp, PasswordNotSavedKey, FtpConfig.PasswordNotSaved);
    return ini.ToBytes();
}

bool TProject::HoldsPassword() const {
    return !FtpConfig.PasswordNotSaved && !FtpConfig.Password.isEmpty();
}

void TProject::SaveToFile(const QString& path) const {
    TAtomicFile::Write(path, SaveToBytes(path), TAtomicFile::TFlush::ToDisk,
                       HoldsPassword() ? TAtomicFile::OwnerOnly : TAtomicFile::Shared);
}

void TProject::LoadFromFile(const QString& path) {
    LoadFromIni(TMemIniFile(path));
}

void TProject::LoadFromBytes(const QByteArray& bytes) {
    LoadFromIni(TMemIniFile(QString(), bytes));
}

void TProject::LoadFromIni(const TMemIniFile& ini) {
    InputItems.LoadFromIni(ini);
    HtmlTemplates.LoadFromIni(ini);
    FtpConfig.IsUse = ini.ReadBool(Ftp, QStringLiteral("IsUse"), false);
    FtpConfig.Host = ini.ReadString(Ftp, QStringLiteral("Host"), QString());
    FtpConfig.User = ini.ReadString(Ftp, QStringLiteral("User"), QString());
    FtpConfig.Password = ini.ReadString(Ftp, QStringLiteral("Password"), QString());
    FtpConfig.DirHtml = ini.ReadString(Ftp, QStringLiteral("DirHtml"), QString());
    FtpConfig.DirImage = ini.ReadString(Ftp, QStringLiteral("DirImage"), QString());
    FtpConfig.Port = ini.ReadInteger(Ftp, QStringLiteral("Port"), 21);
    FtpConfig.Passive = ini.ReadBool(Ftp, QStringLiteral("Passive"), false);
    FtpConfig.Protocol = ReadProtocol(ini);
    FtpConfig.PasswordNotSaved = ReadPasswordNotSaved(ini);
}
