#pragma once
// The one way the windows show message boxes: the kinds and Japanese button texts of the
// program, the text always plain with its control characters escaped. Tests install an
// answerer so that no box is shown and nothing waits for a click.

#include <QString>
#include <functional>

class QWidget;

class TMessageBox {
public:
    // Warning: caption "警告", warning icon. Confirmation: caption "確認", question icon.
    // Error: the application title as caption, error icon.
    enum class TKind { Warning, Confirmation, Error };
    enum class TButtons { Ok, YesNoCancel, TrustOnceAlwaysNo, RestoreDiscardLater };
    enum class TAnswer { Ok, Yes, No, Cancel, TrustOnce, TrustAlways };

    struct TRequest {
        TKind Kind;
        TButtons Buttons;
        QString Caption;
        QString Text;
    };
    using TAnswerer = std::function<TAnswer(const TRequest&)>;

    // A warning with one "OK" button.
    static void Warning(QWidget* parent, const QString& text);
    // A question with "はい(&Y)", "いいえ(&N)" and "キャンセル"; only Yes proceeds.
    static TAnswer Confirm(QWidget* parent, const QString& text);
    // A warning that asks Yes, No or Cancel (go on after an error).
    static TAnswer WarningYesNoCancel(QWidget* parent, const QString& text);
    // An error with one "OK" button under the application title.
    static void Error(QWidget* parent, const QString& text);
    // Whether to trust a server's certificate: "今回だけ信頼する(&O)", "常に信頼する(&A)" and
    // "信頼しない(&N)", which is the default and the answer of Escape. A warning when the
    // certificate differs from one trusted before, a confirmation otherwise.
    static TAnswer AskTrust(QWidget* parent, const QString& text, bool warning);
    // Whether to bring back a design kept from a run that did not end normally: "復元する(&R)"
    // answers Yes, "破棄する(&D)" No, and "後で(&L)" (the answer of Escape) Cancel.
    static TAnswer AskRestore(QWidget* parent, const QString& text);

    static TAnswer Show(QWidget* parent, const TRequest& request);

    // While an answerer is set, requests go to it instead of the screen. Pass an empty
    // function to show real boxes again.
    static void SetTestAnswerer(TAnswerer answerer);
};
