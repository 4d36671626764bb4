#include "THtmlEdit.h"

#include <QPainter>
#include <QTextBlock>

// The margin only paints; the box lays it out and tells it what to draw.
class THtmlEdit::TLineNumberArea : public QWidget {
public:
    explicit TLineNumberArea(THtmlEdit* edit) : QWidget(edit), FEdit(edit) {
        setObjectName(QStringLiteral("LineNumberArea"));
    }
    QSize sizeHint() const override { return {FEdit->LineNumberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { FEdit->PaintLineNumbers(event); }

private:
    THtmlEdit* FEdit;
};

THtmlEdit::THtmlEdit(QWidget* parent)
    : QPlainTextEdit(parent), FLineNumberArea(new TLineNumberArea(this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, &THtmlEdit::UpdateMarginWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &THtmlEdit::UpdateArea);
    UpdateMarginWidth();
}

int THtmlEdit::LineNumberAreaWidth() const {
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
    return fontMetrics().horizontalAdvance(u'9') * digits + 2 * fontMetrics().averageCharWidth();
}

QList<THtmlEdit::TLineNumber> THtmlEdit::VisibleLineNumbers() const {
    QList<TLineNumber> numbers;
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int bottom = viewport()->height();
    while (block.isValid() && top <= bottom) {
        if (block.isVisible() && block.layout()->lineCount() > 0) {
            const int ascent = qRound(block.layout()->lineAt(0).ascent());
            numbers.append({block.blockNumber() + 1, top + ascent});
        }
        top += qRound(blockBoundingRect(block).height());
        block = block.next();
    }
    return numbers;
}

void THtmlEdit::GoToLine(int line) {
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    setTextCursor(QTextCursor(block));
    centerCursor();
    setFocus(Qt::OtherFocusReason);
}

void THtmlEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    UpdateMarginWidth();
}

void THtmlEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateMarginWidth();
}

void THtmlEdit::UpdateMarginWidth() {
    const int width = LineNumberAreaWidth();
    setViewportMargins(width, 0, 0, 0);
    const QRect area = contentsRect();
    FLineNumberArea->setGeometry(area.left(), area.top(), width, area.height());
}

void THtmlEdit::UpdateArea(const QRect& rect, int dy) {
    if (dy != 0)
        FLineNumberArea->scroll(0, dy);
    else
        FLineNumberArea->update(0, rect.y(), FLineNumberArea->width(), rect.height());
}

void THtmlEdit::PaintLineNumbers(QPaintEvent* event) {
    QPainter painter(FLineNumberArea);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int right = FLineNumberArea->width() - fontMetrics().averageCharWidth() / 2;
    for (const TLineNumber& line : VisibleLineNumbers()) {
        const QString number = QString::number(line.Number);
        painter.drawText(right - fontMetrics().horizontalAdvance(number), line.Baseline, number);
    }
}
