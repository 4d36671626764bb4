#pragma once
// The find and replace bar under the template editor's HTML box: Ctrl+F opens it for
// finding, Ctrl+H for replacing, F3 and Shift+F3 find the next and the previous match, Escape
// closes it. The search wraps around the text; what went wrong is told in the bar itself.

#include <QTextDocument>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QShortcut;

namespace Ui {
class TFrameFindReplace;
}

class TFrameFindReplace : public QWidget {
    Q_OBJECT

public:
    explicit TFrameFindReplace(QWidget* parent = nullptr);
    ~TFrameFindReplace() override;

    // Searches `edit`; the keys work anywhere inside `scope` (the editor's window).
    void Attach(QPlainTextEdit* edit, QWidget* scope);

public Q_SLOTS:
    void ShowFind();
    void ShowReplace();
    void CloseBar();
    // Select the next or previous match, wrapping at the end or start; false when none.
    bool FindNext() { return Find(false); }
    bool FindPrevious() { return Find(true); }
    // Replaces the selected match, if one is selected, then selects the next.
    void ReplaceOne();
    // Replaces every match as one undoable step.
    void ReplaceAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(bool replacing);
    // Shows the bar, with Escape to close it, leaving the focus where it is.
    void Reveal();
    bool Find(bool backward);
    bool SelectionMatches() const;
    QTextDocument::FindFlags FindFlags() const;
    void Tell(const QString& message);

    std::unique_ptr<Ui::TFrameFindReplace> FUi;
    QPlainTextEdit* FEdit = nullptr;
    QShortcut* FEscape = nullptr;
};
