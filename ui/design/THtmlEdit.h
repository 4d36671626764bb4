#pragma once
// The template editor's HTML box: a plain text box with the text's line numbers in a margin
// at its left. A line that wraps on screen keeps one number.

#include <QList>
#include <QPlainTextEdit>

class THtmlEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    struct TLineNumber {
        int Number;    // from 1
        int Baseline;  // of the line's first screen line, in the margin's co-ordinates
    };

    explicit THtmlEdit(QWidget* parent = nullptr);

    // Wide enough for the largest line number and a little room on both sides.
    int LineNumberAreaWidth() const;
    // The numbers of the lines that show now, at the top of their first screen line.
    QList<TLineNumber> VisibleLineNumbers() const;
    // Puts the cursor at the start of that line (from 1), shows it and takes the focus.
    void GoToLine(int line);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class TLineNumberArea;
    void UpdateMarginWidth();
    void UpdateArea(const QRect& rect, int dy);
    void PaintLineNumbers(QPaintEvent* event);

    QWidget* FLineNumberArea;
};
