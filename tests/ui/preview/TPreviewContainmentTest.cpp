// Hostile templates in the preview window: the page cannot take the view elsewhere, read local
// files, open windows, show boxes or reach the program; a link the user points at and clicks
// shows its address in the status bar and opens in the system's browser.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineView>

#include "TInputPaneFixture.h"
#include "TPreviewPage.h"
#include "TPreviewSchemeHandler.h"
#include "TTestSupport.h"
#include "UnitFormHtmlPreview.h"

namespace {

using testsupport::PageValue;

// Collects the links that would open in the system's browser.
class TOpened {
public:
    TOpened() {
        TPreviewPage::SetTestOpener([this](const QUrl& url) { Urls << url; });
    }
    ~TOpened() { TPreviewPage::SetTestOpener({}); }
    TOpened(const TOpened&) = delete;
    TOpened& operator=(const TOpened&) = delete;
    QList<QUrl> Urls;
};

class TPreviewContainmentTest : public testing::Test {
protected:
    QWebEngineView* View() { return Window.findChild<QWebEngineView*>("WebBrowser1"); }
    QStatusBar* Status() { return Window.findChild<QStatusBar*>("StatusBar"); }
    QVariant Value(const QString& script) { return PageValue(View(), script); }
    // Shows the page, waits for it to load, and gives its scripts a moment to try things.
    void Show(const QString& html) {
        Window.SetHtml(html, 65001);
        Window.show();
        ASSERT_EQ(Value("'loaded'").toString(), "loaded");
        QTest::qWait(300);
    }
    void ExpectStillThePage() {
        EXPECT_EQ(View()->url(), TPreviewSchemeHandler::PageUrl());
        EXPECT_EQ(Value("location.protocol").toString(), "orvane-preview:");
    }
    // Moves the pointer there, as the system does.
    static void Point(QWidget* input, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, input->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(input, &move);
    }
    // The middle of the element with that id, in the view's coordinates.
    QPoint CentreOf(const char* id) {
        const QVariantList box =
            Value(QString("(r => [r.x + r.width / 2, r.y + r.height / 2])("
                          "document.getElementById('%1').getBoundingClientRect())")
                      .arg(id))
                .toList();
        return box.size() == 2 ? QPoint(box[0].toInt(), box[1].toInt()) : QPoint();
    }

    testsupport::TScratchDir Dir;
    TOpened Opened;
    TFormHtmlPreview Window{nullptr};
};

TEST_F(TPreviewContainmentTest, ScriptsCannotTakeTheViewElsewhere) {
    const char* pages[] = {
        "<script>location.href = 'https://example.invalid/';</script>",
        "<script>setTimeout(() => location.replace('file:///etc/hostname'), 0);</script>",
        "<meta http-equiv='refresh' content='0; url=https://example.invalid/'>",
        "<form id='f' action='https://example.invalid/' method='post'></form>"
        "<script>document.getElementById('f').submit();</script>",
        "<a id='a' href='https://example.invalid/'>x</a>"
        "<script>document.getElementById('a').click();</script>",
    };
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        Show(QString::fromUtf8(page));
        ExpectStillThePage();
    }
    EXPECT_TRUE(Opened.Urls.isEmpty());
}

TEST_F(TPreviewContainmentTest, LocalFilesStayClosed) {
    testsupport::WriteFile(Dir.File("secret.txt"), "secret");
    const QString secret = QUrl::fromLocalFile(Dir.File("secret.txt")).toString();
    Show(QString("<iframe id='f' src='%1'></iframe><img id='i' src='%1'>").arg(secret));
    EXPECT_EQ(Value(QString("(() => { try { const x = new XMLHttpRequest();"
                            " x.open('GET', '%1', false); x.send(); return x.responseText; }"
                            " catch (e) { return 'refused'; } })()")
                        .arg(secret))
                  .toString(),
              "refused");
    EXPECT_EQ(Value("document.getElementById('i').naturalWidth").toInt(), 0);
    EXPECT_FALSE(Value("(() => { try { return document.getElementById('f')"
                       ".contentDocument.body.innerText; } catch (e) { return ''; } })()")
                     .toString()
                     .contains("secret"));
}

TEST_F(TPreviewContainmentTest, NoWindowsNoBoxesNoWayIntoTheProgram) {
    Show("<p>page</p>");
    const qsizetype windows = QApplication::topLevelWidgets().size();
    EXPECT_EQ(Value("String(window.open('https://example.invalid/'))").toString(), "null");
    EXPECT_EQ(Value("alert('a'); String(confirm('b')) + ' ' + String(prompt('c', 'd'))").toString(),
              "false null");
    EXPECT_EQ(Value("typeof qt + ' ' + typeof QWebChannel").toString(), "undefined undefined");
    QTest::qWait(300);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ExpectStillThePage();
}

// A web server on 127.0.0.1 that answers every request with one small PNG picture.
class TPictureServer {
public:
    TPictureServer() {
        QBuffer buffer(&FPng);
        buffer.open(QIODevice::WriteOnly);
        QImage(3, 2, QImage::Format_RGB32).save(&buffer, "PNG");
        FServer.listen(QHostAddress::LocalHost);
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = FServer.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                ++Requests;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                              QByteArray::number(FPng.size()) + "\r\nConnection: close\r\n\r\n" +
                              FPng);
                socket->disconnectFromHost();
            });
        });
    }
    QString Url() const { return QString("http://127.0.0.1:%1/p.png").arg(FServer.serverPort()); }
    int Requests = 0;

private:
    QByteArray FPng;
    QTcpServer FServer;
};

TEST_F(TPreviewContainmentTest, RemotePicturesAndScriptsStillWork) {
    const TPictureServer server;
    Show(QString("<img id='i' src='%1'><script>document.title = 'script ran';</script>")
             .arg(server.Url()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Value("document.getElementById('i').complete").toBool(); }, 10000));
    EXPECT_EQ(Value("document.getElementById('i').naturalWidth").toInt(), 3);
    EXPECT_EQ(Value("document.title").toString(), "script ran");
    EXPECT_GE(server.Requests, 1);
}

TEST_F(TPreviewContainmentTest, AClickedLinkShowsItsAddressAndOpensInTheBrowser) {
    Window.resize(800, 600);
    Window.findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(1);
    Show(
        "<p style='font-size: 40px'><a id='out' href='https://example.invalid/news?id=1'>news</a>"
        " <a id='file' href='file:///etc/hostname'>file</a>"
        " <a id='blank' href='https://example.invalid/new' target='_blank'>new</a>"
        " <a id='trick' href='https://example.invalid/shown'"
        " onclick=\"window.open('https://example.invalid/other'); return false;\">trick</a></p>");
    QWidget* input = View()->focusProxy();
    ASSERT_TRUE(input);
    const QPoint out = CentreOf("out");
    Point(input, out);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Status()->currentMessage() == "https://example.invalid/news?id=1"; }, 5000))
        << Status()->currentMessage().toStdString();
    QTest::mouseClick(input, Qt::LeftButton, {}, out);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Opened.Urls.isEmpty(); }, 5000));
    EXPECT_EQ(Opened.Urls, QList<QUrl>{QUrl("https://example.invalid/news?id=1")});

    // A link meant for a new window opens in the browser too; no window opens here.
    const qsizetype windows = QApplication::topLevelWidgets().size();
    const QPoint blank = CentreOf("blank");
    Point(input, blank);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Status()->currentMessage().endsWith("/new"); }, 5000));
    QTest::mouseClick(input, Qt::LeftButton, {}, blank);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Opened.Urls.size() == 2; }, 5000));
    EXPECT_EQ(Opened.Urls[1], QUrl("https://example.invalid/new"));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);

    // A link to a local file is never handed on, nor is an address other than the one shown.
    const QPoint file = CentreOf("file");
    Point(input, file);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Status()->currentMessage().startsWith("file:"); }, 5000));
    QTest::mouseClick(input, Qt::LeftButton, {}, file);
    const QPoint trick = CentreOf("trick");
    Point(input, trick);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Status()->currentMessage().endsWith("/shown"); }, 5000));
    QTest::mouseClick(input, Qt::LeftButton, {}, trick);
    QTest::qWait(500);
    EXPECT_EQ(Opened.Urls.size(), 2);
    ExpectStillThePage();
}

}  // namespace
