#include "TMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "TVisibleText.h"

namespace {

TMessageBox::TAnswerer& TestAnswerer() {
    static TMessageBox::TAnswerer answerer;
    return answerer;
}

QMessageBox::Icon IconOf(TMessageBox::TKind kind) {
    switch (kind) {
        case TMessageBox::TKind::Warning:
            return QMessageBox::Warning;
        case TMessageBox::TKind::Confirmation:
            return QMessageBox::Question;
        case TMessageBox::TKind::Error:
            break;
    }
    return QMessageBox::Critical;
}

struct TButton {
    QString Text;
    QMessageBox::ButtonRole Role;
    TMessageBox::TAnswer Answer;
};

// The buttons of a box that asks, in order; the default is the first, Escape the last, except
// that a trust question defaults to its refusal.
QList<TButton> ButtonsOf(TMessageBox::TButtons buttons) {
    using TAnswer = TMessageBox::TAnswer;
    if (buttons == TMessageBox::TButtons::TrustOnceAlwaysNo)
        return {{QStringLiteral("今回だけ信頼する(&O)"), QMessageBox::YesRole, TAnswer::TrustOnce},
                {QStringLiteral("常に信頼する(&A)"), QMessageBox::AcceptRole, TAnswer::TrustAlways},
                {QStringLiteral("信頼しない(&N)"), QMessageBox::RejectRole, TAnswer::No}};
    if (buttons == TMessageBox::TButtons::RestoreDiscardLater)
        return {{QStringLiteral("復元する(&R)"), QMessageBox::YesRole, TAnswer::Yes},
                {QStringLiteral("破棄する(&D)"), QMessageBox::DestructiveRole, TAnswer::No},
                {QStringLiteral("後で(&L)"), QMessageBox::RejectRole, TAnswer::Cancel}};
    return {{QStringLiteral("はい(&Y)"), QMessageBox::YesRole, TAnswer::Yes},
            {QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, TAnswer::No},
            {QStringLiteral("キャンセル"), QMessageBox::RejectRole, TAnswer::Cancel}};
}

TMessageBox::TRequest Request(TMessageBox::TKind kind, TMessageBox::TButtons buttons,
                              const QString& caption, const QString& text) {
    return {kind, buttons, caption, text};
}

}  // namespace

void TMessageBox::Warning(QWidget* parent, const QString& text) {
    Show(parent, Request(TKind::Warning, TButtons::Ok, QStringLiteral("警告"), text));
}

TMessageBox::TAnswer TMessageBox::Confirm(QWidget* parent, const QString& text) {
    return Show(parent,
                Request(TKind::Confirmation, TButtons::YesNoCancel, QStringLiteral("確認"), text));
}

TMessageBox::TAnswer TMessageBox::WarningYesNoCancel(QWidget* parent, const QString& text) {
    return Show(parent,
                Request(TKind::Warning, TButtons::YesNoCancel, QStringLiteral("警告"), text));
}

void TMessageBox::Error(QWidget* parent, const QString& text) {
    Show(parent, Request(TKind::Error, TButtons::Ok, QApplication::applicationDisplayName(), text));
}

TMessageBox::TAnswer TMessageBox::AskTrust(QWidget* parent, const QString& text, bool warning) {
    return Show(parent, warning ? Request(TKind::Warning, TButtons::TrustOnceAlwaysNo,
                                          QStringLiteral("警告"), text)
                                : Request(TKind::Confirmation, TButtons::TrustOnceAlwaysNo,
                                          QStringLiteral("確認"), text));
}

TMessageBox::TAnswer TMessageBox::AskRestore(QWidget* parent, const QString& text) {
    return Show(parent, Request(TKind::Confirmation, TButtons::RestoreDiscardLater,
                                QStringLiteral("確認"), text));
}

TMessageBox::TAnswer TMessageBox::Show(QWidget* parent, const TRequest& request) {
    // Messages quote servers and files: their control characters are escaped, and markup in
    // them is shown as it is, never rendered.
    TRequest shown = request;
    shown.Text = TVisibleText::Escape(request.Text);
    if (TestAnswerer())
        return TestAnswerer()(shown);
    QMessageBox box(IconOf(shown.Kind), shown.Caption, shown.Text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    if (shown.Buttons == TButtons::Ok) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return TAnswer::Ok;
    }
    const QList<TButton> buttons = ButtonsOf(request.Buttons);
    QList<QPushButton*> pushed;
    for (const TButton& button : buttons)
        pushed << box.addButton(button.Text, button.Role);
    const bool trust = request.Buttons == TButtons::TrustOnceAlwaysNo;
    box.setDefaultButton(trust ? pushed.last() : pushed.first());
    box.setEscapeButton(pushed.last());
    box.exec();
    const qsizetype clicked = pushed.indexOf(box.clickedButton());
    return buttons[clicked >= 0 ? clicked : buttons.size() - 1].Answer;
}

void TMessageBox::SetTestAnswerer(TAnswerer answerer) {
    TestAnswerer() = std::move(answerer);
}
