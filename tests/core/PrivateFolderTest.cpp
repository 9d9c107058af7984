// The private temporary folder is checked right before each file is written into it: a tmp
// cleaner may remove it during a long session, and another user may then take the name.
#include "platform/PrivateFolder.h"

#include "EndedProcess.h"
#include "TestSupport.h"
#include "downloader/CredentialsFile.h"
#include "run/MencoderChain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brivantor;

namespace {

constexpr uid_t kNobody = 65534;

// What may stand at the folder's name when the program writes next.
enum class TTakenAs { Removed, Link, OpenMode, OtherOwner };

struct TWriter {
    const char* name;
    // Writes one file into `folder`; returns its path, empty when the write was refused.
    // `credentials` keeps a credentials file alive to be seen.
    std::function<QString(const QString& folder, TCredentialsFile& credentials)> write;
};

const TWriter kWriters[] = {
    {"credentials file",
     [](const QString& folder, TCredentialsFile& credentials) {
         QString error;
         return credentials.Write(folder, {QStringLiteral("someone"), QStringLiteral("pw")}, error)
                    ? credentials.path()
                    : QString();
     }},
    {"rename or Ogg list", [](const QString& folder, TCredentialsFile&) {
         const QString path = QDir(folder).filePath(QStringLiteral("dvdogg_x.txt"));
         QString error;
         return TMencoderChain::WriteListFile(path, QStringLiteral("a\nb\n"), error) ? path
                                                                                     : QString();
     }}};

class PrivateFolderTest : public ::testing::TestWithParam<std::tuple<TTakenAs, int>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        FFolder = FRoot.filePath(QStringLiteral("tmp/Brivantor/"));
        ASSERT_EQ(TPrivateFolder::EnsureOwn(FFolder), FFolder);
    }

    // Removes the folder as a cleaner would, then lets "another user" take the name.
    void TakeFolder(TTakenAs how) {
        const QString name = QDir::cleanPath(FFolder);
        ASSERT_TRUE(QDir(name).removeRecursively());
        const QByteArray path = QFile::encodeName(name);
        switch (how) {
        case TTakenAs::Removed:
            break;
        case TTakenAs::Link:
            QDir().mkpath(FRoot.filePath(QStringLiteral("theirs")));
            ASSERT_TRUE(QFile::link(FRoot.filePath(QStringLiteral("theirs")), name));
            break;
        case TTakenAs::OpenMode:
            ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
            ASSERT_EQ(::chmod(path.constData(), 0777), 0);
            break;
        case TTakenAs::OtherOwner:
            if (::geteuid() != 0)
                GTEST_SKIP() << "another owner needs root to be simulated";
            ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
            ASSERT_EQ(::chown(path.constData(), kNobody, kNobody), 0);
            break;
        }
    }

    QTemporaryDir FRoot;
    QString FFolder;
};

TEST_P(PrivateFolderTest, AWriteGoesOnlyIntoTheUsersOwnFolder) {
    const auto [how, writerIndex] = GetParam();
    const TWriter& writer = kWriters[writerIndex];
    TakeFolder(how);
    if (IsSkipped())
        return;
    TCredentialsFile credentials;
    const QString written = writer.write(FFolder, credentials);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(QDir::cleanPath(FFolder)).constData(), &info), 0);
    if (how == TTakenAs::Removed) {
        // Made again, private, and the file is in it.
        EXPECT_FALSE(written.isEmpty()) << writer.name;
        EXPECT_TRUE(QFile::exists(written)) << writer.name;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        return;
    }
    // Refused: nothing is written at the name nor behind a link, and what stands there is left
    // as it is.
    EXPECT_TRUE(written.isEmpty()) << writer.name << " wrote " << written.toStdString();
    EXPECT_TRUE(QDir(FFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << writer.name;
    EXPECT_TRUE(QDir(FRoot.filePath(QStringLiteral("theirs")))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    if (how == TTakenAs::Link)
        EXPECT_TRUE(S_ISLNK(info.st_mode));
    if (how == TTakenAs::OpenMode)
        EXPECT_EQ(info.st_mode & 0777, 0777u);
    if (how == TTakenAs::OtherOwner)
        EXPECT_EQ(info.st_uid, kNobody);
}

INSTANTIATE_TEST_SUITE_P(TakenFolders, PrivateFolderTest,
                         ::testing::Combine(::testing::Values(TTakenAs::Removed, TTakenAs::Link,
                                                              TTakenAs::OpenMode,
                                                              TTakenAs::OtherOwner),
                                            ::testing::Values(0, 1)));

// A file named after a process that has ended is an orphan; one of a live process, or of
// another name, is left alone.
TEST(PrivateFolder, OrphansOfEndedProcessesAreRemoved) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Brivantor/"));
    ASSERT_EQ(TPrivateFolder::EnsureOwn(folder), folder);
    const QString live =
        TPrivateFolder::ProcessFileName(QStringLiteral("credentials"), QStringLiteral(".conf"));
    ASSERT_TRUE(live.startsWith(QStringLiteral("credentials-%1-").arg(::getpid())));
    QString dead = live;
    dead.replace(QStringLiteral("-%1-").arg(::getpid()),
                 QStringLiteral("-%1-").arg(test::endedProcessId()));
    for (const QString& name :
         {live, dead, QStringLiteral("notes.conf"), QStringLiteral("credentials-1x-0.conf")})
        test::writeTextFile(folder + name, QStringLiteral("x"));
    EXPECT_EQ(TPrivateFolder::RemoveOrphans(folder), 1);
    EXPECT_FALSE(QFile::exists(folder + dead));
    EXPECT_TRUE(QFile::exists(folder + live));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("notes.conf")));
}

} // namespace
