#include "TInputBox.h"

#include <QInputDialog>

namespace {

TInputBox::TAnswerer& TestAnswerer() {
    static TInputBox::TAnswerer answerer;
    return answerer;
}

}  // namespace

std::optional<QString> TInputBox::GetText(QWidget* parent, const QString& caption,
                                          const QString& prompt, const QString& initialText) {
    return Ask(parent, {caption, prompt, initialText, false});
}

std::optional<QString> TInputBox::GetPassword(QWidget* parent, const QString& caption,
                                              const QString& prompt) {
    return Ask(parent, {caption, prompt, QString(), true});
}

std::optional<QString> TInputBox::Ask(QWidget* parent, const TRequest& request) {
    if (TestAnswerer())
        return TestAnswerer()(request);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(request.Caption);
    dialog.setLabelText(request.Prompt);
    dialog.setTextValue(request.InitialText);
    if (request.Masked)
        dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void TInputBox::SetTestAnswerer(TAnswerer answerer) {
    TestAnswerer() = std::move(answerer);
}
