/*
 * Runs the built program as its own process on a private Xvfb display, in an isolated home holding
 * a settings file, a one-line list file and a one-second clip. The runasap argument makes
 * conversion start with no input. The settings turn the end sound on. A shell script named paplay,
 * first on PATH, writes its first argument to a mark file, so the mark appearing shows the run
 * ended. The test then checks which sound file was passed and that exactly one non-empty output
 * appeared under Out.
 */
#include "TestSupport.h"
#include "XServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// `brivantor LIST.txt runasap` on an X server of its own: the list's source is converted without
// anybody touching the window. The run's end is seen through the sound it plays: a stand-in
// player first on the search path leaves a mark.
class ConvertingRunAsap : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(FHome.isValid());
        FEnvironment = test::isolatedHome(FHome.path());
        // mkpath also creates parent folders, such as data for data/Brivantor.
        for (const char* folder : {"data/Brivantor", "Out", "bin"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        ASSERT_TRUE(FServer.Start()) << "Xvfb did not start";
    }

    void TearDown() override {
        if (FProgram.state() != QProcess::NotRunning) {
            FProgram.kill();
            FProgram.waitForFinished();
        }
    }

    QString path(const QString& relative) const { return FHome.filePath(relative); }

    QStringList outputs() const {
        QStringList files;
        QDirIterator found(path(QStringLiteral("Out")), QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
        return files;
    }

    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
    test::TXServer FServer;
    QProcess FProgram;
};

TEST_F(ConvertingRunAsap, ConvertsTheListWithoutTheUser) {
    // The settings point the output folder into the temporary home and turn the end-of-run sound
    // on with playsound=1.
    test::writeTextFile(path(QStringLiteral("data/Brivantor/Settings.ini")),
                        QStringLiteral("[Options]\nEncoder=1\nVEncoder=3\nAEncoder=1\n"
                                       "Container=0\nSub=0\nOut=%1\nUpdate=0\nplaysound=1\n")
                            .arg(path(QStringLiteral("Out"))));
    const QString mark = path(QStringLiteral("played.txt"));
    const QString player =
        test::writeTextFile(path(QStringLiteral("bin/paplay")),
                            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(mark));
    // Owner read and execute is enough for the shell to run the script.
    QFile::setPermissions(player, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString source = test::makeClip(path(QStringLiteral("clip.mp4")), 1);
    const QString list = test::writeTextFile(path(QStringLiteral("LIST.txt")), source + '\n');

    QProcessEnvironment environment = FEnvironment;
    environment.insert(QStringLiteral("DISPLAY"), FServer.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Putting bin first makes this script win over any real player installed on the system.
    environment.insert(QStringLiteral("PATH"), path(QStringLiteral("bin")) + QLatin1Char(':') +
                                                   environment.value(QStringLiteral("PATH")));
    FProgram.setProcessEnvironment(environment);
    // Merged output lets one readAll show everything the program printed when an assertion fails.
    FProgram.setProcessChannelMode(QProcess::MergedChannels);
    FProgram.start(test::builtProgram(QStringLiteral("brivantor")),
                   {list, QStringLiteral("runasap")});
    ASSERT_TRUE(FProgram.waitForStarted());

    // The wait ends on either the mark appearing or the program exiting. An early exit then fails
    // the next check, with the program's output attached.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(mark) || FProgram.state() == QProcess::NotRunning; }, 90000))
        << QString::fromUtf8(FProgram.readAll()).toStdString();
    EXPECT_EQ(FProgram.state(), QProcess::Running)
        << QString::fromUtf8(FProgram.readAll()).toStdString();
    // The script wrote its $1, so this is the sound path the program handed to the player.
    EXPECT_EQ(test::readTextFile(mark), test::outDir() + QStringLiteral("/done.wav"));
    const QStringList files = outputs();
    // The iterator descends into subfolders, so an output placed below Out is still found and
    // counted.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(QStringLiteral("clip.avi")));
    EXPECT_GT(QFileInfo(files.first()).size(), 0);
}

} // namespace
