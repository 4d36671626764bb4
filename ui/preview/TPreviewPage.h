#pragma once
// The web page of the HTML preview, kept inside its own page: templates come from other
// people, so the page cannot read local files, cannot take the view elsewhere, cannot open
// windows and cannot reach the program. Remote pictures, style sheets and scripts still work,
// since a page usually uses its own site's. A link the user clicks opens in the system's
// browser.

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

class TPreviewPage : public QWebEnginePage {
    Q_OBJECT

public:
    using TOpener = std::function<void(const QUrl&)>;

    // `onLinkClicked` is told of every link the user follows out of the page, just before it
    // opens in the system's browser.
    TPreviewPage(QWebEngineProfile* profile, QObject* parent, TOpener onLinkClicked);

    // The addresses a clicked link may open outside: the web and mail.
    static bool OpensOutside(const QUrl& url);
    // While an opener is set, clicked links go to it instead of the system's browser. Pass an
    // empty function to open them there again.
    static void SetTestOpener(TOpener opener);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedTypes) override;

private:
    TOpener FOnLinkClicked;
    QUrl FHovered;         // the link under the pointer, empty when there is none
    bool FUnseen = false;  // made for a window the page asked for, never shown
};
