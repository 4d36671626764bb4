#include "TLivePreviewPane.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <utility>

#include "TContentsWatch.h"
#include "TPreviewJob.h"
#include "TPreviewPage.h"
#include "TPreviewSchemeHandler.h"
#include "TVisibleText.h"

namespace {

// Narrower than this, a page is hard to read beside the form.
constexpr int MinimumPaneWidth = 400;

}  // namespace

TLivePreviewPane::TLivePreviewPane(QWidget* parent)
    : QWidget(parent), FTimer(new QTimer(this)), FMessage(new QLabel(this)), FView(nullptr) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FMessage->setObjectName(QStringLiteral("LabelLivePreviewMessage"));
    // The message may quote what was typed: it shows as the text it is, never as markup.
    FMessage->setTextFormat(Qt::PlainText);
    FMessage->setWordWrap(true);
    FMessage->setMargin(8);
    FMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FMessage->setAutoFillBackground(true);
    QPalette palette = FMessage->palette();
    palette.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xce));
    palette.setColor(QPalette::WindowText, Qt::black);
    FMessage->setPalette(palette);
    FMessage->hide();
    layout->addWidget(FMessage);
    FTimer->setSingleShot(true);
    // The wait is part of what the user sees: it runs its full length, no more.
    FTimer->setTimerType(Qt::PreciseTimer);
    FTimer->setInterval(DebounceMs);
    connect(FTimer, &QTimer::timeout, this, [this] {
        if (FBusy)
            FPending = true;
        else
            Refresh();
    });
    hide();
}

TLivePreviewPane::~TLivePreviewPane() {
    // The web page must be gone before its profile; a load or script answer it still owes
    // finds no view and starts nothing.
    FActive = false;
    FLoading = false;
    delete std::exchange(FView, nullptr);
}

// Made on first use only: a window whose pane is never opened never starts the web engine.
void TLivePreviewPane::SetUpBrowser() {
    // A profile of its own, kept in memory: the scheme handler serves exactly this pane's page.
    auto* profile = new QWebEngineProfile(this);
    FSchemeHandler = new TPreviewSchemeHandler(profile);
    profile->installUrlSchemeHandler(TPreviewSchemeHandler::Scheme(), FSchemeHandler);
    FView = new QWebEngineView(this);
    FView->setObjectName(QStringLiteral("WebBrowserLive"));
    FView->setAccessibleName(QStringLiteral("ライブプレビュー"));
    auto* page = new TPreviewPage(profile, FView, {});
    // Typing goes on in the form while the page is made anew beside it.
    page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    FView->setPage(page);
    connect(page, &QWebEnginePage::loadFinished, this, &TLivePreviewPane::PageLoaded);
    static_cast<QVBoxLayout*>(layout())->addWidget(FView, 1);
}

void TLivePreviewPane::SetActive(bool active) {
    if (active == FActive)
        return;
    FActive = active;
    if (!active) {
        FTimer->stop();
        FPending = false;
        hide();
        GiveRoomBack();
        // Nothing of a closed pane stays on disk.
        if (FSchemeHandler)
            FSchemeHandler->SetPictures({});
        FShown.reset();
        return;
    }
    if (!FView)
        SetUpBrowser();
    MakeRoom();
    show();
    if (FBusy)
        FPending = true;
    else
        Refresh();
}

// The window grows by the pane's width (unless it fills the screen), so the form keeps its own;
// closing the pane gives that width back.
void TLivePreviewPane::MakeRoom() {
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (!splitter)
        return;
    const int formWidth = splitter->width();
    const int paneWidth = std::max(formWidth, MinimumPaneWidth);
    QWidget* owner = window();
    if (!(owner->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        QRect bounds = owner->geometry();
        bounds.setWidth(bounds.width() + paneWidth);
        // Still on the screen: moved left as far as needed, no wider than the screen.
        if (const QScreen* screen = owner->screen()) {
            const QRect free = screen->availableGeometry();
            bounds.setWidth(std::min(bounds.width(), free.width()));
            bounds.moveLeft(
                std::max(free.left(), std::min(bounds.left(), free.right() + 1 - bounds.width())));
        }
        FRoomTaken = bounds.width() - owner->width();
        owner->setGeometry(bounds);
    }
    splitter->setSizes({formWidth, paneWidth});
}

void TLivePreviewPane::GiveRoomBack() {
    QWidget* owner = window();
    if (!(owner->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        owner->resize(std::max(owner->width() - FRoomTaken, owner->minimumWidth()),
                      owner->height());
    FRoomTaken = 0;
}

void TLivePreviewPane::WatchEdits(const QWidget& form) {
    TContentsWatch::Connect(&form, this, [this] { Changed(); });
    // "設定" changes what a frame makes of its value without touching the value.
    for (auto* button : form.findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this, &TLivePreviewPane::Changed);
}

const TGeneratedPage* TLivePreviewPane::Page() const {
    return FShown ? &FShown->Page : nullptr;
}

QString TLivePreviewPane::Message() const {
    return FMessage->text();
}

void TLivePreviewPane::Changed() {
    if (FActive)
        FTimer->start();
}

void TLivePreviewPane::Refresh() {
    FBusy = true;
    std::shared_ptr<const TPreviewJob> job;
    try {
        job = std::make_shared<const TPreviewJob>(FSource());
    } catch (const TError& e) {
        ShowMessage(e.Message());
        return;
    }
    FTask.Start(
        this, [job] { return std::make_unique<TPreviewOutcome>(job->Make()); },
        [this](auto made) {
            if (!FActive) {
                Finish();
                return;
            }
            try {
                Show(made());
            } catch (const TError& e) {
                ShowMessage(e.Message());
            }
        });
}

void TLivePreviewPane::Show(std::unique_ptr<TPreviewOutcome> made) {
    FMessage->clear();
    FMessage->hide();
    FScroll = FView->page()->scrollPosition();
    FSchemeHandler->SetPage(made->Page.Text());
    FSchemeHandler->SetPictures(made->Page.Pictures);
    // The pictures of the page shown before go with it.
    FShown = std::move(made);
    FLoading = true;
    FView->load(TPreviewSchemeHandler::PageUrl());
}

void TLivePreviewPane::ShowMessage(const QString& message) {
    FMessage->setText(TVisibleText::Escape(message));
    FMessage->show();
    Finish();
}

void TLivePreviewPane::PageLoaded() {
    if (!std::exchange(FLoading, false))
        return;
    // In a world of its own, so that nothing of the page's scripts stands in the way.
    FView->page()->runJavaScript(
        QStringLiteral("window.scrollTo(%1, %2)").arg(FScroll.x()).arg(FScroll.y()),
        QWebEngineScript::ApplicationWorld, [this](const QVariant&) {
            if (FView)
                Finish();
        });
}

void TLivePreviewPane::Finish() {
    FBusy = false;
    Q_EMIT Refreshed();
    if (FPending && FActive) {
        FPending = false;
        Refresh();
    }
}
