#include "TPreviewPage.h"

#include <QDesktopServices>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include "TPreviewSchemeHandler.h"

namespace {

TPreviewPage::TOpener& TestOpener() {
    static TPreviewPage::TOpener opener;
    return opener;
}

void OpenInBrowser(const QUrl& url) {
    if (TestOpener())
        TestOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

// Every request of the page for a local file is blocked as it leaves the page, whatever makes
// it: a picture, a frame, a script or a navigation. (Refusing file access in the settings
// would refuse the preview's own pictures too, since its scheme counts as local.)
class TLocalFileBlocker : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.requestUrl().scheme().compare(u"file", Qt::CaseInsensitive) == 0)
            info.block(true);
    }
};

bool IsThePage(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment) == TPreviewSchemeHandler::PageUrl();
}

}  // namespace

TPreviewPage::TPreviewPage(QWebEngineProfile* profile, QObject* parent, TOpener onLinkClicked)
    : QWebEnginePage(profile, parent), FOnLinkClicked(std::move(onLinkClicked)) {
    setUrlRequestInterceptor(new TLocalFileBlocker(this));
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    connect(this, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { FHovered = QUrl(url); });
    // Camera, microphone, location, notifications: the page asks, the answer is no.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
}

bool TPreviewPage::OpensOutside(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

// The page itself loads (and its own anchors scroll it); frames inside it load what they
// load, within the same limits. Anything else that would replace the page is refused, and a
// link the user clicked goes to the system's browser instead.
bool TPreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!isMainFrame || IsThePage(url))
        return true;
    // Scripts navigate as "link clicked" too; only the link under the pointer, whose address
    // the status bar shows, is the user's.
    if (type == NavigationTypeLinkClicked && OpensOutside(url) && url == FHovered) {
        if (FOnLinkClicked)
            FOnLinkClicked(url);
        OpenInBrowser(url);
    }
    if (FUnseen)
        deleteLater();
    return false;
}

void TPreviewPage::SetTestOpener(TOpener opener) {
    TestOpener() = std::move(opener);
}

// No window, tab or dialog of the page's making. What would open in one goes to a page that is
// never shown: a link the user clicked opens in the system's browser as from the page itself,
// and the unseen page is gone after that one request.
QWebEnginePage* TPreviewPage::createWindow(WebWindowType) {
    auto* unseen = new TPreviewPage(profile(), this, FOnLinkClicked);
    unseen->FHovered = FHovered;
    unseen->FUnseen = true;
    return unseen;
}

// Script dialogs would open boxes over the program: they are dropped, and questions get "no".
void TPreviewPage::javaScriptAlert(const QUrl&, const QString&) {}

bool TPreviewPage::javaScriptConfirm(const QUrl&, const QString&) {
    return false;
}

bool TPreviewPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
    return false;
}

// The page's script messages would go to the program's own output.
void TPreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                            const QString&) {}

// A file picker would hand the page a local file of the user's choosing.
QStringList TPreviewPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    return {};
}
