#pragma once
// The live preview: a pane beside a form showing the page that "プレビュー" would make from
// what is entered now, made again a moment after the last change without holding up typing.
// A failed check, or a page that cannot be made, shows its message in the pane instead of a
// box. The page keeps its scroll position from one refresh to the next.

#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "TBackgroundTask.h"

class QLabel;
class QTimer;
class QWebEngineView;
class TPreviewJob;
class TPreviewSchemeHandler;
struct TGeneratedPage;
struct TPreviewOutcome;

class TLivePreviewPane : public QWidget {
    Q_OBJECT

public:
    // Takes one refresh's work from the window; throws TError when a check fails.
    using TJobSource = std::function<TPreviewJob()>;
    // How long after the last change the page is made.
    static constexpr int DebounceMs = 300;

    explicit TLivePreviewPane(QWidget* parent = nullptr);
    ~TLivePreviewPane() override;

    void SetSource(TJobSource source) { FSource = std::move(source); }
    // On: the pane opens (beside the form, when it sits in a splitter) and the page is made at
    // once. Off: the pane closes, its pictures are removed and nothing is made any more.
    void SetActive(bool active);
    bool IsActive() const { return FActive; }
    // Every box, list, picker and button inside `form` refreshes the pane when used. Call again
    // after the form's controls were made anew.
    void WatchEdits(const QWidget& form);

    // The page shown last, none before the first one; a message may show over it.
    const TGeneratedPage* Page() const;
    // The message of the failed check or page shown now; "" while the page is fine.
    QString Message() const;

public Q_SLOTS:
    // Something the page is made from has changed.
    void Changed();

Q_SIGNALS:
    // A refresh has ended: its page has loaded and is scrolled back, or its message shows.
    void Refreshed();

private:
    void SetUpBrowser();
    void MakeRoom();
    void GiveRoomBack();
    void Refresh();
    void Show(std::unique_ptr<TPreviewOutcome> made);
    void ShowMessage(const QString& message);
    void PageLoaded();
    // Ends the refresh under way and starts the one that a change during it asked for.
    void Finish();

    TJobSource FSource;
    QTimer* FTimer;
    QLabel* FMessage;
    QWebEngineView* FView;
    TPreviewSchemeHandler* FSchemeHandler = nullptr;
    std::unique_ptr<TPreviewOutcome> FShown;
    QPointF FScroll;     // where the page was scrolled to before it was made anew
    int FRoomTaken = 0;  // the width the window grew by when the pane opened
    bool FActive = false;
    bool FBusy = false;     // a refresh is under way, from taking the work to the page loaded
    bool FPending = false;  // a change came while it was
    bool FLoading = false;
    TBackgroundTask FTask;  // last: destroyed first, waiting for work still running
};
