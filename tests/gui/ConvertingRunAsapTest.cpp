#include "TestSupport.h"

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
        for (const char* folder : {"data/Brivantor", "Out", "bin"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        StartServer();
    }

    void TearDown() override {
        for (QProcess* process : {&FProgram, &FServer}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    QString path(const QString& relative) const { return FHome.filePath(relative); }

    void StartServer() {
        for (int display = 91; display < 140; ++display) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
                continue;
            FDisplay = QStringLiteral(":%1").arg(display);
            FServer.start(QStringLiteral("Xvfb"),
                          {FDisplay, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1024x768x24")});
            ASSERT_TRUE(FServer.waitForStarted());
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return QFile::exists(socket) || FServer.state() == QProcess::NotRunning; },
                10000));
            if (FServer.state() == QProcess::Running)
                return;
        }
        FAIL() << "no free display for Xvfb";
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
    QString FDisplay;
    QProcess FServer;
    QProcess FProgram;
};

TEST_F(ConvertingRunAsap, ConvertsTheListWithoutTheUser) {
    test::writeTextFile(path(QStringLiteral("data/Brivantor/Settings.ini")),
                        QStringLiteral("[Options]\nEncoder=1\nVEncoder=3\nAEncoder=1\n"
                                       "Container=0\nSub=0\nOut=%1\nUpdate=0\nplaysound=1\n")
                            .arg(path(QStringLiteral("Out"))));
    const QString mark = path(QStringLiteral("played.txt"));
    const QString player =
        test::writeTextFile(path(QStringLiteral("bin/paplay")),
                            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(mark));
    QFile::setPermissions(player, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString source = test::makeClip(path(QStringLiteral("clip.mp4")), 1);
    const QString list = test::writeTextFile(path(QStringLiteral("LIST.txt")), source + '\n');

    QProcessEnvironment environment = FEnvironment;
    environment.insert(QStringLiteral("DISPLAY"), FDisplay);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("PATH"), path(QStringLiteral("bin")) + QLatin1Char(':') +
                                                   environment.value(QStringLiteral("PATH")));
    FProgram.setProcessEnvironment(environment);
    FProgram.setProcessChannelMode(QProcess::MergedChannels);
    FProgram.start(test::builtProgram(QStringLiteral("brivantor")),
                   {list, QStringLiteral("runasap")});
    ASSERT_TRUE(FProgram.waitForStarted());

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(mark) || FProgram.state() == QProcess::NotRunning; }, 90000))
        << QString::fromUtf8(FProgram.readAll()).toStdString();
    EXPECT_EQ(FProgram.state(), QProcess::Running)
        << QString::fromUtf8(FProgram.readAll()).toStdString();
    EXPECT_EQ(test::readTextFile(mark), test::outDir() + QStringLiteral("/done.wav"));
    const QStringList files = outputs();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(QStringLiteral("clip.avi")));
    EXPECT_GT(QFileInfo(files.first()).size(), 0);
}

} // namespace
