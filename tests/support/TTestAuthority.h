#pragma once
// The tests' own certificate authority, made once per test process with the openssl command,
// and the server certificates the TLS tests need: one it signed for 127.0.0.1, one it signed
// for another host, one it signed that has expired, and two self-signed ones nobody vouches
// for.

#include <QString>

namespace testsupport {

struct TServerCertificate {
    QString Certificate;  // PEM files
    QString Key;
};

class TTestAuthority {
public:
    // Made on first use in the test process's fixture folder; throws std::runtime_error when
    // openssl fails.
    static const TTestAuthority& Get();

    QString AuthorityFile;  // the authority's own certificate (PEM), to trust it
    TServerCertificate Good;
    TServerCertificate OtherHost;
    TServerCertificate Expired;
    TServerCertificate SelfSigned;
    TServerCertificate SelfSignedOther;

private:
    TTestAuthority();
};

}  // namespace testsupport
