// The browser's work runs beside the window: the window keeps taking its events while a file
// is sent, "中止" ends a connection attempt or a transfer within a second and says which file
// is left incomplete, and a password the project file does not keep is asked for, masked,
// once per run.

#include <gtest/gtest.h>

#include "TDialogScript.h"
#include "TFtpDirDriving.h"
#include "TFtpTestServer.h"
#include "TTestSupport.h"
#include "UnitFormFtpDir.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using testsupport::TBrowser;
using testsupport::TDialogScript;
using testsupport::TFtpTestServer;
using TKind = TFtpTestServer::TKind;
using namespace Qt::StringLiterals;

namespace {

constexpr int WaitMs = 15000;
// A stop must end the work within a second; the ceiling only catches a hang.
constexpr qint64 StopCeilingMs = 5000;

class TFormFtpDirWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TFtpTestServer::IsInstalled(TKind::Pyftpdlib))
            GTEST_SKIP() << "server not installed";
        FServer = std::make_unique<TFtpTestServer>(TKind::Pyftpdlib);
    }
    // A local file of `size` bytes to send.
    QString Source(const QString& name, qint64 size) {
        const QString path = FLocal.File(name);
        testsupport::WriteFile(path, QByteArray(size, 'x'));
        return path;
    }
    qint64 StoredSize(const QString& name) const {
        return QFileInfo(FServer->Home() + u'/' + name).size();
    }

    testsupport::TScratchDir FLocal;
    std::unique_ptr<TFtpTestServer> FServer;
};

// Clicks "中止" and returns how long the work took to end after it.
qint64 AbortAndTime(TBrowser& browser) {
    auto* abort = browser.Find<QPushButton>("BtnAbort");
    EXPECT_TRUE(abort->isEnabled());
    QElapsedTimer clock;
    clock.start();
    abort->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !browser.Working(); }, WaitMs));
    return clock.elapsed();
}

}  // namespace

TEST_F(TFormFtpDirWorkTest, WindowTakesItsEventsWhileAFileIsSent) {
    const qint64 size = 48LL * 1024 * 1024;
    TDialogScript script;
    TBrowser browser(FServer->Config());
    browser.Form.AddUploadFile(FServer->RemoteHome(), Source(u"big.bin"_s, size), u"big.bin"_s);
    int ticksWhileWorking = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (browser.Working() && browser.Find<QProgressBar>("ProgressBarUpload")->isVisible())
            ++ticksWhileWorking;
    });
    ticker.start(1);
    ASSERT_TRUE(browser.ShowAndConnect(script));
    EXPECT_EQ(StoredSize(u"big.bin"_s), size);
    EXPECT_GT(ticksWhileWorking, 0);
    EXPECT_FALSE(browser.Find<QPushButton>("BtnAbort")->isEnabled());
}

TEST_F(TFormFtpDirWorkTest, AbortDuringATransferNamesTheIncompleteFile) {
    const qint64 size = 256LL * 1024 * 1024;
    TDialogScript script;
    TBrowser browser(FServer->Config());
    browser.Form.AddUploadFile(FServer->RemoteHome(), Source(u"huge.bin"_s, size), u"途中.bin"_s);
    browser.Form.AddUploadFile(FServer->RemoteHome(), Source(u"next.bin"_s, 10), u"next.bin"_s);
    browser.Form.show();
    auto* progress = browser.Find<QProgressBar>("ProgressBarUpload");
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, WaitMs));
    EXPECT_LT(AbortAndTime(browser), StopCeilingMs);

    const QString log = browser.Log()->toPlainText();
    EXPECT_TRUE(log.contains(u"途中.binの転送を中止しました。サーバー上の途中.binは途中までしか"
                             u"書かれていないことがあります。"))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith(u"中止しました。")) << log.toStdString();
    EXPECT_LT(StoredSize(u"途中.bin"_s), size);
    EXPECT_FALSE(QFileInfo::exists(FServer->Home() + u"/next.bin"_s));
    EXPECT_TRUE(script.Messages.empty()) << script.MessageTexts().join(u'|').toStdString();
    // The connection is gone: the browsing commands do nothing, closing works.
    browser.Click("BtnDirMoveUp");
    EXPECT_FALSE(browser.Working());
    browser.Click("BtnClose");
    EXPECT_FALSE(browser.Form.isVisible());
}

// A server that takes the connection and never says a word: the window does not wait for the
// time-out.
TEST(TFormFtpDirAbortTest, AbortWhileConnectingToASilentServer) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    TFtpConfig config;
    config.Host = u"127.0.0.1"_s;
    config.Port = silent.serverPort();
    config.User = u"anonymous"_s;
    TDialogScript script;
    TBrowser browser(config);
    browser.Form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, WaitMs));
    EXPECT_TRUE(browser.Working());
    EXPECT_LT(AbortAndTime(browser), StopCeilingMs);
    EXPECT_TRUE(browser.Log()->toPlainText().endsWith(u"中止しました。"));
    EXPECT_TRUE(script.Messages.empty()) << script.MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(browser.History()->count(), 0);
}

// The password is asked for masked; a cancelled prompt connects to nothing; a password that
// logged in is not asked for again in this run, also by another window.
TEST_F(TFormFtpDirWorkTest, PasswordNotKeptInTheFileIsAskedOncePerRun) {
    TFtpConfig config = FServer->Config();
    const QString password = config.Password;
    config.Password.clear();
    config.PasswordNotSaved = true;
    config.User += u"-asked"_s;  // a login no other test of this run has kept

    {
        TDialogScript script;
        script.AnswerInput(std::nullopt);
        TBrowser browser(config);
        browser.Form.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !script.Inputs.empty(); }, WaitMs));
        QTest::qWait(50);
        EXPECT_FALSE(browser.Working());
        EXPECT_EQ(browser.History()->count(), 0);
        EXPECT_TRUE(browser.Log()->toPlainText().contains(u"接続しませんでした"));
    }
    config.User.chop(6);
    for (int run = 0; run < 2; ++run) {
        TDialogScript script;
        if (run == 0)
            script.AnswerInput(password);
        TBrowser browser(config);
        ASSERT_TRUE(browser.ShowAndConnect(script));
        EXPECT_TRUE(browser.Log()->toPlainText().contains(u"ログインしました。")) << run;
        ASSERT_EQ(script.Inputs.size(), run == 0 ? 1u : 0u);
        if (run == 0) {
            EXPECT_TRUE(script.Inputs[0].Masked);
            EXPECT_EQ(script.Inputs[0].Caption, u"パスワード");
        }
    }
}
