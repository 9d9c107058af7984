#include "CliRun.h"
#include "ConvertRunTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// `brivantor-cli convert` as a user runs it, in a home of its own with saved settings that pick
// FFmpeg, two processes and an output folder of the test's.
class ConvertRunCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        FEnvironment = isolatedHome(FHome.path());
        for (const char* folder : {"data/Brivantor", "Out"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
    }

    // FFmpeg found first on PATH reads its input at the input's own pace, so an encode of a
    // long source lasts as long as the source plays however fast the machine is, and a signal
    // always finds it running.
    void pacedEncoder() {
        const QString ffmpeg = toolOnPath(QStringLiteral("ffmpeg"));
        ASSERT_FALSE(ffmpeg.isEmpty());
        QDir().mkpath(path(QStringLiteral("bin")));
        const QString wrapper =
            writeTextFile(path(QStringLiteral("bin/ffmpeg")),
                          QStringLiteral("#!/bin/sh\nexec '%1' -re \"$@\"\n").arg(ffmpeg));
        QFile::setPermissions(wrapper, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        FEnvironment.insert(QStringLiteral("PATH"), path(QStringLiteral("bin")) + QLatin1Char(':') +
                                                        FEnvironment.value(QStringLiteral("PATH")));
    }

    QString path(const QString& relative) const { return FHome.filePath(relative); }

    // Rows of the lists: video 3 "Mpeg 4", 4 "H264"; audio 1 "Mp3"; container 0 "AVI", 7 "WEBM".
    void saveSettings(int videoRow, int containerRow) {
        writeTextFile(path(QStringLiteral("data/Brivantor/Settings.ini")),
                      QStringLiteral("[Options]\nEncoder=1\nVEncoder=%1\nAEncoder=1\nContainer=%2\n"
                                     "Sub=0\nOut=%3\nProcessNumber=1\nUnfinished=1\n"
                                     "playsound=0\n")
                          .arg(videoRow)
                          .arg(containerRow)
                          .arg(path(QStringLiteral("Out"))));
    }

    void start(QProcess& cli, const QStringList& sources) {
        cli.setProcessEnvironment(FEnvironment);
        cli.setProcessChannelMode(QProcess::MergedChannels);
        cli.setWorkingDirectory(FHome.path());
        cli.start(builtProgram(QStringLiteral("brivantor-cli")),
                  QStringList{QStringLiteral("convert")} << sources);
        ASSERT_TRUE(cli.waitForStarted());
    }

    // Standard output, then standard error.
    int run(const QStringList& sources, QString& output) {
        const TCliResult result = runCli(QStringList{QStringLiteral("convert")} << sources,
                                         FHome.path(), {}, FEnvironment);
        output = result.out + result.err;
        return result.exitCode;
    }

    // A source that plays for a minute; with the paced encoder a run is still busy with it
    // when the test interrupts it.
    QString makeLongSource() {
        return makeMedia(path(QStringLiteral("long.mp4")),
                         {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc=size=160x120:rate=25:duration=60"),
                          QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                          QStringLiteral("10")});
    }

    QStringList outputs() const {
        QStringList files;
        QDirIterator found(path(QStringLiteral("Out")), QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
        return files;
    }

    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
};

TEST_F(ConvertRunCliTest, ConvertsEveryFileAndSaysSo) {
    saveSettings(3, 0);
    const QString first = makeClip(path(QStringLiteral("first.mp4")), 1);
    const QString second = makeClip(path(QStringLiteral("second.mp4")), 1);
    QString output;
    EXPECT_EQ(run({first, second}, output), 0) << output.toStdString();
    for (const char* line : {"Starting process 0 with 1 command lines.", "Started first.mp4",
                             "Done first.mp4", "Done second.mp4", "2/2 jobs, 100%",
                             "Encoding took ", "Brivantor finished converting your files."})
        EXPECT_TRUE(output.contains(QString::fromLatin1(line))) << line << "\n"
                                                                << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("\x1b["))) << "plain lines when not a terminal";
    const QStringList files = outputs();
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files)
        EXPECT_GT(QFileInfo(file).size(), 0);
}

// The user's own "-t 2" makes a two-second output of a five-second clip on purpose: it passes
// the output test and stays.
TEST_F(ConvertRunCliTest, AnOutputCutByTheUsersOwnOptionsPasses) {
    saveSettings(3, 0);
    const QString settings = path(QStringLiteral("data/Brivantor/Settings.ini"));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("FCustom=1\nFCustom2=-t 2\n");
    file.close();
    QString output;
    EXPECT_EQ(run({makeClip(path(QStringLiteral("clip.mp4")), 5)}, output), 0)
        << output.toStdString();
    const QStringList files = outputs();
    ASSERT_EQ(files.size(), 1) << output.toStdString();
    const TRunResult probe =
        runProgram(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                    QStringLiteral("format=duration"), QStringLiteral("-of"),
                    QStringLiteral("csv=p=0"), files.first()});
    EXPECT_NEAR(probe.output.trimmed().toDouble(), 2.0, 0.1) << probe.output.toStdString();
}

TEST_F(ConvertRunCliTest, FailedOutputMakesTheExitCodeNonZero) {
    // FFmpeg refuses MPEG-4 video in WebM, so the expected output never comes.
    saveSettings(3, 7);
    QString output;
    EXPECT_EQ(run({makeClip(path(QStringLiteral("clip.mp4")), 1)}, output), 1)
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Brivantor failed to convert 1 files.")))
        << output.toStdString();
    // FFmpeg's last line follows the job's "Failed" line, and the failed file is listed with it.
    const QStringList lines = output.split(QLatin1Char('\n'));
    const qsizetype failed = lines.indexOf(QStringLiteral("Failed clip.mp4"));
    ASSERT_GE(failed, 0) << output.toStdString();
    ASSERT_LT(failed + 1, lines.size());
    const QString toolLine = lines.at(failed + 1);
    EXPECT_TRUE(toolLine.startsWith(QStringLiteral("    ")) && toolLine.trimmed().size() > 3)
        << output.toStdString();
    EXPECT_TRUE(
        output.contains(QStringLiteral(".webm (ffmpeg ended with exit code 1)\n") + toolLine))
        << output.toStdString();
}

TEST_F(ConvertRunCliTest, AnInputNotTakenIsNamedAndMakesTheExitCode1) {
    saveSettings(3, 0);
    const QString missing = path(QStringLiteral("missing.mp4"));
    QString output;
    EXPECT_EQ(run({missing, makeClip(path(QStringLiteral("clip.mp4")), 1)}, output), 1)
        << output.toStdString();
    EXPECT_TRUE(
        output.contains(QStringLiteral("These files were not added:\nFile not found: ") + missing))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Done clip.mp4"))) << output.toStdString();
    EXPECT_EQ(outputs().size(), 1);
}

TEST_F(ConvertRunCliTest, CtrlCStopsLikeStop) {
    saveSettings(4, 0);
    pacedEncoder();
    const QString source = makeLongSource();
    const QByteArray digest = fileDigest(source);
    QProcess cli;
    start(cli, {source});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return outputs().size() == 1 && QFileInfo(outputs().first()).size() > 0; }, 60000))
        << QString::fromUtf8(cli.readAll()).toStdString();
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(30000));
    const QString output = QString::fromUtf8(cli.readAll());
    EXPECT_EQ(cli.exitCode(), 130) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Encoding stopped by user.")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Deleted unfinished file: ")))
        << output.toStdString();
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_EQ(fileDigest(source), digest);
}

TEST_F(ConvertRunCliTest, AKilledCliTakesItsEncodersAlong) {
    saveSettings(4, 0);
    pacedEncoder();
    const QString source = makeLongSource();
    QProcess cli;
    start(cli, {source});
    QList<qint64> encoders;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            encoders = childProcesses(cli.processId());
            return !encoders.isEmpty() && !outputs().isEmpty();
        },
        60000))
        << QString::fromUtf8(cli.readAll()).toStdString();
    // No chance to clean up: the kernel must end the encoder for us.
    ::kill(static_cast<pid_t>(cli.processId()), SIGKILL);
    ASSERT_TRUE(cli.waitForFinished(30000));
    for (const qint64 encoder : encoders)
        EXPECT_TRUE(QTest::qWaitFor([&] { return processEnded(encoder); }, 10000)) << encoder;
}

} // namespace
