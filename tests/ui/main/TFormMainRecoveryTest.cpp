// The main window's recovery copy: written a little after each change of the design, removed
// by a save and by a normal end, New and Open, and offered at the next start when the program
// that wrote it is gone, also after the real program was killed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "TConfig.h"
#include "TInputEdit.h"
#include "TMainWindowFixture.h"
#include "TProject.h"
#include "TRecoveryStore.h"
#include "TWidgetDriving.h"

namespace {

using testsupport::Child;
using testsupport::EndedProcess;
using testsupport::ReadFile;
using testsupport::SetText;
using testsupport::WriteFile;
using TAnswer = TMessageBox::TAnswer;
using TCopy = TRecoveryStore::TCopy;

std::unique_ptr<TProject> ProjectOf(const QStringList& templateNames) {
    auto project = std::make_unique<TProject>();
    auto edit = std::make_unique<TInputEdit>();
    edit->SetName(QStringLiteral("title"));
    edit->SetCaption(QStringLiteral("題名"));
    project->InputItems.Add(std::move(edit));
    for (const QString& name : templateNames)
        project->HtmlTemplates.Add(std::make_unique<THtmlTemplate>(
            name, THtmlTemplate::CharCodeUtf8, QStringLiteral("<p><#p name=title></p>")));
    return project;
}

QStringList TemplateNames(const TProject& project) {
    QStringList names;
    for (int i = 0; i < project.HtmlTemplates.GetCount(); ++i)
        names << project.GetHtmlTemplate(i)->Name;
    return names;
}

QString RestoreText(const QString& shownPath, const QDateTime& time) {
    return QStringLiteral(
               "前回正常に終了しなかったときの設計が残っています。\n\n"
               "ファイル: %1\n控えの日時: %2\n\nこの設計を復元しますか？")
        .arg(shownPath, time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

// Runs the event loop until the condition holds; the ceiling only catches a hang.
bool WaitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(60000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class TFormMainRecoveryTest : public testsupport::TMainWindowFixture {
public:
    // The changes and ends of the tables below work the window through these.
    using TMainWindowFixture::EndWindow;
    using TMainWindowFixture::MakeProject;
    using TMainWindowFixture::Scratch;
    using TMainWindowFixture::Script;
    using TMainWindowFixture::Trigger;
    using TMainWindowFixture::Window;
    void Select(const char* list, int row) {
        auto* view = Child<QTreeWidget>(Window(), QString::fromLatin1(list));
        view->setCurrentItem(view->topLevelItem(row));
    }

protected:
    // A window with the project of two templates open, waiting only briefly after a change.
    void StartOnProject() {
        ProjectOf({QStringLiteral("一覧"), QStringLiteral("詳細")})->SaveToFile(ProjectPath);
        StartWindow();
        Window().OpenProjectFile(ProjectPath);
        Window().RecoveryTimer().setInterval(20);
    }
    bool CopyExists() { return QFile::exists(Window().RecoveryCopyFile()); }
    // Writes a copy of a program that has ended.
    QString WriteStaleCopy(const TProject& project, const QString& projectPath) {
        const QString file =
            QDir(Store.Folder())
                .filePath(EndedProcess().ToString() + QStringLiteral("-1.recovery"));
        Store.Write(file, project, projectPath);
        return file;
    }
    static std::optional<TCopy> CopyAt(const QString& file) {
        for (const TCopy& copy : TRecoveryStore().List())
            if (copy.File == file)
                return copy;
        return std::nullopt;
    }

    const QString ProjectPath = Scratch.File(QStringLiteral("設計.PT"));
    const TRecoveryStore Store;
};

// One step done to the window, named for the table it is a case of.
struct TStep {
    const char* Name;
    std::function<void(TFormMainRecoveryTest&)> Make;
};

void PrintTo(const TStep& step, std::ostream* os) {
    *os << step.Name;
}

template <typename TCase>
std::string CaseName(const ::testing::TestParamInfo<TCase>& info) {
    return info.param.Name;
}

class TDesignChangeTest : public TFormMainRecoveryTest,
                          public ::testing::WithParamInterface<TStep> {};

TEST_P(TDesignChangeTest, IsKeptAfterAMomentUntilTheProjectIsSaved) {
    StartOnProject();
    EXPECT_FALSE(Window().RecoveryTimer().isActive()) << "opening is no change";
    GetParam().Make(*this);
    ASSERT_TRUE(WaitFor([this] { return CopyExists(); }));
    const std::optional<TCopy> copy = CopyAt(Window().RecoveryCopyFile());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ProjectPath, ProjectPath);
    EXPECT_EQ(Script.Messages.size(), 0u);

    Trigger("ActionFileSave");
    EXPECT_FALSE(CopyExists());
    // The copy held what the save wrote.
    EXPECT_EQ(copy->ProjectBytes, ReadFile(ProjectPath));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TDesignChangeTest,
    ::testing::Values(
        TStep{"TemplateMoved",
              [](TFormMainRecoveryTest& t) {
                  t.Select("ListViewTemplate", 0);
                  t.Trigger("ActionTemplateMoveDown");
              }},
        TStep{"ItemDeleted",
              [](TFormMainRecoveryTest& t) {
                  t.Select("ListViewInput", 0);
                  t.Script.AnswerMessage(TAnswer::Yes);
                  t.Trigger("ActionInputDelete");
                  t.Script.Messages.clear();
              }},
        TStep{"FtpHostTyped",
              [](TFormMainRecoveryTest& t) {
                  SetText(t.Window(), "EditFtpHost", QStringLiteral("ftp.example.jp"));
              }},
        TStep{"ProtocolChosen",
              [](TFormMainRecoveryTest& t) {
                  Child<QComboBox>(t.Window(), "ComboBoxFtpProtocol")->setCurrentIndex(1);
              }},
        TStep{"FtpUseTicked",
              [](TFormMainRecoveryTest& t) {
                  Child<QCheckBox>(t.Window(), "CheckBoxFtpUse")->click();
              }}),
    CaseName<TStep>);

TEST_F(TFormMainRecoveryTest, TheCopyTakesTheOutputFieldsWithoutStoringThemInTheProject) {
    StartOnProject();
    SetText(Window(), "EditFtpHost", QStringLiteral("ftp.example.jp"));
    ASSERT_TRUE(WaitFor([this] { return CopyExists(); }));
    // "接続" goes on using the host as last loaded or saved.
    EXPECT_TRUE(Window().Project().FtpConfig.Host.isEmpty());
    const std::unique_ptr<TProject> kept =
        TRecoveryStore::Restore(*CopyAt(Window().RecoveryCopyFile()));
    EXPECT_EQ(kept->FtpConfig.Host, QStringLiteral("ftp.example.jp"));
}

TEST_F(TFormMainRecoveryTest, EnteredValuesAreNoPartOfTheDesign) {
    StartOnProject();
    auto* tabs = Child<QTabWidget>(Window(), "PageControlMain");
    tabs->setCurrentWidget(Child<QWidget>(Window(), "TabSheetInput"));
    auto* entry = Child<QWidget>(Window(), "TabSheetInput")->findChild<QLineEdit*>();
    ASSERT_NE(entry, nullptr);
    entry->setText(QStringLiteral("入力した値"));
    EXPECT_FALSE(Window().RecoveryTimer().isActive());
}

class TNormalEndTest : public TFormMainRecoveryTest, public ::testing::WithParamInterface<TStep> {};

TEST_P(TNormalEndTest, RemovesTheCopyAndAsksNothing) {
    StartOnProject();
    SetText(Window(), "EditFtpHost", QStringLiteral("ftp.example.jp"));
    ASSERT_TRUE(WaitFor([this] { return CopyExists(); }));
    const QString copy = Window().RecoveryCopyFile();
    GetParam().Make(*this);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(Script.Messages.empty());
    EXPECT_TRUE(Store.List().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TNormalEndTest,
    ::testing::Values(TStep{"Close",
                            [](TFormMainRecoveryTest& t) {
                                t.Trigger("ActionFileClose");
                                t.EndWindow();
                            }},
                      TStep{"New", [](TFormMainRecoveryTest& t) { t.Trigger("ActionFileNew"); }},
                      TStep{"Open",
                            [](TFormMainRecoveryTest& t) {
                                t.Script.AnswerFile(t.MakeProject(QStringLiteral("other.PT"),
                                                                  QStringLiteral("他")));
                                t.Trigger("ActionFileOpen");
                            }},
                      TStep{"SaveAs",
                            [](TFormMainRecoveryTest& t) {
                                t.Script.AnswerFile(t.Scratch.File(QStringLiteral("copy.PT")));
                                t.Trigger("ActionFileSaveAs");
                            }}),
    CaseName<TStep>);

struct TOffer {
    const char* Name;
    TAnswer Answer;
    bool Restored;
    bool CopyKept;
};

class TStartOfferTest : public TFormMainRecoveryTest,
                        public ::testing::WithParamInterface<TOffer> {};

TEST_P(TStartOfferTest, AsksAboutCopiesOfProgramsThatEnded) {
    const TOffer& offer = GetParam();
    ProjectOf({QStringLiteral("保存した設計")})->SaveToFile(ProjectPath);
    const auto unsaved =
        ProjectOf({QStringLiteral("保存した設計"), QStringLiteral("未保存の設計")});
    const QString stale = WriteStaleCopy(*unsaved, ProjectPath);
    // A copy of a program that still runs (this one) is its own affair.
    const QString live = Store.NewCopyFile();
    Store.Write(live, *ProjectOf({QStringLiteral("動いている")}), QString());
    const QString last = MakeProject(QStringLiteral("last.PT"), QStringLiteral("最後の設計"));
    WriteSettings({last}, true, false);

    const QDateTime time = CopyAt(stale)->Time;
    Script.AnswerMessage(offer.Answer);
    StartWindow();

    ASSERT_EQ(Script.Messages.size(), 1u);
    EXPECT_EQ(Script.Messages[0].Kind, TMessageBox::TKind::Confirmation);
    EXPECT_EQ(Script.Messages[0].Buttons, TMessageBox::TButtons::RestoreDiscardLater);
    EXPECT_EQ(Script.Messages[0].Caption, QStringLiteral("確認"));
    EXPECT_EQ(Script.Messages[0].Text, RestoreText(ProjectPath, time));
    EXPECT_EQ(QFile::exists(stale), offer.CopyKept);
    EXPECT_TRUE(QFile::exists(live));
    if (!offer.Restored) {
        // The start goes on as it would have: the last project is reopened.
        EXPECT_EQ(Window().ProjectFileName(), last);
        EXPECT_FALSE(QFile::exists(Window().RecoveryCopyFile()));
        return;
    }
    // Bound to its file, so that Save writes where the design belongs.
    EXPECT_EQ(Window().ProjectFileName(), ProjectPath);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Quillory Orvane - ") + ProjectPath);
    EXPECT_EQ(TemplateNames(Window().Project()), TemplateNames(*unsaved));
    EXPECT_EQ(Window().Settings().History->Get(0), last) << "the history is left alone";
    // Kept as this window's own copy until it is saved.
    EXPECT_TRUE(QFile::exists(Window().RecoveryCopyFile()));
    Trigger("ActionFileSave");
    EXPECT_FALSE(QFile::exists(Window().RecoveryCopyFile()));
    EXPECT_EQ(ReadFile(ProjectPath), unsaved->SaveToBytes(ProjectPath));
}

void PrintTo(const TOffer& offer, std::ostream* os) {
    *os << offer.Name;
}

INSTANTIATE_TEST_SUITE_P(Answers, TStartOfferTest,
                         ::testing::Values(TOffer{"Restore", TAnswer::Yes, true, false},
                                           TOffer{"Discard", TAnswer::No, false, false},
                                           TOffer{"Later", TAnswer::Cancel, false, true}),
                         CaseName<TOffer>);

TEST_F(TFormMainRecoveryTest, AnUntitledDesignComesBackUntitledAndADamagedCopyCanBeDiscarded) {
    const QString untitled = WriteStaleCopy(*ProjectOf({QStringLiteral("無題の設計")}), QString());
    const QString damaged =
        QDir(Store.Folder()).filePath(EndedProcess().ToString() + QStringLiteral("-2.recovery"));
    WriteFile(damaged, "Quillory Orvane recovery copy 1\nTime=");
    const QDateTime time = CopyAt(untitled)->Time;

    // Later for the design, no for discarding the damaged copy: both stay.
    Script.AnswerMessage(TAnswer::Cancel);
    Script.AnswerMessage(TAnswer::No);
    StartWindow();
    ASSERT_EQ(Script.Messages.size(), 2u);
    EXPECT_EQ(Script.Messages[0].Text, RestoreText(QStringLiteral("(名前のない設計)"), time));
    EXPECT_EQ(Script.Messages[1].Text,
              QStringLiteral("前回正常に終了しなかったときの設計の控えがありますが、\n"
                             "壊れているため復元できません。\n\n%1\n\nこの控えを破棄しますか？")
                  .arg(damaged));
    EXPECT_TRUE(QFile::exists(untitled));
    EXPECT_TRUE(QFile::exists(damaged));
    EndWindow();

    // The damaged copy is discarded; the design comes back untitled, so Save asks for a name.
    Script.Messages.clear();
    Script.AnswerMessage(TAnswer::Cancel);
    Script.AnswerMessage(TAnswer::Yes);
    StartWindow();
    EXPECT_FALSE(QFile::exists(damaged));
    EndWindow();
    Script.AnswerMessage(TAnswer::Yes);
    StartWindow();
    EXPECT_EQ(Script.Messages.size(), 3u);
    EXPECT_TRUE(Window().ProjectFileName().isEmpty());
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Quillory Orvane"));
    EXPECT_EQ(TemplateNames(Window().Project()), QStringList({QStringLiteral("無題の設計")}));
    EXPECT_FALSE(QFile::exists(untitled));
    const QString saved = Scratch.File(QStringLiteral("named.PT"));
    Script.AnswerFile(saved);
    Trigger("ActionFileSave");
    EXPECT_EQ(Script.FileDialogs.size(), 1u);
    EXPECT_TRUE(Store.List().empty());
}

TEST_F(TFormMainRecoveryTest, TheDesignOfAKilledProgramIsRestored) {
    ProjectOf({QStringLiteral("保存した設計")})->SaveToFile(ProjectPath);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome.Path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), DataHome.Path());
    environment.insert(QStringLiteral("ORVANE_TEST_ADD_TEMPLATE"),
                       QStringLiteral("落ちる前の設計"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(ORVANE_PROGRAM_PATH), {ProjectPath});
    ASSERT_TRUE(program.waitForStarted(30000));
    const qint64 id = program.processId();
    const auto copyOfProgram = [&]() -> std::optional<TCopy> {
        for (const TCopy& copy : Store.List())
            if (copy.Owner && copy.Owner->Id == id && !copy.Damaged)
                return copy;
        return std::nullopt;
    };
    const bool written = WaitFor([&] { return copyOfProgram().has_value(); });
    program.kill();
    ASSERT_TRUE(program.waitForFinished(30000));
    ASSERT_TRUE(written);
    const TCopy copy = *copyOfProgram();
    EXPECT_FALSE(copy.OwnerRunning());

    Script.AnswerMessage(TAnswer::Yes);
    StartWindow();
    ASSERT_EQ(Script.Messages.size(), 1u);
    EXPECT_EQ(Script.Messages[0].Text, RestoreText(ProjectPath, copy.Time));
    EXPECT_EQ(Window().ProjectFileName(), ProjectPath);
    EXPECT_EQ(TemplateNames(Window().Project()),
              QStringList({QStringLiteral("保存した設計"), QStringLiteral("落ちる前の設計")}));
    EXPECT_FALSE(QFile::exists(copy.File));
    // The file itself still holds what was saved before the crash.
    TProject onDisk;
    onDisk.LoadFromFile(ProjectPath);
    EXPECT_EQ(TemplateNames(onDisk), QStringList({QStringLiteral("保存した設計")}));
}

}  // namespace
