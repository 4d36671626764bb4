#include "UnitFrameFindReplace.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCursor>

#include "ui_UnitFrameFindReplace.h"

TFrameFindReplace::TFrameFindReplace(QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TFrameFindReplace>()) {
    FUi->setupUi(this);
    connect(FUi->BtnFindNext, &QPushButton::clicked, this, &TFrameFindReplace::FindNext);
    connect(FUi->BtnFindPrevious, &QPushButton::clicked, this, &TFrameFindReplace::FindPrevious);
    connect(FUi->BtnReplace, &QPushButton::clicked, this, &TFrameFindReplace::ReplaceOne);
    connect(FUi->BtnReplaceAll, &QPushButton::clicked, this, &TFrameFindReplace::ReplaceAll);
    connect(FUi->BtnFindClose, &QToolButton::clicked, this, &TFrameFindReplace::CloseBar);
    // Enter in the boxes searches or replaces here instead of pressing the dialog's OK.
    FUi->EditFind->installEventFilter(this);
    FUi->EditReplace->installEventFilter(this);
    hide();
}

TFrameFindReplace::~TFrameFindReplace() = default;

void TFrameFindReplace::Attach(QPlainTextEdit* edit, QWidget* scope) {
    FEdit = edit;
    const auto key = [this, scope](const QKeySequence& keys, auto slot) {
        auto* shortcut = new QShortcut(keys, scope, this, slot);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        return shortcut;
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_F), &TFrameFindReplace::ShowFind);
    key(QKeySequence(Qt::CTRL | Qt::Key_H), &TFrameFindReplace::ShowReplace);
    // With the bar closed F3 looks again for what was looked for last, and shows the bar for
    // what it finds or for the text to look for.
    key(QKeySequence(Qt::Key_F3), &TFrameFindReplace::FindNext);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), &TFrameFindReplace::FindPrevious);
    // Escape closes the bar while it shows; otherwise it stays the dialog's Cancel.
    FEscape = key(QKeySequence(Qt::Key_Escape), &TFrameFindReplace::CloseBar);
    FEscape->setEnabled(false);
}

void TFrameFindReplace::ShowFind() {
    Open(false);
}

void TFrameFindReplace::ShowReplace() {
    Open(true);
}

void TFrameFindReplace::Open(bool replacing) {
    const QTextCursor cursor = FEdit->textCursor();
    if (cursor.hasSelection() && !cursor.selectedText().contains(QChar::ParagraphSeparator))
        FUi->EditFind->setText(cursor.selectedText());
    const QList<QWidget*> replaceRow = {FUi->LabelReplace, FUi->EditReplace, FUi->BtnReplace,
                                        FUi->BtnReplaceAll};
    for (QWidget* w : replaceRow)
        w->setVisible(replacing);
    FUi->LabelMessage->clear();
    Reveal();
    FUi->EditFind->setFocus(Qt::ShortcutFocusReason);
    FUi->EditFind->selectAll();
}

void TFrameFindReplace::Reveal() {
    show();
    FEscape->setEnabled(true);
}

void TFrameFindReplace::CloseBar() {
    hide();
    FEscape->setEnabled(false);
    FEdit->setFocus(Qt::OtherFocusReason);
}

QTextDocument::FindFlags TFrameFindReplace::FindFlags() const {
    return FUi->CheckBoxMatchCase->isChecked() ? QTextDocument::FindCaseSensitively
                                               : QTextDocument::FindFlags();
}

bool TFrameFindReplace::Find(bool backward) {
    const QString text = FUi->EditFind->text();
    if (text.isEmpty()) {
        ShowFind();
        return false;
    }
    Reveal();
    QTextDocument::FindFlags flags = FindFlags();
    if (backward)
        flags |= QTextDocument::FindBackward;
    QTextDocument* document = FEdit->document();
    QTextCursor found = document->find(text, FEdit->textCursor(), flags);
    QString message;
    if (found.isNull()) {
        QTextCursor from(document);
        if (backward)
            from.movePosition(QTextCursor::End);
        found = document->find(text, from, flags);
        message = backward ? QStringLiteral("末尾に戻って検索しました。")
                           : QStringLiteral("先頭に戻って検索しました。");
    }
    if (found.isNull()) {
        Tell(QStringLiteral("「%1」は見つかりません。").arg(text));
        return false;
    }
    FEdit->setTextCursor(found);
    Tell(message);
    return true;
}

bool TFrameFindReplace::SelectionMatches() const {
    const QTextCursor cursor = FEdit->textCursor();
    const Qt::CaseSensitivity sensitivity =
        FUi->CheckBoxMatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return cursor.hasSelection() &&
           cursor.selectedText().compare(FUi->EditFind->text(), sensitivity) == 0;
}

void TFrameFindReplace::ReplaceOne() {
    if (SelectionMatches()) {
        QTextCursor cursor = FEdit->textCursor();
        cursor.insertText(FUi->EditReplace->text());
        FEdit->setTextCursor(cursor);
    }
    FindNext();
}

void TFrameFindReplace::ReplaceAll() {
    const QString text = FUi->EditFind->text();
    if (text.isEmpty())
        return;
    QTextDocument* document = FEdit->document();
    QTextCursor cursor(document);
    int count = 0;
    cursor.beginEditBlock();
    while (true) {
        const QTextCursor found = document->find(text, cursor, FindFlags());
        if (found.isNull())
            break;
        cursor.setPosition(found.selectionStart());
        cursor.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        cursor.insertText(FUi->EditReplace->text());
        ++count;
    }
    cursor.endEditBlock();
    Tell(count == 0 ? QStringLiteral("「%1」は見つかりません。").arg(text)
                    : QStringLiteral("%1 件置換しました。").arg(count));
}

void TFrameFindReplace::Tell(const QString& message) {
    FUi->LabelMessage->setText(message);
}

bool TFrameFindReplace::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == FUi->EditReplace)
        ReplaceOne();
    else
        FindNext();
    return true;
}
