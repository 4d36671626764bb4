#include "TTestAuthority.h"

#include "TFixtureProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace testsupport {

namespace {

// Requests, the authority's and the servers' extensions, and a minimal database for
// `openssl ca`, which alone can give a certificate dates in the past. SAN comes from the
// environment of each call.
const char* const Config = R"(
[req]
distinguished_name = dn
prompt = no
[dn]
CN = unused
[authority]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = $ENV::ORVANE_SAN
[ca]
default_ca = test_ca
[test_ca]
dir = .
database = ./index.txt
new_certs_dir = .
serial = ./serial
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
)";

const QString Here = QStringLiteral("127.0.0.1");
const QString HereNames = QStringLiteral("IP:127.0.0.1,DNS:localhost");

class TOpenSsl {
public:
    explicit TOpenSsl(const QString& folder) : FFolder(folder) {
        QDir().mkpath(folder);
        Write(QStringLiteral("openssl.cnf"), Config);
        Write(QStringLiteral("index.txt"), "");
        Write(QStringLiteral("serial"), "1000\n");
    }

    QString Path(const QString& name) const { return FFolder + u'/' + name; }

    void Run(const QStringList& arguments, const QString& san = HereNames) const {
        QProcess openssl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVANE_SAN"), san);
        openssl.setProcessEnvironment(environment);
        openssl.setWorkingDirectory(FFolder);
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"), arguments);
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            throw std::runtime_error("openssl " + arguments.join(u' ').toStdString() + ": " +
                                     openssl.readAll().toStdString());
        }
    }

    // A new key and a request for it.
    QStringList NewKey(const QString& name, const QString& commonName) const {
        return {QStringLiteral("-config"),          QStringLiteral("openssl.cnf"),
                QStringLiteral("-newkey"),          QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"),         QStringLiteral("ec_paramgen_curve:prime256v1"),
                QStringLiteral("-nodes"),           QStringLiteral("-keyout"),
                name + QStringLiteral(".key"),      QStringLiteral("-subj"),
                QStringLiteral("/CN=") + commonName};
    }

    TServerCertificate SelfSigned(const QString& name, const QString& extensions) const {
        Run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} +
            NewKey(name, name == u"authority" ? QStringLiteral("Orvane Test Authority") : Here) +
            QStringList{QStringLiteral("-days"), QStringLiteral("3650"),
                        QStringLiteral("-extensions"), extensions, QStringLiteral("-out"),
                        name + QStringLiteral(".pem")});
        return {Path(name + QStringLiteral(".pem")), Path(name + QStringLiteral(".key"))};
    }

    // A certificate the authority signs, valid between the two dates (YYMMDDHHMMSSZ).
    TServerCertificate Signed(const QString& name, const QString& commonName, const QString& san,
                              const QString& from, const QString& to) const {
        Run(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + NewKey(name, commonName) +
                QStringList{QStringLiteral("-out"), name + QStringLiteral(".csr")},
            san);
        Run({QStringLiteral("ca"), QStringLiteral("-config"), QStringLiteral("openssl.cnf"),
             QStringLiteral("-batch"), QStringLiteral("-notext"), QStringLiteral("-cert"),
             QStringLiteral("authority.pem"), QStringLiteral("-keyfile"),
             QStringLiteral("authority.key"), QStringLiteral("-extensions"),
             QStringLiteral("server"), QStringLiteral("-startdate"), from,
             QStringLiteral("-enddate"), to, QStringLiteral("-in"), name + QStringLiteral(".csr"),
             QStringLiteral("-out"), name + QStringLiteral(".pem")},
            san);
        return {Path(name + QStringLiteral(".pem")), Path(name + QStringLiteral(".key"))};
    }

private:
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + Path(name).toStdString());
    }

    QString FFolder;
};

}  // namespace

const TTestAuthority& TTestAuthority::Get() {
    static const TTestAuthority authority;
    return authority;
}

TTestAuthority::TTestAuthority() {
    const TOpenSsl openssl(FixtureRoot() + QStringLiteral("/authority"));
    AuthorityFile =
        openssl.SelfSigned(QStringLiteral("authority"), QStringLiteral("authority")).Certificate;
    const QString now = QStringLiteral("200101000000Z");
    const QString later = QStringLiteral("491231000000Z");
    Good = openssl.Signed(QStringLiteral("good"), Here, HereNames, now, later);
    OtherHost = openssl.Signed(QStringLiteral("other-host"), QStringLiteral("other.invalid"),
                               QStringLiteral("DNS:other.invalid"), now, later);
    Expired = openssl.Signed(QStringLiteral("expired"), Here, HereNames, now,
                             QStringLiteral("200201000000Z"));
    SelfSigned = openssl.SelfSigned(QStringLiteral("self-signed"), QStringLiteral("server"));
    SelfSignedOther =
        openssl.SelfSigned(QStringLiteral("self-signed-other"), QStringLiteral("server"));
}

}  // namespace testsupport
