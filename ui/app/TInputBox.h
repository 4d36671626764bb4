#pragma once
// The one-line input box: a caption, a prompt and an initial text, masked for a password; OK
// gives the text (also when empty), Cancel gives nothing. Tests install an answerer instead of
// a dialog.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

class TInputBox {
public:
    struct TRequest {
        QString Caption;
        QString Prompt;
        QString InitialText;
        bool Masked = false;  // typed characters show as "*"
    };
    using TAnswerer = std::function<std::optional<QString>(const TRequest&)>;

    static std::optional<QString> GetText(QWidget* parent, const QString& caption,
                                          const QString& prompt, const QString& initialText = {});
    // The same with the typed characters masked, for a password.
    static std::optional<QString> GetPassword(QWidget* parent, const QString& caption,
                                              const QString& prompt);

    static void SetTestAnswerer(TAnswerer answerer);

private:
    static std::optional<QString> Ask(QWidget* parent, const TRequest& request);
};
