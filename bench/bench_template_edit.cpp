// Typing in the template editor with a large template, timed: each keystroke from the key
// event until the box has highlighted and painted again. The template is about 1 MB of
// HTML with template tags; the keys go at its start, its middle and its end, and into the
// middle of a comment that spans the whole text. Opening such a comment, which changes the
// colours of everything after it, and the check that runs once typing pauses are timed
// beside them.
//
//   bench_template_edit [--bytes=N] [--keys=N]
//
// Prints the milliseconds per keystroke (median, 90th percentile and slowest) for each place.

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "THtmlTemplate.h"
#include "UnitFormTemplateEdit.h"
#include "UnitFrameTemplateFindings.h"

namespace {

// Rows of a product table: elements, attributes, character references, Japanese text and
// template tags, some naming items and some not, about `bytes` of UTF-8 in all.
QString LargeTemplate(qsizetype bytes) {
    const QString row = QStringLiteral(
        "<tr class=\"item\"><td>商品名 &amp; 説明</td><td><#p name=title></td>"
        "<td><a href=\"<#p name=url>\" title='詳しく'>詳しく&#x2192;</a></td>"
        "<td><#p name=price></td></tr>\n");
    QString html = QStringLiteral("<html>\n<body>\n<table>\n");
    html += row.repeated(bytes / row.toUtf8().size() + 1);
    return html + QStringLiteral("</table>\n</body>\n</html>\n");
}

struct TTimes {
    double Median;
    double Ninetieth;  // percentile: steadier than the slowest on a busy machine
    double Slowest;
};

// Types `keys` characters at `position` (a fraction of the text), one key event each.
TTimes Type(QPlainTextEdit* box, double position, int keys, const QString& text = u"x"_qs) {
    QTextCursor cursor = box->textCursor();
    const int last = box->document()->characterCount() - 1;
    cursor.setPosition(static_cast<int>(position * last));
    box->setTextCursor(cursor);
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        const QChar c = text[i % text.size()];
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
        QApplication::processEvents();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 9 / 10], times.back()};
}

struct TEditor {
    TEditor(const QString& html, double& loadMs) {
        QElapsedTimer clock;
        clock.start();
        Form.SetItemNames({QStringLiteral("title"), QStringLiteral("price")});
        Form.LoadTemplate(THtmlTemplate(QStringLiteral("大きな表"), 0, html));
        Form.resize(1000, 800);
        Form.show();
        QApplication::processEvents();
        loadMs = clock.nsecsElapsed() / 1e6;
        Box = Form.findChild<QPlainTextEdit*>(QStringLiteral("RichEditHtml"));
        Box->setFocus();
    }
    TFormTemplateEdit Form;
    QPlainTextEdit* Box = nullptr;
};

void Print(const char* place, const TTimes& t) {
    std::printf("%-44s %8.2f %8.2f %8.2f\n", place, t.Median, t.Ninetieth, t.Slowest);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QCommandLineParser options;
    options.addOptions({{"bytes", "size of the template in bytes of UTF-8", "N", "1048576"},
                        {"keys", "keystrokes per place", "N", "60"}});
    options.process(application);
    const qsizetype bytes = options.value("bytes").toLongLong();
    const int keys = std::max(1, options.value("keys").toInt());

    const QString html = LargeTemplate(bytes);
    double loadMs = 0;
    TEditor table(html, loadMs);
    std::printf("template: %lld bytes, %d lines; loaded and highlighted in %.0f ms\n",
                static_cast<long long>(html.toUtf8().size()), table.Box->blockCount(), loadMs);
    std::printf("%-44s %8s %8s %8s\n", "keystroke (ms)", "median", "90th", "slowest");
    Print("at the start", Type(table.Box, 0.0, keys));
    Print("in the middle", Type(table.Box, 0.5, keys));
    Print("at the end", Type(table.Box, 1.0, keys));
    Print("a template tag typed in the middle", Type(table.Box, 0.5, keys, u"<#p name=title>"_qs));
    Print("a quoted attribute typed in the middle",
          Type(table.Box, 0.5, keys, u"<a href=\"x.html\">"_qs));
    Print("a quoted template tag typed in the middle",
          Type(table.Box, 0.5, keys, u"<#p name=\"title\">"_qs));

    // After a pause the check runs over the whole text and fills the list; the row for "url"
    // in every table row makes it a list of thousands.
    auto* findings = table.Form.findChild<TFrameTemplateFindings*>();
    QElapsedTimer clock;
    clock.start();
    findings->RefreshFindings();
    const double checkMs = clock.nsecsElapsed() / 1e6;
    std::printf("%-44s %8.2f (%d rows)\n", "findings after a pause (once)", checkMs,
                findings->findChild<QListWidget*>()->count());

    TEditor comment(QStringLiteral("<!--\n") + html + QStringLiteral("-->\n"), loadMs);
    Print("inside a comment spanning the text", Type(comment.Box, 0.5, keys));

    // Opening a comment at the start recolours everything after it: one key, whole text.
    TEditor opening(html, loadMs);
    const TTimes open = Type(opening.Box, 0.0, 4, u"<!--"_qs);
    Print("opening a comment at the start (slowest key)",
          {open.Slowest, open.Slowest, open.Slowest});
    return 0;
}
