#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include "TError.h"
#include "TInputEdit.h"
#include "TMemIniFile.h"
#include "TProcessIdentity.h"
#include "TProject.h"
#include "TRecoveryStore.h"
#include "TTestSupport.h"

using testsupport::EndedProcess;
using testsupport::ErrorOf;
using testsupport::ReadFile;
using testsupport::TScopedEnv;
using testsupport::TScratchDir;
using testsupport::WriteFile;

namespace {

// The permission bits of a file or folder.
int ModeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return int(info.st_mode & 07777);
}

std::unique_ptr<TProject> MakeProject(const QString& templateName, const QString& password) {
    auto project = std::make_unique<TProject>();
    auto edit = std::make_unique<TInputEdit>();
    edit->SetName(QStringLiteral("title"));
    edit->SetCaption(QStringLiteral("題名"));
    project->InputItems.Add(std::move(edit));
    project->HtmlTemplates.Add(std::make_unique<THtmlTemplate>(
        templateName, 1, QStringLiteral("<h1><#p name=title></h1>\r\n本文")));
    project->FtpConfig.Host = QStringLiteral("ftp.example.jp");
    project->FtpConfig.Password = password;
    return project;
}

// A copy file in the store's folder, named as a program of that identity names its copies.
QString CopyFileOf(const TRecoveryStore& store, const TProcessIdentity& owner) {
    return QDir(store.Folder()).filePath(owner.ToString() + QStringLiteral("-1.recovery"));
}

class TRecoveryStoreTest : public ::testing::Test {
protected:
    TScratchDir Scratch;
    TRecoveryStore Store{Scratch.File(QStringLiteral("data/RavuVededuze/Recovery"))};
};

TEST_F(TRecoveryStoreTest, CopyHoldsTheBytesASaveWritesWithThePathAndTheTime) {
    // A named project's copy merges into its file as the save does: the section the program
    // does not use survives in both.
    const QString named = Scratch.File(QStringLiteral("名前つき.PT"));
    WriteFile(named, "[Other]\r\nKept=1\r\n\r\n[HtmlTemplate]\r\nCount=5\r\n\r\n");
    struct TCase {
        QString ProjectPath;
        QString Password;
    };
    const TCase cases[] = {{named, QString()}, {QString(), QStringLiteral("秘密")}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ProjectPath.toStdString());
        const auto project = MakeProject(QStringLiteral("ページ"), c.Password);
        const QString file = Store.NewCopyFile();
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        Store.Write(file, *project, c.ProjectPath);
        const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

        const QString saved = Scratch.File(QStringLiteral("saved.PT"));
        QFile::remove(saved);
        if (!c.ProjectPath.isEmpty())
            QFile::copy(c.ProjectPath, saved);
        project->SaveToFile(saved);

        const std::vector<TRecoveryStore::TCopy> copies = Store.List();
        ASSERT_EQ(copies.size(), 1u);
        const TRecoveryStore::TCopy& copy = copies[0];
        EXPECT_EQ(copy.File, file);
        EXPECT_FALSE(copy.Damaged);
        EXPECT_EQ(copy.ProjectPath, c.ProjectPath);
        EXPECT_GE(copy.Time, before);
        EXPECT_LE(copy.Time, after);
        EXPECT_EQ(copy.ProjectBytes, ReadFile(saved));
        EXPECT_EQ(copy.Owner, TProcessIdentity::Current());
        EXPECT_TRUE(copy.OwnerRunning());
        // Projects may hold a password: the copy and its folder are the owner's alone.
        EXPECT_EQ(ModeOf(file), 0600);
        EXPECT_EQ(ModeOf(Store.Folder()), 0700);

        const std::unique_ptr<TProject> restored = TRecoveryStore::Restore(copy);
        EXPECT_EQ(restored->SaveToBytes(QString()), project->SaveToBytes(QString()));
        EXPECT_EQ(restored->FtpConfig.Password, c.Password);

        TRecoveryStore::Discard(file);
        EXPECT_TRUE(Store.List().empty());
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_F(TRecoveryStoreTest, EachWindowKeepsACopyOfItsOwnNewestFirst) {
    const QString first = Store.NewCopyFile();
    const QString second = Store.NewCopyFile();
    ASSERT_NE(first, second);
    Store.Write(first, *MakeProject(QStringLiteral("一つ目"), QString()), QStringLiteral("/a.PT"));
    Store.Write(second, *MakeProject(QStringLiteral("二つ目"), QString()), QStringLiteral("/b.PT"));
    // A copy written again replaces the window's own and comes first as the newest.
    Store.Write(first, *MakeProject(QStringLiteral("一つ目の続き"), QString()),
                QStringLiteral("/a.PT"));

    const std::vector<TRecoveryStore::TCopy> copies = Store.List();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].File, first);
    EXPECT_EQ(copies[1].File, second);
    EXPECT_EQ(TRecoveryStore::Restore(copies[0])->GetHtmlTemplate(0)->Name,
              QStringLiteral("一つ目の続き"));
    EXPECT_EQ(TRecoveryStore::Restore(copies[1])->GetHtmlTemplate(0)->Name,
              QStringLiteral("二つ目"));
}

TEST_F(TRecoveryStoreTest, CopiesOfProgramsThatEndedAreNotTheirsAnyMore) {
    const TProcessIdentity ended = EndedProcess();
    TProcessIdentity restarted = TProcessIdentity::Current();
    ++restarted.StartTicks;  // this id, but a process that started at another moment
    struct TCase {
        const char* Name;
        std::optional<TProcessIdentity> Owner;
        bool Running;
    };
    const TCase cases[] = {
        {"this program", TProcessIdentity::Current(), true},
        {"an ended program", ended, false},
        {"an earlier program with a reused id", restarted, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = CopyFileOf(Store, *c.Owner);
        Store.Write(file, *MakeProject(QStringLiteral("ページ"), QString()), QString());
        const std::vector<TRecoveryStore::TCopy> copies = Store.List();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].Owner, c.Owner);
        EXPECT_EQ(copies[0].OwnerRunning(), c.Running);
        TRecoveryStore::Discard(file);
    }
}

TEST_F(TRecoveryStoreTest, DamagedCopiesAreListedLastAndCanOnlyBeDiscarded) {
    const QString good = Store.NewCopyFile();
    Store.Write(good, *MakeProject(QStringLiteral("ページ"), QString()), QString());
    const QByteArray whole = ReadFile(good);
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    const TCase cases[] = {
        {"empty", QByteArray()},
        {"no header", "[InputItem]\r\nCount=0\r\n"},
        {"cut short", whole.left(whole.size() - 3)},
        {"longer than it says", whole + "x"},
        {"another magic", QByteArray(whole).replace("copy 1", "copy 9")},
        {"time that is none", QByteArray(whole).replace("Time=2", "Time=X")},
        {"path that is not Base64", QByteArray(whole).replace("Path=", "Path=*")},
        {"binary", QByteArray("\0\xFF\n\n\x01", 5)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString damaged = CopyFileOf(Store, EndedProcess());
        WriteFile(damaged, c.Bytes);
        const std::vector<TRecoveryStore::TCopy> copies = Store.List();
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[0].File, good);
        EXPECT_FALSE(copies[0].Damaged);
        EXPECT_EQ(copies[1].File, damaged);
        EXPECT_TRUE(copies[1].Damaged);
        EXPECT_FALSE(copies[1].OwnerRunning());
        EXPECT_FALSE(ErrorOf([&] { TRecoveryStore::Restore(copies[1]); }).isEmpty());
        TRecoveryStore::Discard(damaged);
        EXPECT_EQ(Store.List().size(), 1u);
    }
}

TEST_F(TRecoveryStoreTest, OnlyCopiesAreListed) {
    EXPECT_TRUE(Store.List().empty());  // no folder yet
    Store.Write(Store.NewCopyFile(), *MakeProject(QStringLiteral("ページ"), QString()), QString());
    // What an interrupted atomic write leaves, and files of other kinds, are no copies.
    WriteFile(Store.NewCopyFile() + QStringLiteral(".part1f"), "half");
    WriteFile(QDir(Store.Folder()).filePath(QStringLiteral("notes.txt")), "text");
    ASSERT_TRUE(QDir().mkpath(QDir(Store.Folder()).filePath(QStringLiteral("d.recovery"))));
    const std::vector<TRecoveryStore::TCopy> copies = Store.List();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_FALSE(copies[0].Damaged);
    // A copy with no owner in its name belongs to no running program.
    WriteFile(QDir(Store.Folder()).filePath(QStringLiteral("copied.recovery")),
              ReadFile(copies[0].File));
    const QString foreign = QDir(Store.Folder()).filePath(QStringLiteral("copied.recovery"));
    for (const TRecoveryStore::TCopy& copy : Store.List()) {
        SCOPED_TRACE(copy.File.toStdString());
        EXPECT_FALSE(copy.Damaged);
        EXPECT_EQ(copy.OwnerRunning(), copy.File != foreign);
    }
}

TEST(TRecoveryStoreFolderTest, LivesInTheUsersDataFolder) {
    const TScratchDir data;
    const TScopedEnv env("XDG_DATA_HOME", data.Path());
    EXPECT_EQ(TRecoveryStore::DefaultFolder(), data.File(QStringLiteral("RavuVededuze/Recovery/")));
    EXPECT_TRUE(TRecoveryStore().NewCopyFile().startsWith(data.Path()));
}

TEST(TRecoveryStoreFolderTest, AFolderThatCannotBeMadeIsAnError) {
    const TScratchDir scratch;
    WriteFile(scratch.File(QStringLiteral("file")), "not a folder");
    const TRecoveryStore store(scratch.File(QStringLiteral("file/Recovery")));
    const QString message = ErrorOf([&] {
        store.Write(store.NewCopyFile(), *MakeProject(QStringLiteral("p"), QString()), QString());
    });
    EXPECT_TRUE(message.contains(scratch.File(QStringLiteral("file/Recovery"))));
}

}  // namespace
