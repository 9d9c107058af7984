/*
 * Runs the `commands` subcommand of brivantor-cli on a real clip with a Settings.ini written by
 * each test, then checks the printed command lines, the written script, the exit code and the
 * error text. SetUp loads the branding from the build's output folder to learn the application
 * title, which names the folder under data/ where the program reads its settings. SetUp writes no
 * settings, so every test calls writeSettings before its first cli call. Printed lines are split
 * into words with the ArgvMatch helpers, so arguments are compared as words and not by their
 * position in the raw text. The exit codes seen here are 0 when jobs were printed, 1 when a job
 * fails or an input is not taken, and 2 for an unanswered question or a missing profile.
 */
#include "ArgvMatch.h"
#include "CliRun.h"
#include "TestSupport.h"
#include "app/Branding.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

using test::TCliResult;

// `brivantor-cli commands` with every per-user folder in a temporary tree and a `Settings.ini`
// written by the test.
class CmdlineCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        TBranding branding;
        // The application title from the branding names the folder the program reads Settings.ini
        // from, so FAppData must follow it.
        ASSERT_TRUE(branding.Load(TBranding::BrandingFilePath(test::outDir())));
        FAppData = FRoot.filePath(QStringLiteral("data/") + branding.applicationTitle());
        QDir().mkpath(FAppData);
        for (const char* folder : {"out", "src"})
            QDir().mkpath(FRoot.filePath(QLatin1String(folder)));
        // The blank in "clip one.mkv" checks that paths with blanks come through quoting intact in
        // every printed line and in the script.
        FClip = test::makeClip(FRoot.filePath(QStringLiteral("src/clip one.mkv")), 1);
    }

    // Writes the settings: FFmpeg, MPEG-4 in MP4 with Mp3, subtitles off, one process; `extra`
    // holds "key=value" lines that replace or add keys of the section Options.
    void writeSettings(const QString& extra = {}) {
        // QMap keeps the keys sorted, so the file is written in alphabetical key order, and an
        // inserted key that is already present replaces the default, for example "Sub=1" replaces
        // "Sub=0".
        QMap<QString, QString> keys{{QStringLiteral("Out"), FRoot.filePath(QStringLiteral("out"))},
                                    {QStringLiteral("Encoder"), QStringLiteral("1")},
                                    {QStringLiteral("VEncoder"), QStringLiteral("3")},
                                    {QStringLiteral("AEncoder"), QStringLiteral("1")},
                                    {QStringLiteral("Container"), QStringLiteral("2")},
                                    {QStringLiteral("Sub"), QStringLiteral("0")},
                                    {QStringLiteral("ProcessNumber"), QStringLiteral("0")}};
        // SkipEmptyParts makes the default empty `extra` add nothing; section('=', 1) keeps
        // everything after the first '=', so a value may itself hold '='.
        for (const QString& line : extra.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        QString text = QStringLiteral("[Options]\n");
        for (auto key = keys.cbegin(); key != keys.cend(); ++key)
            text += key.key() + QLatin1Char('=') + key.value() + QLatin1Char('\n');
        test::writeTextFile(FAppData + QStringLiteral("/Settings.ini"), text);
    }

    TCliResult cli(const QStringList& arguments) {
        // Every call is prefixed with "commands"; options and files may come in any order, as the
        // "FClip --yes" call below shows.
        return test::runCli(QStringList{QStringLiteral("commands")} + arguments, FRoot.path());
    }

    QStringList lines(const TCliResult& result) const {
        return result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir FRoot;
    QString FAppData;
    QString FClip;
};

TEST_F(CmdlineCommandsTest, PrintsEveryJobAndEncodesNothing) {
    writeSettings();
    const TCliResult result = cli({FClip});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList printed = lines(result);
    // With the default settings one source gives exactly one job line.
    ASSERT_EQ(printed.size(), 1) << result.out.toStdString();
    // The output keeps the source's folder name "src" below the output folder and takes the
    // extension .mp4, which these settings give for Container=2.
    const QString output = FRoot.filePath(QStringLiteral("out/src/clip one.mp4"));
    // The program in double quotes, then its arguments.
    EXPECT_TRUE(printed[0].startsWith(QStringLiteral("\"/")));
    const test::TArgv arguments = test::argv(printed[0]);
    ASSERT_GE(arguments.size(), 2u);
    EXPECT_TRUE(QString::fromStdString(arguments.front()).endsWith(QStringLiteral("/ffmpeg")));
    EXPECT_EQ(arguments.at(1), "-y");
    EXPECT_TRUE(test::hasArgs(printed[0], {"-i", FClip.toStdString()}));
    EXPECT_EQ(arguments.back(), output.toStdString());
    // The codec and bitrate are matched as adjacent word pairs anywhere in the line, not at fixed
    // positions.
    EXPECT_TRUE(test::hasArgs(printed[0], {"-c:v", "mpeg4", "-b:v", "512000"}));
    // The subfolder may be made, the output is not.
    EXPECT_TRUE(QFileInfo(FRoot.filePath(QStringLiteral("out/src"))).isDir());
    // `commands` only prints the jobs; no encoder runs, so the output file must not exist
    // afterwards.
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(CmdlineCommandsTest, QuestionsAreAnsweredByTheOptions) {
    writeSettings(QStringLiteral("Sub=1\n"));
    const TCliResult asked = cli({FClip});
    // Sub=1 with FFmpeg raises a question; without --yes or --no the run stops with exit code 2,
    // prints no jobs and puts the question on standard error.
    EXPECT_EQ(asked.exitCode, 2);
    EXPECT_TRUE(asked.out.isEmpty());
    EXPECT_TRUE(
        asked.err.contains(QStringLiteral("You enabled subtitles but selected FFmpeg as encoder.")))
        << asked.err.toStdString();

    const TCliResult no = cli({QStringLiteral("--no"), FClip});
    EXPECT_EQ(no.exitCode, 0) << no.err.toStdString();
    // --no keeps FFmpeg as the encoder; the quoted program is followed by the command text, which
    // begins with its own blank, hence the two blanks before "-y".
    EXPECT_TRUE(no.out.contains(QStringLiteral("ffmpeg\"  -y ")));

    const TCliResult yes = cli({FClip, QStringLiteral("--yes")});
    EXPECT_EQ(yes.exitCode, 0) << yes.err.toStdString();
    // --yes switches the encoder to mencoder, and MP4 output then needs the four-step chain
    // counted below.
    EXPECT_TRUE(yes.out.contains(QStringLiteral("mencoder\"  ")));
    // The MP4 chain: encode, extract audio, extract video, mux.
    EXPECT_EQ(lines(yes).size(), 4) << yes.out.toStdString();
}

TEST_F(CmdlineCommandsTest, JobsWithoutAProgramPrintTheirLineAlone) {
    // No program encoder, audio encoder 3 and container 0 give three lines; only the second, the
    // FFmpeg re-encode, and the third, a dvdrenametool call, are checked.
    writeSettings(QStringLiteral("Encoder=0\nAEncoder=3\nContainer=0\n"));
    const TCliResult result = cli({FClip});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList printed = lines(result);
    ASSERT_EQ(printed.size(), 3) << result.out.toStdString();
    test::TArgv reencode = test::argv(printed[1]);
    // Only the first three words are compared, since the rest of the re-encode line is not part of
    // this test.
    reencode.resize(3);
    EXPECT_TRUE(QString::fromStdString(reencode.front()).endsWith(QStringLiteral("/ffmpeg")));
    EXPECT_EQ(reencode.at(1), "-y");
    EXPECT_EQ(reencode.at(2), "-i");
    EXPECT_TRUE(printed[2].startsWith(QLatin1Char('"') +
                                      test::builtProgram(QStringLiteral("dvdrenametool")) +
                                      QStringLiteral("\" \"")))
        << printed[2].toStdString();
}

TEST_F(CmdlineCommandsTest, WritesTheScript) {
    writeSettings();
    const QString script = FRoot.filePath(QStringLiteral("run it.sh"));
    const TCliResult result = cli({QStringLiteral("--script"), script, FClip});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo(script).isExecutable());
    const QString text = test::readTextFile(script);
    // The script starts with a shell line and a "# Process 0" header, which matches
    // ProcessNumber=0, and then the first job, whose program is in single quotes.
    EXPECT_TRUE(text.startsWith(QStringLiteral("#!/bin/sh\n# Process 0\n'"))) << text.toStdString();
    // Each argument is written in its own single quotes, so the blank in the clip's path stays
    // inside one word.
    EXPECT_TRUE(text.contains(QStringLiteral(" '-i' '") + FClip + QStringLiteral("' ")));
}

TEST_F(CmdlineCommandsTest, StopsAndFailuresSayWhy) {
    // Mencoder as encoder with audio encoder 2 is refused while the jobs are made: exit code 1 and
    // nothing on standard output.
    writeSettings(QStringLiteral("Encoder=0\nAEncoder=2\n"));
    TCliResult result = cli({FClip});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains(
        QStringLiteral("Mencoder does not support encoding audio with AAC codec!")))
        << result.err.toStdString();

    // A constant video bitrate of 9999999 makes job building fail for the clip, and the message
    // names the source file.
    writeSettings(QStringLiteral("CBRVideo=1\nVBitrateStr=9999999\n"));
    result = cli({FClip});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains(QStringLiteral("Cannot create command lines for \"") + FClip))
        << result.err.toStdString();

    writeSettings();
    // An unknown profile name is reported as a usage error with exit code 2, not as a failed job.
    result = cli({QStringLiteral("--profile"), QStringLiteral("No Such Profile"), FClip});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Cannot find profile file!")))
        << result.err.toStdString();

    // A missing source alone gives exit code 1 and no job lines.
    result = cli({FRoot.filePath(QStringLiteral("src/missing.mkv"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(CmdlineCommandsTest, InputsNotTakenAreListedOnceAndMakeTheExitCode1) {
    writeSettings();
    const QString missing = FRoot.filePath(QStringLiteral("src/missing.mkv"));
    const QString garbage =
        test::writeTextFile(FRoot.filePath(QStringLiteral("src/garbage.mkv")), QStringLiteral("x"));
    const QString listMissing = FRoot.filePath(QStringLiteral("src/listed but gone.mkv"));
    // LIST.txt is read one path per line: the clip is taken, and the missing path listed after it
    // is reported like a missing file given directly.
    const QString list = test::writeTextFile(FRoot.filePath(QStringLiteral("src/list.txt")),
                                             FClip + QStringLiteral("\n") + listMissing);
    const TCliResult result = cli({missing, list, garbage});
    // One input taken is not enough for success: any input not taken makes the exit code 1 even
    // though a job is printed.
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    // The source that was taken still gets its job.
    EXPECT_EQ(lines(result).size(), 1) << result.out.toStdString();
    // The header appears once, however many inputs were refused and whether they came from the
    // arguments or from the list.
    EXPECT_EQ(result.err.count(QStringLiteral("These files were not added:")), 1)
        << result.err.toStdString();
    for (const QString& line : {QStringLiteral("File not found: ") + missing,
                                QStringLiteral("File not found: ") + listMissing,
                                QStringLiteral("Duration is zero: ") + garbage})
        EXPECT_TRUE(result.err.contains(line)) << line.toStdString() << '\n'
                                               << result.err.toStdString();

    const TCliResult taken = cli({FClip});
    EXPECT_EQ(taken.exitCode, 0) << taken.err.toStdString();
    // A run where every input is taken prints no refusal list and ends with exit code 0.
    EXPECT_FALSE(taken.err.contains(QStringLiteral("not added")));
}

TEST_F(CmdlineCommandsTest, AProfileIsApplied) {
    writeSettings();
    // --yes is given so a question raised by the profile cannot end the run with exit code 2.
    const TCliResult result = cli({QStringLiteral("--yes"), QStringLiteral("--profile"),
                                   QStringLiteral("MP3 Audio Only"), FClip});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList printed = lines(result);
    ASSERT_EQ(printed.size(), 1) << result.out.toStdString();
    // The audio-only profile drops the video with -vn and writes an .mp3 next to where the MP4
    // would go.
    EXPECT_TRUE(test::hasArgs(printed[0], {"-vn"}));
    EXPECT_EQ(test::argv(printed[0]).back(),
              FRoot.filePath(QStringLiteral("out/src/clip one.mp3")).toStdString());
}

} // namespace
