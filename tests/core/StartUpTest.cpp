/*
 * Checks how TAppCore starts and closes against folders the tests build themselves, and how start
 * arguments are parsed. The StartUp fixture lays out a program folder of stub tools and temporary
 * roots. Each test builds a TAppCore from the recording prompt, the loaded branding and a setup,
 * calls Create, and then inspects the prompt's messages, the resolved tool paths, the folders made
 * and the main log. Later tests call DeleteTempFiles, ClearTempFolder and Close on a created core,
 * and the temporary-folder tests run several cores one after another against the same shared tmp
 * root.
 */
#include "EndedProcess.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/StartArguments.h"
#include "log/AppLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brivantor;

namespace {

// A program folder of our own with the given tools as tiny executables, and working folders in a
// temporary place, so start-up sees exactly what the test lays out.
class StartUp : public ::testing::Test {
protected:
    // An ASSERT failure here stops the test before its body runs, so no test goes on without a
    // valid root or without the branding file from the build's output folder.
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        FProgram = FRoot.filePath(QStringLiteral("program"));
        QDir().mkpath(FProgram);
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
    }

    // Each tool is a two-line shell script that exits 0. With executable set to false only the
    // read and write bits are set, so the path exists but start-up must reject it. Parent folders
    // such as FFmpeg/ are made first so that nested relative paths work.
    void addTool(const QString& relativePath, bool executable = true) {
        const QString path = FProgram + QLatin1Char('/') + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        test::writeTextFile(path, QStringLiteral("#!/bin/sh\nexit 0\n"));
        QFile::setPermissions(path, executable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner
                                               : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The order of this list has no effect; the order of the messages in later tests comes from
    // start-up's own check order.
    void addAllTools() {
        for (const char* tool : {"MEncoder/mencoder", "MEncoder/mplayer", "FFmpeg/ffmpeg", "Mp4Box",
                                 "youtube-dl/youtube-dl", "renametool", "dvdrenametool", "convert"})
            addTool(QString::fromLatin1(tool));
    }

    // Holds the program folder, the data, tmp and docs roots under the temporary root, and an
    // optional search path for tools that are not beside the program.
    TAppCore::TSetup setup(const QStringList& searchPath = {}) const {
        return {FProgram, test::temporaryRoots(FRoot.path()), searchPath};
    }

    // It is removed with all its contents when the fixture is destroyed, so each test starts from
    // an empty tree.
    QTemporaryDir FRoot;
    QString FProgram;
    TBranding FBranding;
    // Collects every message and caption that start-up shows, so tests can compare them as lists
    // instead of seeing dialogs.
    test::TRecordingPrompt FPrompt;
};

} // namespace

TEST_F(StartUp, AllToolsPresentStartsAndMakesTheFolders) {
    addAllTools();
    TAppCore core(FPrompt, FBranding, setup());
    EXPECT_TRUE(core.Create());
    EXPECT_TRUE(FPrompt.messages.isEmpty())
        << FPrompt.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(core.tools().FFFMpegPath, FProgram + QStringLiteral("/FFmpeg/ffmpeg"));
    // Only one mencoder is laid out, and the 64-bit encoder path is expected to resolve to that
    // same file.
    EXPECT_EQ(core.tools().FMEncoder64Path, core.tools().FMencoderPath);
    // Each folder is its root from temporaryRoots with Brivantor/ appended, trailing slash
    // included.
    EXPECT_EQ(core.folders().FAppDataFolder, FRoot.filePath(QStringLiteral("data/Brivantor/")));
    EXPECT_EQ(core.folders().FTempFolder, FRoot.filePath(QStringLiteral("tmp/Brivantor/")));
    EXPECT_EQ(core.folders().FMyDocFolder, FRoot.filePath(QStringLiteral("docs/Brivantor/")));
    // Create must leave every one of these as a real directory, the script folder included.
    for (const QString& folder :
         {core.folders().FAppDataFolder, core.folders().FLogFolder, core.folders().FTempFolder,
          core.folders().FMyDocFolder, core.folders().scriptFolder()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}

TEST_F(StartUp, MissingToolsAreFatalInCheckOrder) {
    addAllTools();
    QFile::remove(FProgram + QStringLiteral("/FFmpeg/ffmpeg"));
    QFile::remove(FProgram + QStringLiteral("/Mp4Box"));
    QFile::remove(FProgram + QStringLiteral("/convert"));
    TAppCore core(FPrompt, FBranding, setup());
    // Create fails and marks the core as terminating, yet every missing tool gets its own message
    // instead of only the first.
    EXPECT_FALSE(core.Create());
    EXPECT_TRUE(core.terminating());
    EXPECT_EQ(FPrompt.messages, (QStringList{QStringLiteral("Cannot find FFMpeg.exe!"),
                                             QStringLiteral("Cannot find Mp4Box.exe!"),
                                             QStringLiteral("Cannot find convert.exe!")}));
    // Only the first caption is compared here.
    EXPECT_EQ(FPrompt.captions.value(0), QStringLiteral("Fatal Error"));
    // The remaining steps still ran.
    EXPECT_TRUE(QFileInfo(core.folders().FMyDocFolder).isDir());
}

TEST_F(StartUp, EveryToolMissingGivesEveryMessage) {
    TAppCore core(FPrompt, FBranding, setup());
    EXPECT_FALSE(core.Create());
    // With no tools laid out, all eight checks fail and report in this fixed order. Each message
    // keeps the .exe suffix even though the stubs have none.
    EXPECT_EQ(FPrompt.messages, (QStringList{QStringLiteral("Cannot find Mencoder.exe!"),
                                             QStringLiteral("Cannot find Mplayer.exe!"),
                                             QStringLiteral("Cannot find FFMpeg.exe!"),
                                             QStringLiteral("Cannot find Mp4Box.exe!"),
                                             QStringLiteral("Cannot find youtube-dl.exe!"),
                                             QStringLiteral("Cannot find renametool.exe!"),
                                             QStringLiteral("Cannot find dvdrenametool.exe!"),
                                             QStringLiteral("Cannot find convert.exe!")}));
}

TEST_F(StartUp, FolderOrNonExecutableDoesNotCountAsATool) {
    addAllTools();
    // renametool becomes a directory of that name and dvdrenametool loses its execute bit, so both
    // paths exist but neither counts as a tool.
    QFile::remove(FProgram + QStringLiteral("/renametool"));
    QDir().mkpath(FProgram + QStringLiteral("/renametool"));
    addTool(QStringLiteral("dvdrenametool"), false);
    TAppCore core(FPrompt, FBranding, setup());
    EXPECT_FALSE(core.Create());
    EXPECT_EQ(FPrompt.messages, (QStringList{QStringLiteral("Cannot find renametool.exe!"),
                                             QStringLiteral("Cannot find dvdrenametool.exe!")}));
    // checkedTools carries a reason for each tool, and the joined text must name both kinds of
    // rejection.
    QStringList reasons;
    for (const TToolLocation& tool : core.tools().checkedTools())
        reasons << tool.reason;
    EXPECT_TRUE(reasons.join(QLatin1Char('|')).contains(QStringLiteral("is a folder")));
    EXPECT_TRUE(reasons.join(QLatin1Char('|')).contains(QStringLiteral("is not executable")));
}

TEST_F(StartUp, SearchPathAndStandIns) {
    // Tools on the search path are used when they are not beside the program; our muxer and the
    // youtube-dl wrapper stand in for the tools Debian lacks.
    const QString bin = FRoot.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    for (const char* tool : {"mencoder", "mplayer", "ffmpeg", "yt-dlp", "convert"}) {
        const QString path = bin + QLatin1Char('/') + QString::fromLatin1(tool);
        test::writeTextFile(path, QStringLiteral("#!/bin/sh\n"));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    for (const char* tool : {"renametool", "dvdrenametool", "brivantor-mp4mux", "brivantor-ytdl"})
        addTool(QString::fromLatin1(tool));
    TAppCore core(FPrompt, FBranding, setup({bin}));
    EXPECT_TRUE(core.Create()) << FPrompt.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(core.tools().FFFMpegPath, bin + QStringLiteral("/ffmpeg"));
    // Mp4Box is not found anywhere, so the muxer beside the program takes its path.
    EXPECT_EQ(core.tools().FMp4BoxPath, FProgram + QStringLiteral("/brivantor-mp4mux"));
    EXPECT_EQ(core.tools().FYoutubedlPath, FProgram + QStringLiteral("/brivantor-ytdl"));

    // Without yt-dlp the wrapper cannot stand in.
    QFile::remove(bin + QStringLiteral("/yt-dlp"));
    // A fresh prompt keeps the first core's messages out of this comparison.
    test::TRecordingPrompt prompt;
    TAppCore withoutYtdlp(prompt, FBranding, setup({bin}));
    EXPECT_FALSE(withoutYtdlp.Create());
    // Only the youtube-dl check fails, and the message still names youtube-dl rather than yt-dlp.
    EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("Cannot find youtube-dl.exe!")});
}

TEST_F(StartUp, ClearTempFolderDeletesEncoderLeftoversOnly) {
    addAllTools();
    TAppCore core(FPrompt, FBranding, setup());
    core.Create();
    const QString data = core.folders().FAppDataFolder;
    // Files go by their last suffix, ignoring case, so .MBTREE, .log, .temp and .TMP are removed.
    // pass.log.bak ends in .bak and stays.
    const QStringList leftovers{QStringLiteral("x.MBTREE"), QStringLiteral("pass.log"),
                                QStringLiteral("a.temp"), QStringLiteral("b.TMP")};
    const QStringList kept{QStringLiteral("x.txt"), QStringLiteral("Settings.ini"),
                           QStringLiteral("pass.log.bak")};
    for (const QString& name : leftovers + kept)
        test::writeTextFile(data + name, QStringLiteral("x"));
    // A directory whose name ends in .log is not a file and must survive.
    QDir().mkpath(data + QStringLiteral("folder.log"));
    core.ClearTempFolder();
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(data + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(data + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("folder.log")).isDir());
}

TEST_F(StartUp, DeleteTempFilesLogsEachOutcome) {
    addAllTools();
    TAppCore core(FPrompt, FBranding, setup());
    core.Create();
    const QString temp = core.folders().FTempFolder;
    const QString file = test::writeTextFile(temp + QStringLiteral("a.h264"), QStringLiteral("x"));
    const QString emptyFolder = temp + QStringLiteral("work");
    QDir().mkpath(emptyFolder);
    const QString fullFolder = temp + QStringLiteral("full");
    QDir().mkpath(fullFolder);
    test::writeTextFile(fullFolder + QStringLiteral("/keep.txt"), QStringLiteral("x"));
    test::writeTextFile(temp + QStringLiteral("thumb.jpg"), QStringLiteral("x"));
    // The five entries cover five outcomes: a file, an empty folder, a missing file, a missing
    // folder and a folder that still holds a file. The log lines are expected in this same order,
    // one for each entry.
    core.FTempFilesToDelete = {file, emptyFolder, temp + QStringLiteral("gone.aac"),
                               temp + QStringLiteral("gonedir"), fullFolder};
    // TAppLog is one shared instance that earlier tests also write to, so only the lines added
    // after this count are checked.
    const qsizetype before = TAppLog::instance().page(TLogPage::MainLog).size();
    core.DeleteTempFiles();
    const QStringList lines = TAppLog::instance().page(TLogPage::MainLog).mid(before);
    ASSERT_EQ(lines.size(), 5);
    // Each log line starts with a bracketed prefix, so only the end of the line is compared.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("] Deleted temp file ") + file));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("] Deleted temp directory ") + emptyFolder));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("] Unable to find temp file ") + temp +
                                  QStringLiteral("gone.aac")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("] Unable to find temp directory ") + temp +
                                  QStringLiteral("gonedir")));
    // A folder that still holds files is never emptied for us; the failure is said.
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("] Cannot delete temp directory ") + fullFolder));
    EXPECT_TRUE(QFile::exists(fullFolder + QStringLiteral("/keep.txt")));
    // thumb.jpg was never in the list, yet it is expected to be gone after DeleteTempFiles.
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("thumb.jpg")));
    EXPECT_EQ(core.FTempFilesToDelete.size(), 5); // the list itself is emptied by the caller
}

TEST_F(StartUp, CloseCleansTheTempFolderAndWritesEncoderLogs) {
    addAllTools();
    TAppCore core(FPrompt, FBranding, setup());
    core.Create();
    // dvdogg.txt in the temp folder and x264_2pass.log in the data folder must both be gone after
    // Close.
    test::writeTextFile(core.folders().FTempFolder + QStringLiteral("dvdogg.txt"),
                        QStringLiteral("x"));
    test::writeTextFile(core.folders().FAppDataFolder + QStringLiteral("x264_2pass.log"),
                        QStringLiteral("x"));
    const QString tempEntry = test::writeTextFile(
        core.folders().FTempFolder + QStringLiteral("a.h264"), QStringLiteral("x"));
    const QString leftover = test::writeTextFile(
        core.folders().FAppDataFolder + QStringLiteral("x.mbtree"), QStringLiteral("x"));
    core.FTempFilesToDelete = {tempEntry};
    bool savedInOrder = false;
    // The callback runs inside Close. It records whether, at that moment, the listed temp entry is
    // already gone and the .mbtree leftover is still there.
    core.Close([&] { savedInOrder = !QFile::exists(tempEntry) && QFile::exists(leftover); });
    EXPECT_TRUE(savedInOrder) << "the window state is saved after the temporary files go and "
                                 "before the encoders' leftovers are cleared";
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_FALSE(QFile::exists(core.folders().FAppDataFolder + QStringLiteral("x264_2pass.log")));
    // What stays in the temporary folder is the encoder logs, and nothing goes straight into
    // the shared temporary folder above it.
    QStringList logs;
    // Close leaves Encoder1.txt to Encoder16.txt. The list is sorted because name order puts
    // Encoder10 before Encoder2, and QStringList::sort orders them the same way.
    for (int n = 1; n <= 16; ++n)
        logs << QStringLiteral("Encoder%1.txt").arg(n);
    logs.sort();
    EXPECT_EQ(QDir(core.folders().FTempFolder).entryList(QDir::Files, QDir::Name), logs);
    // Each log holds a leading space, its label and number, and a newline.
    EXPECT_EQ(test::readTextFile(core.folders().FTempFolder + QStringLiteral("Encoder16.txt")),
              QStringLiteral(" Encoder 16 log\n"));
    // The listing asks for files only, so the Brivantor directory inside tmp does not count.
    EXPECT_EQ(QDir(FRoot.filePath(QStringLiteral("tmp"))).entryList(QDir::Files), QStringList());
}

// Anyone can create names in the shared temporary folder before the program does.
TEST_F(StartUp, TheTempFolderIsTheUsersOwn) {
    addAllTools();
    const QString shared = FRoot.filePath(QStringLiteral("tmp"));
    const QString elsewhere = FRoot.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(shared);
    QDir().mkpath(elsewhere);
    // The fallback name is Brivantor- followed by the effective user id, with a trailing slash.
    const QString own =
        shared + QStringLiteral("/Brivantor-") + QString::number(::geteuid()) + QLatin1Char('/');
    // Qt reports the owner's bits as User bits too when the current user owns the folder. So this
    // equality means the owner has everything and group and others have nothing.
    const auto privateMode = [](const QString& folder) {
        return QFileInfo(folder).permissions() ==
               (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    {
        // The scope destroys this core before the permissions are widened for the next run.
        TAppCore core(FPrompt, FBranding, setup());
        EXPECT_TRUE(core.Create());
        EXPECT_EQ(core.folders().FTempFolder, shared + QStringLiteral("/Brivantor/"));
        EXPECT_TRUE(privateMode(core.folders().FTempFolder));
    }
    // A folder of ours that others may enter is narrowed.
    QFile::setPermissions(shared + QStringLiteral("/Brivantor"), QFileDevice::Permissions(0x7777));
    {
        TAppCore core(FPrompt, FBranding, setup());
        EXPECT_TRUE(core.Create());
        EXPECT_EQ(core.folders().FTempFolder, shared + QStringLiteral("/Brivantor/"));
        EXPECT_TRUE(privateMode(core.folders().FTempFolder));
    }
    // A link planted under the name is not followed: the program takes a folder of its own.
    QDir(shared + QStringLiteral("/Brivantor")).removeRecursively();
    // If the link were followed, Close would write its logs into elsewhere, which the check after
    // Close rules out.
    ASSERT_TRUE(QFile::link(elsewhere, shared + QStringLiteral("/Brivantor")));
    TAppCore core(FPrompt, FBranding, setup());
    EXPECT_TRUE(core.Create());
    EXPECT_EQ(core.folders().FTempFolder, own);
    EXPECT_TRUE(privateMode(own));
    // Close writes the encoder logs into the folder in use, which here is the per-user fallback.
    core.Close();
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_TRUE(QFile::exists(own + QStringLiteral("Encoder1.txt")));
    EXPECT_TRUE(FPrompt.messages.isEmpty())
        << FPrompt.messages.join(QLatin1Char('|')).toStdString();
}

// Another user who holds both names does not keep the program from starting: it takes a folder
// of a name no one could guess beforehand.
TEST_F(StartUp, BothTempNamesTakenByAnotherUserStillStarts) {
    // Only root can hand a folder to another owner, so other users skip this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "another owner needs root to be simulated";
    addAllTools();
    const QString shared = FRoot.filePath(QStringLiteral("tmp"));
    const QString own = shared + QStringLiteral("/Brivantor-") + QString::number(::geteuid());
    for (const QString& taken : {shared + QStringLiteral("/Brivantor"), own}) {
        ASSERT_TRUE(QDir().mkpath(taken));
        // Both the plain name and the per-user fallback are handed to another user id, which
        // leaves neither name usable.
        ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
    }
    TAppCore core(FPrompt, FBranding, setup());
    EXPECT_TRUE(core.Create());
    const QString folder = core.folders().FTempFolder;
    // The folder chosen adds a dash and a suffix to the per-user name. Only the prefix and the
    // trailing slash are checked, because the suffix is not fixed.
    EXPECT_TRUE(folder.startsWith(own + QLatin1Char('-'))) << folder.toStdString();
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    struct stat info {};
    // lstat does not follow links, so these checks apply to the entry itself: a real directory,
    // owned by the effective user, with mode 0700.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(FPrompt.messages.isEmpty())
        << FPrompt.messages.join(QLatin1Char('|')).toStdString();
    core.Close();
}

// A program killed outright leaves its credentials file; the next start removes it, but not the
// file of a program still running.
TEST_F(StartUp, CredentialsFilesOfEndedProcessesGoAtStart) {
    addAllTools();
    // The plain shared name is made before start, so the core uses it and finds both files there.
    const QString folder = FRoot.filePath(QStringLiteral("tmp/Brivantor/"));
    QDir().mkpath(folder);
    const QString uuid = QStringLiteral("0d4c1c9e-3a9f-4d3e-9a43-5f1e2b7c8d90");
    // The two file names differ only in the process id; the uuid part is the same in both.
    const QString orphan =
        folder + QStringLiteral("credentials-%1-%2.conf").arg(test::endedProcessId()).arg(uuid);
    const QString running =
        folder + QStringLiteral("credentials-%1-%2.conf").arg(::getpid()).arg(uuid);
    test::writeTextFile(orphan, QStringLiteral("--password 'pw'\n"));
    test::writeTextFile(running, QStringLiteral("--password 'pw'\n"));
    TAppCore core(FPrompt, FBranding, setup());
    EXPECT_TRUE(core.Create());
    // The file of the ended process is removed, while the one named after this test's own process
    // stays.
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_TRUE(QFile::exists(running));
}

TEST(StartArguments, ListFileAndRunAsap) {
    QTemporaryDir folder;
    const QString list =
        test::writeTextFile(folder.filePath(QStringLiteral("LIST.TXT")), QString());
    const QString video =
        test::writeTextFile(folder.filePath(QStringLiteral("clip.mkv")), QString());
    // A list file must exist and end in .txt, matched without regard to case. The second argument
    // turns runAsap on whatever its case.
    TStartArguments upper = TStartArguments::parse({list, QStringLiteral("RunAsap")});
    EXPECT_EQ(upper.listFile, list);
    EXPECT_TRUE(upper.runAsap);
    // An existing file with another suffix gives no list file, and neither does a .txt file that
    // does not exist.
    EXPECT_TRUE(TStartArguments::parse({video}).listFile.isEmpty());
    EXPECT_TRUE(
        TStartArguments::parse({folder.filePath(QStringLiteral("none.txt"))}).listFile.isEmpty());
    EXPECT_FALSE(TStartArguments::parse({list, QStringLiteral("later")}).runAsap);
    // runAsap is still read when the first argument is not a usable list.
    const TStartArguments noList =
        TStartArguments::parse({QStringLiteral("x"), QStringLiteral("runasap")});
    EXPECT_TRUE(noList.listFile.isEmpty());
    EXPECT_TRUE(noList.runAsap);
    // An empty argument list sets neither field.
    EXPECT_FALSE(TStartArguments::parse({}).runAsap);
}
