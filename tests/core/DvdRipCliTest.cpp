// "brivantor-cli dvd-commands" and "dvd-rip": rip jobs given on the command line, one --disc
// each, built from the test disc as "Add to DVD jobs list" builds them, printed or run.
#include "CliRun.h"
#include "DvdFixture.h"
#include "MediaServer.h"
#include "TestSupport.h"
#include "platform/ArgumentLine.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Each test gets its own temporary home holding a settings file and a copy of the test disc. The
// CLI is started with this folder's path, and outputs land in its Out folder.
class DvdRipCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        QDir().mkpath(home.filePath(QStringLiteral("data/Brivantor")));
        // The settings point Out at home/Out and fix the other listed options at 0.
        writeTextFile(
            home.filePath(QStringLiteral("data/Brivantor/Settings.ini")),
            QStringLiteral("[Options]\nOut=%1\nVSize=0\nUpdate=0\nplaysound=0\n").arg(out()));
        // The returned path of the copied disc is what every job passes as --disc.
        disc = copyDvdFolder(home.filePath(QStringLiteral("Mé Film")));
    }

    TCliResult cli(const QString& command, const QStringList& arguments) {
        // Runs the CLI to its end with a 180000 ms (three-minute) limit.
        return runCli(QStringList{command} + arguments, home.path(), {}, {}, 180000);
    }

    // The Out folder itself when name is empty, otherwise a file inside it.
    QString out(const QString& name = QString()) const {
        return home.filePath(QStringLiteral("Out")) + (name.isEmpty() ? QString() : "/" + name);
    }

    QTemporaryDir home;
    QString disc;
};

// Splits a printed command line back into arguments. A line that cannot be split gives an empty
// list.
QStringList argumentsOf(const QString& line) {
    return TArgumentLine::split(line).value_or(QStringList());
}

TEST_F(DvdRipCliTest, CommandsPrintsEveryJobsStepsWithItsOwnChoices) {
    // Two jobs, each opened by its own --disc. The second job gets none of the first's chapters,
    // track or output name. "--end-chapter=2" exercises the key=value spelling.
    const TCliResult result = cli(QStringLiteral("dvd-commands"),
                                  {"--disc", disc, "--title", "1", "--audio-track", "2",
                                   "--start-chapter", "2", "--end-chapter=2", "--output", "Mé rip",
                                   "--disc", disc, "--title", "3", "--disable-subtitle"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << result.out.toStdString();
    const QStringList first = argumentsOf(lines.at(0));
    EXPECT_TRUE(first.at(0).endsWith(QStringLiteral("mencoder")));
    // Chapters 2 to 2 appear right after the program as "-chapter 2 -endpos 1", followed by -mc.
    EXPECT_EQ(first.mid(1, 5), (QStringList{"-chapter", "2", "-endpos", "1", "-mc"}));
    // Audio track 2 is counted from 1 and picks title 1's second stream, id 129.
    EXPECT_TRUE(first.contains(QStringLiteral("129")));
    // With no subtitle option the first subtitle stream, id 0, follows -sid.
    EXPECT_EQ(first.at(first.indexOf(QStringLiteral("-sid")) + 1), QStringLiteral("0"));
    // --output "Mé rip" becomes Out/Mé rip.avi, followed by the title URL and the disc as
    // -dvd-device.
    EXPECT_EQ(first.mid(first.size() - 4),
              (QStringList{out(QStringLiteral("Mé rip.avi")), "dvd://1", "-dvd-device", disc}));
    const QStringList second = argumentsOf(lines.at(1));
    // Title 3 has no audio stream and the job names no audio option, yet -nosound is expected.
    // --disable-subtitle gives -nosub.
    EXPECT_TRUE(second.contains(QStringLiteral("-nosound")));
    EXPECT_TRUE(second.contains(QStringLiteral("-nosub")));
    EXPECT_FALSE(second.contains(QStringLiteral("-chapter")));
    // Without --output the name is the disc folder's name plus _title3_chapters1-1, since title 3
    // has a single chapter.
    EXPECT_EQ(second.mid(second.size() - 4),
              (QStringList{out(QStringLiteral("Mé Film_title3_chapters1-1.avi")), "dvd://3",
                           "-dvd-device", disc}));
}

TEST_F(DvdRipCliTest, UsageErrorsExitWithTwo) {
    // The cases are: no arguments, --title before any --disc, title 0, a non-numeric title, a
    // title twice in one job, a track together with its disable switch, --yes with --no, and a
    // stray word.
    const QList<QStringList> cases{
        {},
        {"--title", "1", "--disc", disc},
        {"--disc", disc, "--title", "0"},
        {"--disc", disc, "--title", "x"},
        {"--disc", disc, "--title", "1", "--title", "2"},
        {"--disc", disc, "--audio-track", "1", "--disable-audio"},
        {"--disc", disc, "--subtitle-track", "1", "--disable-subtitle"},
        {"--disc", disc, "--yes", "--no"},
        {"--disc", disc, "extra"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TCliResult result = cli(QStringLiteral("dvd-commands"), arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        // Stdout stays empty, so one usage error prints no job at all. This differs from the
        // refusals below, which skip only the bad job.
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(QStringLiteral("usage: brivantor-cli dvd-commands")))
            << result.err.toStdString();
    }
}

// A job that cannot be added is said on stderr and the others go on; the exit code says 1.
TEST_F(DvdRipCliTest, JobsThatCannotBeAddedAreSaidAndTheRestPrinted) {
    struct TCase {
        QStringList job;
        const char* said;
    };
    // Each job parses but cannot be built. Title 4 and audio track 3 lie beyond the disc, the
    // chapters run backwards, the output leaves Out, or the disc folder is missing.
    const QList<TCase> cases{
        {{"--disc", disc, "--title", "4"}, "Title 4 is not on"},
        {{"--disc", disc, "--audio-track", "3"}, "Audio track 3 is not on"},
        {{"--disc", disc, "--start-chapter", "3", "--end-chapter", "2"},
         "The end chapter cannot come before the start chapter."},
        {{"--disc", disc, "--output", "../elsewhere"}, "names a folder"},
        {{"--disc", home.filePath(QStringLiteral("No Disc"))},
         "Selected DVD folder doesn't exist."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.said);
        // Every bad job is followed by a good job on title 2, which must still be printed as the
        // only line.
        const TCliResult result = cli(QStringLiteral("dvd-commands"),
                                      c.job + QStringList{"--disc", disc, "--title", "2"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QLatin1String(c.said))) << result.err.toStdString();
        const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << result.out.toStdString();
        EXPECT_TRUE(lines.at(0).contains(QStringLiteral(" dvd://2 ")));
    }
}

TEST_F(DvdRipCliTest, RipRunsTheJobsAndExitsAsConvertDoes) {
    // Titles 3 and 2 are actually ripped, each to its own name.
    const TCliResult result =
        cli(QStringLiteral("dvd-rip"), {"--disc", disc, "--title", "3", "--output", "short",
                                        "--disc", disc, "--title", "2", "--output", "french"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    // QFileInfo reports size 0 for a missing file, so this also checks that the file exists.
    EXPECT_GT(QFileInfo(out(QStringLiteral("short.avi"))).size(), 0);
    EXPECT_GT(QFileInfo(out(QStringLiteral("french.avi"))).size(), 0);
    EXPECT_TRUE(result.out.contains(QStringLiteral("Starting to rip DVDs.")));
    EXPECT_TRUE(result.out.contains(QStringLiteral(" finished ripping DVD.")));

    // A job whose disc is missing is not taken: the other still runs, and the exit code says 1.
    const TCliResult partly =
        cli(QStringLiteral("dvd-rip"), {"--disc", home.filePath(QStringLiteral("Gone")), "--disc",
                                        disc, "--title", "3", "--output", "again"});
    // The first job names a missing folder and no title. The job after it must still produce
    // again.avi.
    EXPECT_EQ(partly.exitCode, 1);
    EXPECT_GT(QFileInfo(out(QStringLiteral("again.avi"))).size(), 0);
}

// Ctrl+C while MEncoder rips an Ogg job: the program exits with 130, no MEncoder is left and the
// job's list file for the renaming tool is gone. The MEncoder found first on PATH waits on a page
// the tests' server never answers, so the signal always finds it running.
TEST_F(DvdRipCliTest, CtrlCStopsTheRipAndLeavesNoListFile) {
    // The server gives a URL that never answers, so the encoder step blocks until it is killed.
    TMediaServer server;
    ASSERT_TRUE(server.running());
    QDir().mkpath(home.filePath(QStringLiteral("bin")));
    const QString standIn = writeTextFile(
        home.filePath(QStringLiteral("bin/mencoder")),
        QStringLiteral("#!/bin/sh\nexec python3 -c 'import sys, urllib.request; "
                       "urllib.request.urlopen(sys.argv[1])' '%1' mencoder-stand-in \"$@\"\n")
            .arg(server.url(QStringLiteral("hang/mencoder"))));
    // Owner read and execute are enough for the CLI to run the script.
    QFile::setPermissions(standIn, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QProcessEnvironment paths;
    // The script's folder goes first on PATH, for this CLI run only, so this mencoder is found
    // before any installed one.
    paths.insert(QStringLiteral("PATH"), home.filePath(QStringLiteral("bin")) + QLatin1Char(':') +
                                             qEnvironmentVariable("PATH"));
    // Ogg Vorbis audio: the job renames its re-encoded file through a list file.
    writeTextFile(home.filePath(QStringLiteral("data/Brivantor/Settings.ini")),
                  QStringLiteral("[Options]\nOut=%1\nVSize=0\nUpdate=0\nplaysound=0\nAEncoder=3\n")
                      .arg(out()));
    // Where the job's dvdogg_ list file is expected while the encoder runs.
    const QDir temp(home.filePath(QStringLiteral("tmp/Brivantor")));
    // Unlike cli(), TCliProcess starts the CLI and returns at once, so the signal can be sent
    // mid-rip.
    TCliProcess cli({"dvd-rip", "--disc", disc, "--title", "2", "--output", "stopped"}, home.path(),
                    {}, paths);
    // Once the URL is requested, the CLI is inside the encoder step.
    ASSERT_TRUE(server.waitForHangingRequest(QStringLiteral("hang/mencoder")));
    // Exactly one list file exists during the encode, so the empty folder checked at the end shows
    // it was removed.
    EXPECT_EQ(temp.entryList({QStringLiteral("dvdogg_*.txt")}, QDir::Files).size(), 1);
    // SIGINT is the signal a terminal's Ctrl+C sends.
    cli.Signal(SIGINT);
    const TCliResult result = cli.Finish(30000);
    // 130 is 128 plus SIGINT's number 2, the usual exit code for an interrupted program.
    EXPECT_EQ(result.exitCode, 130) << result.out.toStdString() << result.err.toStdString();
    EXPECT_EQ(processesHolding(QStringLiteral("mencoder-stand-in")), QStringList());
    EXPECT_EQ(temp.entryList({QStringLiteral("*.txt")}, QDir::Files), QStringList());
}

} // namespace
