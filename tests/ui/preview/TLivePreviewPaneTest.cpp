// The live preview beside the input tab and in the template editor: the page it shows is the
// button's page for the same values, failures show in the pane and go once mended, many quick
// edits make one refresh and leave the focus where the typing is, a change during a refresh makes
// exactly one more, a closed pane makes nothing and leaves no folder, and the page keeps its
// scroll position.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <chrono>
#include <thread>

#include "TInputEdit.h"
#include "TInputImage.h"
#include "TInputPaneFixture.h"
#include "TLivePreviewPane.h"
#include "TPreviewJob.h"
#include "TProject.h"
#include "TTestSupport.h"
#include "UnitFormHtmlPreview.h"
#include "UnitFormTemplateEdit.h"

namespace {

using testsupport::EditItem;

using testsupport::ReadFile;

// What a preview made: the page, its code page and its pictures' bytes by file name.
struct TMadePage {
    QString Html;
    uint16_t CodePage = 0;
    QMap<QString, QByteArray> Pictures;

    bool operator==(const TMadePage&) const = default;
};

QMap<QString, QByteArray> PictureBytes(const QStringList& paths) {
    QMap<QString, QByteArray> pictures;
    for (const QString& path : paths)
        pictures.insert(QFileInfo(path).fileName(), ReadFile(path));
    return pictures;
}

TMadePage Shown(const TLivePreviewPane& pane) {
    const TGeneratedPage* page = pane.Page();
    EXPECT_NE(page, nullptr);
    if (!page)
        return {};
    return {page->Text(), page->CodePage, PictureBytes(page->Pictures)};
}

// Waits, bounded, until the pane has ended `count` refreshes since the spy was made.
bool WaitForRefreshes(QSignalSpy& spy, int count) {
    return QTest::qWaitFor([&] { return spy.count() >= count; }, 60000);
}

class TLivePreviewPaneTest : public testsupport::TInputPaneFixture {
protected:
    TLivePreviewPane& LivePane() {
        return *Window().findChild<TLivePreviewPane*>(QStringLiteral("LivePreviewPane"));
    }
    QCheckBox* Toggle(QWidget& root) {
        return root.findChild<QCheckBox*>(QStringLiteral("CheckBoxLivePreview"));
    }

    // The example project in a shown window, its values entered, the input tab open.
    void StartWithExample() {
        OpenProject(ExampleProject());
        Window().resize(700, 600);
        Window().show();
        EnterInputTab();
        FillExampleValues();
    }

    // A project of one item "a" and one template, saved, opened and its input tab entered.
    void StartWith(std::unique_ptr<TInputBase> item, const QString& html) {
        TProject project;
        project.InputItems.Add(std::move(item));
        project.HtmlTemplates.Add(std::make_unique<THtmlTemplate>(
            QStringLiteral("t"), THtmlTemplate::CharCodeUtf8, html));
        const QString path = Scratch.File(QStringLiteral("p.PT"));
        project.SaveToFile(path);
        OpenProject(path);
        Window().resize(700, 600);
        Window().show();
        EnterInputTab();
    }

    // What "プレビュー" makes now for the chosen template.
    TMadePage ButtonPage() {
        TMadePage made;
        Script.AnswerDialog([&](QDialog& dialog) {
            auto& window = dynamic_cast<TFormHtmlPreview&>(dialog);
            made = {window.Html(), window.CodePage(), PictureBytes(window.ImageFiles())};
        });
        TriggerThroughEventLoop("ActionInputPreviewHtml");
        return made;
    }
};

TEST_F(TLivePreviewPaneTest, ThePaneShowsTheButtonsPageAfterEveryEdit) {
    StartWithExample();
    EXPECT_TRUE(LivePane().isHidden());
    QSignalSpy refreshed(&LivePane(), &TLivePreviewPane::Refreshed);
    Toggle(Window())->click();
    EXPECT_TRUE(LivePane().isVisible());
    ASSERT_TRUE(WaitForRefreshes(refreshed, 1));
    EXPECT_EQ(Shown(LivePane()), ButtonPage());
    EXPECT_EQ(Shown(LivePane()).Pictures.size(), 2);
    // Each kind of entry, and the template choice, makes the page anew.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"text", [&] { Control<QLineEdit>(0, "Edit")->setText(QStringLiteral("夏の新商品")); }},
        {"memo", [&] { Control<QPlainTextEdit>(1, "Memo")->setPlainText(QStringLiteral("本文")); }},
        {"list", [&] { Control<QComboBox>(3, "ComboBox")->setCurrentIndex(0); }},
        {"picture",
         [&] { Control<QLineEdit>(4, "EditFilename")->setText(QStringLiteral("other.jpg")); }},
        {"template", [&] { SelectTemplate(2); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        const TMadePage before = Shown(LivePane());
        const qsizetype count = refreshed.count();
        edit();
        ASSERT_TRUE(WaitForRefreshes(refreshed, count + 1));
        EXPECT_NE(Shown(LivePane()), before);
        EXPECT_EQ(Shown(LivePane()), ButtonPage());
    }
    EXPECT_TRUE(Script.Messages.empty());
    // The folder of the page shown is the only one left, and it goes with the window.
    EXPECT_EQ(TempEntries().size(), 1);
    EndWindow();
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(TLivePreviewPaneTest, AFailureShowsInThePaneUntilMended) {
    struct TCase {
        const char* What;
        std::function<std::unique_ptr<TInputBase>()> Item;
        const char* Entered;  // into the item's one box, before the pane opens
        const char* Message;  // the start of what the pane shows
        const char* Mended;   // what the box then takes
    };
    const TCase cases[] = {
        {"required entry", [] { return EditItem("a", "名前", true); }, "",
         "名前が入力されていません。", "山田"},
        {"picture format",
         [] {
             auto image = std::make_unique<TInputImage>();
             image->SetName(QStringLiteral("a"));
             image->SetCaption(QStringLiteral("写真"));
             // Shrunk pictures are written in the format their file name asks for.
             image->ZoomOutImage = true;
             return image;
         },
         "logo.txt", "拡張子から画像形式が判定できません。", "logo.png"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        StartWith(c.Item(), QStringLiteral("<p><#p name=a></p>\r\n"));
        const bool picture = Frame(0)->findChild<QLineEdit*>(QStringLiteral("EditPath"));
        if (picture)
            Control<QLineEdit>(0, "EditPath")->setText(ExamplePicture(QStringLiteral("logo.png")));
        auto* box = Control<QLineEdit>(0, picture ? "EditFilename" : "Edit");
        box->setText(QString::fromUtf8(c.Entered));
        QSignalSpy refreshed(&LivePane(), &TLivePreviewPane::Refreshed);
        Toggle(Window())->click();
        ASSERT_TRUE(WaitForRefreshes(refreshed, 1));
        EXPECT_TRUE(LivePane().Message().startsWith(QString::fromUtf8(c.Message)))
            << LivePane().Message().toStdString();
        EXPECT_TRUE(Window().findChild<QWidget*>("LabelLivePreviewMessage")->isVisible());
        EXPECT_EQ(LivePane().Page(), nullptr);
        box->setText(QString::fromUtf8(c.Mended));
        ASSERT_TRUE(WaitForRefreshes(refreshed, 2));
        EXPECT_EQ(LivePane().Message(), QString());
        EXPECT_FALSE(Window().findChild<QWidget*>("LabelLivePreviewMessage")->isVisible());
        EXPECT_EQ(Shown(LivePane()), ButtonPage());
        // Never a box: the pane is where a failure shows.
        EXPECT_TRUE(Script.Messages.empty());
        EndWindow();
    }
}

TEST_F(TLivePreviewPaneTest, WithoutATemplateThePaneSaysSo) {
    OpenProject(MakeProject(QStringLiteral("p.PT"), QStringLiteral("t")));
    Window().show();
    EnterInputTab();
    SelectTemplate(-1);
    QSignalSpy refreshed(&LivePane(), &TLivePreviewPane::Refreshed);
    Toggle(Window())->click();
    ASSERT_TRUE(WaitForRefreshes(refreshed, 1));
    EXPECT_EQ(LivePane().Message(), QStringLiteral("テンプレートが選択されていません。"));
    EXPECT_TRUE(TempEntries().isEmpty());
    SelectTemplate(0);
    ASSERT_TRUE(WaitForRefreshes(refreshed, 2));
    EXPECT_EQ(LivePane().Message(), QString());
    EXPECT_NE(LivePane().Page(), nullptr);
}

TEST_F(TLivePreviewPaneTest, ManyQuickEditsMakeOneRefreshAndTheFocusStaysInTheForm) {
    StartWithExample();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    auto* title = Control<QLineEdit>(0, "Edit");
    title->setFocus();
    QSignalSpy refreshed(&LivePane(), &TLivePreviewPane::Refreshed);
    LivePane().SetActive(true);
    ASSERT_TRUE(WaitForRefreshes(refreshed, 1));
    EXPECT_TRUE(title->hasFocus());
    // Typed key by key, for longer than the wait after one key: each key starts the wait anew.
    const QString typed = QStringLiteral("春の大売り出しは四月一日から三十日まで");
    for (qsizetype i = 1; i <= typed.size(); ++i) {
        title->setText(typed.left(i));
        QTest::qWait(TLivePreviewPane::DebounceMs / 10);
    }
    ASSERT_TRUE(WaitForRefreshes(refreshed, 2));
    QTest::qWait(TLivePreviewPane::DebounceMs * 3);
    EXPECT_EQ(refreshed.count(), 2);
    EXPECT_TRUE(Shown(LivePane()).Html.contains(typed));
    EXPECT_TRUE(title->hasFocus());
}

TEST_F(TLivePreviewPaneTest, AClosedPaneMakesNothingAndKeepsNoFolder) {
    StartWithExample();
    const int width = Window().width();
    QSignalSpy refreshed(&LivePane(), &TLivePreviewPane::Refreshed);
    Toggle(Window())->click();
    ASSERT_TRUE(WaitForRefreshes(refreshed, 1));
    EXPECT_EQ(TempEntries().size(), 1);
    // The window grew by the pane and gives that back.
    EXPECT_GT(Window().width(), width);
    Toggle(Window())->click();
    EXPECT_TRUE(LivePane().isHidden());
    EXPECT_EQ(Window().width(), width);
    EXPECT_TRUE(TempEntries().isEmpty());
    Control<QLineEdit>(0, "Edit")->setText(QStringLiteral("閉じている間"));
    SelectTemplate(1);
    QTest::qWait(TLivePreviewPane::DebounceMs * 3);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_TRUE(TempEntries().isEmpty());
    // Opened again, it shows what is entered now at once.
    Toggle(Window())->click();
    ASSERT_TRUE(WaitForRefreshes(refreshed, 2));
    EXPECT_TRUE(Shown(LivePane()).Html.contains(QStringLiteral("閉じている間")));
}

TEST_F(TLivePreviewPaneTest, TheScrollPositionStaysAcrossRefreshes) {
    const QString line = QStringLiteral("<p>長いページの一行</p>\r\n");
    StartWith(EditItem("a", "題名", false),
              QStringLiteral("<h1><#p name=a></h1>\r\n") + line.repeated(400));
    QSignalSpy refreshed(&LivePane(), &TLivePreviewPane::Refreshed);
    Toggle(Window())->click();
    ASSERT_TRUE(WaitForRefreshes(refreshed, 1));
    QWebEnginePage* page = Window().findChild<QWebEngineView*>("WebBrowserLive")->page();
    page->runJavaScript(QStringLiteral("window.scrollTo(0, 1500)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->scrollPosition().y() >= 1500; }, 10000));
    Control<QLineEdit>(0, "Edit")->setText(QStringLiteral("新しい題名"));
    ASSERT_TRUE(WaitForRefreshes(refreshed, 2));
    EXPECT_TRUE(Shown(LivePane()).Html.contains(QStringLiteral("新しい題名")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->scrollPosition().y() == 1500; }, 10000))
        << page->scrollPosition().y();
}

TEST_F(TLivePreviewPaneTest, TheEditorShowsTheTemplateBeingEdited) {
    StartWithExample();
    SelectTemplate(1);
    const TMadePage button = ButtonPage();
    // The values stay entered while the design tab is open.
    LeaveInputTab();
    auto* list = Window().findChild<QTreeWidget*>(QStringLiteral("ListViewTemplate"));
    list->setCurrentItem(list->topLevelItem(1));
    TMadePage first;
    TMadePage edited;
    Script.AnswerDialog([&](QDialog& dialog) {
        auto& editor = dynamic_cast<TFormTemplateEdit&>(dialog);
        editor.show();
        auto& pane = *editor.findChild<TLivePreviewPane*>(QStringLiteral("LivePreviewPane"));
        QSignalSpy refreshed(&pane, &TLivePreviewPane::Refreshed);
        Toggle(editor)->click();
        ASSERT_TRUE(WaitForRefreshes(refreshed, 1));
        first = Shown(pane);
        editor.findChild<QPlainTextEdit*>(QStringLiteral("RichEditHtml"))
            ->setPlainText(QStringLiteral("<p><#p name=title></p>"));
        ASSERT_TRUE(WaitForRefreshes(refreshed, 2));
        edited = Shown(pane);
    });
    Trigger("ActionTemplateUpdate");
    EXPECT_EQ(first, button);
    EXPECT_EQ(edited.Html, QStringLiteral("<p>春の新商品のお知らせ</p>\r\n"));
    EXPECT_TRUE(Script.Messages.empty());
    // Cancelled: the project's template is as it was, and the editor left no folder.
    EXPECT_NE(Window().Project().GetHtmlTemplate(1)->HtmlText(),
              QStringLiteral("<p><#p name=title></p>\r\n"));
    EXPECT_TRUE(TempEntries().isEmpty());
}

// A change that comes while a refresh is under way waits for it and then makes one more,
// however many changes came.
TEST(TLivePreviewPaneAloneTest, ChangesDuringARefreshMakeExactlyOneMore) {
    testsupport::TScratchDir temp;
    testsupport::TScopedEnv tempEnv{"TMPDIR", temp.Path()};
    const THtmlTemplate htmlTemplate(QStringLiteral("t"), 0, QStringLiteral("<p>ページ</p>\r\n"));
    TLivePreviewPane pane;
    int taken = 0;
    pane.SetSource([&] {
        if (++taken == 1) {
            for (int i = 0; i < 5; ++i)
                pane.Changed();
            // The wait after those changes runs out while this refresh is under way.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(TLivePreviewPane::DebounceMs + 100));
        }
        return TPreviewJob::Take(&htmlTemplate, nullptr);
    });
    QSignalSpy refreshed(&pane, &TLivePreviewPane::Refreshed);
    pane.resize(400, 300);
    pane.SetActive(true);
    ASSERT_TRUE(WaitForRefreshes(refreshed, 2));
    QTest::qWait(TLivePreviewPane::DebounceMs * 3);
    EXPECT_EQ(refreshed.count(), 2);
    EXPECT_EQ(taken, 2);
}

}  // namespace
