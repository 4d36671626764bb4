// The output tab of the main window: the project's FTP settings shown and stored, the port
// that falls back to 21 and follows the protocol's usual port, the enabling rule of
// "FTPを使用する", the masked password and the choice to keep it out of the file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QToolButton>

#include "TMainWindowFixture.h"
#include "TProject.h"
#include "TWidgetDriving.h"

using testsupport::Child;
using testsupport::Click;
using testsupport::SetText;

namespace {

const char* const UseDependent[] = {
    "EditFtpHost",         "EditFtpUser",        "EditFtpPassword", "CheckBoxFtpPasswordNotSaved",
    "ComboBoxFtpProtocol", "CheckBoxFtpPassive", "EditFtpDirHtml",  "EditFtpDirImage"};

class TFormMainOutputTest : public testsupport::TMainWindowFixture {
protected:
    QString Text(const char* box) { return Child<QLineEdit>(Window(), box)->text(); }
    bool Enabled(const char* name) { return Child<QWidget>(Window(), name)->isEnabled(); }

    QString SavedProject(const TFtpConfig& ftp) {
        TProject project;
        project.FtpConfig = ftp;
        const QString path = Scratch.File(QStringLiteral("ftp.PT"));
        project.SaveToFile(path);
        return path;
    }
    TFtpConfig SaveAsAndRead(const QString& fileName) {
        const QString path = Scratch.File(fileName);
        Script.AnswerFile(path);
        Trigger("ActionFileSaveAs");
        TProject project;
        project.LoadFromFile(path);
        return project.FtpConfig;
    }
};

}  // namespace

TEST_F(TFormMainOutputTest, OpeningShowsTheSettingsAndAppliesTheEnablingRule) {
    TFtpConfig ftp;
    ftp.IsUse = false;
    ftp.Host = QStringLiteral("ftp.example.jp");
    ftp.User = QStringLiteral("利用者");
    ftp.Password = QStringLiteral("pw1");
    ftp.DirHtml = QStringLiteral("/www");
    ftp.DirImage = QStringLiteral("/www/画像");
    ftp.Port = 2121;
    ftp.Passive = true;
    StartWindow();
    Window().OpenProjectFile(SavedProject(ftp));
    EXPECT_FALSE(Child<QCheckBox>(Window(), "CheckBoxFtpUse")->isChecked());
    EXPECT_EQ(Text("EditFtpHost"), ftp.Host);
    EXPECT_EQ(Text("EditFtpUser"), ftp.User);
    EXPECT_EQ(Text("EditFtpPassword"), ftp.Password);
    EXPECT_EQ(Child<QLineEdit>(Window(), "EditFtpPassword")->displayText(), u"***");
    EXPECT_EQ(Text("EditFtpDirHtml"), ftp.DirHtml);
    EXPECT_EQ(Text("EditFtpDirImage"), ftp.DirImage);
    EXPECT_EQ(Text("EditFtpPort"), u"2121");
    EXPECT_TRUE(Child<QCheckBox>(Window(), "CheckBoxFtpPassive")->isChecked());
    EXPECT_EQ(Child<QCheckBox>(Window(), "CheckBoxFtpPassive")->text(),
              u"パッシブモードを使用する");

    for (const bool ticked : {false, true, false}) {
        if (ticked != Child<QCheckBox>(Window(), "CheckBoxFtpUse")->isChecked())
            Click(Window(), "CheckBoxFtpUse");
        for (const char* box : UseDependent)
            EXPECT_EQ(Enabled(box), ticked) << box;
        EXPECT_TRUE(Enabled("EditFtpPort"));
        EXPECT_TRUE(Enabled("BtnOutputFtpConnect"));
    }
    EXPECT_EQ(Child<QAbstractButton>(Window(), "BtnOutputFtpConnect")->text(), u"接続");
}

TEST_F(TFormMainOutputTest, SavingTakesTheBoxesAsTypedAndAPortThatIsNoNumberAs21) {
    StartWindow();
    EXPECT_EQ(Text("EditFtpPort"), u"21");
    Click(Window(), "CheckBoxFtpUse");
    SetText(Window(), "EditFtpHost", " host ");
    SetText(Window(), "EditFtpPort", "8021");
    Click(Window(), "CheckBoxFtpPassive");
    TFtpConfig stored = SaveAsAndRead(QStringLiteral("a.PT"));
    EXPECT_TRUE(stored.IsUse);
    EXPECT_TRUE(stored.Passive);
    EXPECT_EQ(stored.Host, u"host");  // the file keeps no blanks around a value
    EXPECT_EQ(stored.Port, 8021);

    SetText(Window(), "EditFtpPort", "");
    EXPECT_EQ(SaveAsAndRead(QStringLiteral("b.PT")).Port, 21);
    EXPECT_EQ(Window().Project().FtpConfig.Port, 21);
    SetText(Window(), "EditFtpPort", "x1");
    EXPECT_EQ(SaveAsAndRead(QStringLiteral("c.PT")).Port, 21);

    Trigger("ActionFileNew");
    EXPECT_EQ(Text("EditFtpHost"), u"");
    Window().OpenProjectFile(Scratch.File(QStringLiteral("b.PT")));
    EXPECT_EQ(Text("EditFtpPort"), u"21");
    EXPECT_EQ(Text("EditFtpHost"), u"host");
}

TEST_F(TFormMainOutputTest, FtpSectionFoldsAway) {
    StartWindow();
    Window().show();
    auto* header = Child<QToolButton>(Window(), "ButtonFtpSection");
    EXPECT_EQ(header->text(), u"FTP");
    auto* panel = Child<QWidget>(Window(), "PanelFtp");
    Child<QTabWidget>(Window(), "PageControlConfig")->setCurrentIndex(2);
    EXPECT_TRUE(panel->isVisible());
    header->click();
    EXPECT_FALSE(panel->isVisible());
    header->click();
    EXPECT_TRUE(panel->isVisible());
}

// The port box takes the chosen protocol's usual port only while it holds the previous
// protocol's usual port: a port the user typed stays.
TEST_F(TFormMainOutputTest, ProtocolIsStoredAndThePortFollowsOnlyAUsualPort) {
    StartWindow();
    Click(Window(), "CheckBoxFtpUse");
    auto* protocol = Child<QComboBox>(Window(), "ComboBoxFtpProtocol");
    ASSERT_EQ(protocol->count(), 4);
    EXPECT_EQ(protocol->itemText(0), u"FTP");
    EXPECT_EQ(protocol->itemText(1), u"FTPS (明示的 TLS)");
    EXPECT_EQ(protocol->itemText(2), u"FTPS (暗黙的 TLS)");
    EXPECT_EQ(protocol->itemText(3), u"SFTP");
    EXPECT_EQ(protocol->currentIndex(), 0);

    struct TStep {
        const char* Typed;  // typed into the port box first, unless null
        int Chosen;
        const char* Port;
    };
    const TStep steps[] = {{nullptr, 2, "990"}, {nullptr, 3, "22"},    {nullptr, 0, "21"},
                           {nullptr, 1, "21"},  {"2121", 2, "2121"},   {nullptr, 0, "2121"},
                           {"21", 3, "22"},     {nullptr, 1, "21"}};
    for (const TStep& step : steps) {
        if (step.Typed)
            SetText(Window(), "EditFtpPort", QString::fromLatin1(step.Typed));
        protocol->setCurrentIndex(step.Chosen);
        EXPECT_EQ(Text("EditFtpPort"), QString::fromLatin1(step.Port)) << step.Chosen;
    }
    const TFtpConfig stored = SaveAsAndRead(QStringLiteral("tls.PT"));
    EXPECT_EQ(stored.Protocol, TFtpProtocol::FtpsExplicit);
    EXPECT_EQ(stored.Port, 21);

    // Opening shows the stored protocol without touching the stored port.
    TFtpConfig ftp;
    ftp.Protocol = TFtpProtocol::FtpsImplicit;
    ftp.Port = 21;
    Window().OpenProjectFile(SavedProject(ftp));
    EXPECT_EQ(protocol->currentIndex(), 2);
    EXPECT_EQ(Text("EditFtpPort"), u"21");
}

TEST_F(TFormMainOutputTest, PasswordKeptOutOfTheFileWhenAsked) {
    StartWindow();
    Click(Window(), "CheckBoxFtpUse");
    SetText(Window(), "EditFtpPassword", "秘密pw");
    auto* notSaved = Child<QCheckBox>(Window(), "CheckBoxFtpPasswordNotSaved");
    EXPECT_EQ(notSaved->text(), u"パスワードをファイルに保存しない");
    EXPECT_FALSE(notSaved->isChecked());
    EXPECT_EQ(SaveAsAndRead(QStringLiteral("kept.PT")).Password, u"秘密pw");

    Click(Window(), "CheckBoxFtpPasswordNotSaved");
    const TFtpConfig stored = SaveAsAndRead(QStringLiteral("out.PT"));
    EXPECT_TRUE(stored.PasswordNotSaved);
    EXPECT_EQ(stored.Password, u"");
    QFile file(Scratch.File(QStringLiteral("out.PT")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("pw"));
    // The password typed stays in the window for this run.
    EXPECT_EQ(Text("EditFtpPassword"), u"秘密pw");
}
