// Ctrl+C, SIGTERM and SIGHUP end brivantor-cli's downloader commands cleanly, whether they are
// still inspecting links or already downloading: the program exits with 130, no yt-dlp is left,
// and the 0600 credentials file and the rename lists are gone. The tests' server never answers
// the pages they use, so each command is caught while it waits.
#include "CliRun.h"
#include "MediaServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

struct TStopCase {
    const char* command;
    int signalNumber;
};

class CliStopSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        ASSERT_TRUE(FServer.running());
        QDir().mkpath(path(QStringLiteral("data/Brivantor")));
        QDir().mkpath(path(QStringLiteral("Out")));
        writeTextFile(path(QStringLiteral("data/Brivantor/Settings.ini")),
                      QStringLiteral("[Options]\nOut=%1\nplaysound=0\nconvertdownloaded=0\n")
                          .arg(path(QStringLiteral("Out"))));
    }

    QString path(const QString& relative) const { return FHome.filePath(relative); }

    // The credentials files and list files in the program's private temporary folder.
    QStringList privateFiles(const QStringList& patterns) const {
        return QDir(path(QStringLiteral("tmp/Brivantor"))).entryList(patterns, QDir::Files);
    }

    // Starts `arguments` with credentials, waits until the server holds a request of
    // `hangingPath`, checks the credentials file is there, sends the signal and returns the end.
    TCliResult RunUntilCaught(const QStringList& arguments, const QString& hangingPath,
                              int signalNumber, const QStringList& filesWhileWaiting) {
        TCliProcess cli(QStringList{arguments.first(), QStringLiteral("--user"),
                                    QStringLiteral("someone"), QStringLiteral("--password-stdin")} +
                            arguments.mid(1),
                        FHome.path(), "secret-pw\n");
        EXPECT_TRUE(FServer.waitForHangingRequest(hangingPath));
        for (const QString& pattern : filesWhileWaiting)
            EXPECT_EQ(privateFiles({pattern}).size(), 1) << pattern.toStdString();
        cli.Signal(signalNumber);
        return cli.Finish(30000);
    }

    QTemporaryDir FHome;
    TMediaServer FServer;
};

TEST_F(CliStopSignalsTest, WhileLinksAreInspected) {
    const TStopCase cases[] = {{"inspect", SIGINT},   {"inspect", SIGTERM}, {"inspect", SIGHUP},
                               {"playlist", SIGTERM}, {"playlist", SIGHUP}, {"download", SIGINT},
                               {"download", SIGHUP}};
    int row = 0;
    for (const TStopCase& stop : cases) {
        SCOPED_TRACE(std::string(stop.command) + " " + std::to_string(stop.signalNumber));
        // A page of its own per row, so no query of an earlier row is taken for this one.
        const QString page = QStringLiteral("hang/page%1.html").arg(row++);
        const TCliResult result =
            RunUntilCaught({QString::fromLatin1(stop.command), FServer.url(page)}, page,
                           stop.signalNumber, {QStringLiteral("credentials-*.conf")});
        EXPECT_EQ(result.exitCode, 130) << result.err.toStdString();
        EXPECT_EQ(privateFiles({QStringLiteral("*.conf")}), QStringList());
        EXPECT_EQ(processesHolding(FServer.url(page)), QStringList());
    }
}

// The link adds (the manifest answers) and its downloads wait on segments that never come.
TEST_F(CliStopSignalsTest, WhileLinksAreDownloaded) {
    const QString link = FServer.url(QStringLiteral("dashhang/manifest.mpd"));
    for (const int signalNumber : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        const TCliResult result = RunUntilCaught(
            {QStringLiteral("download"), link}, QStringLiteral("hang/dash/init-stream0.m4s"),
            signalNumber, {QStringLiteral("credentials-*.conf"), QStringLiteral("*.txt")});
        EXPECT_EQ(result.exitCode, 130) << result.out.toStdString() << result.err.toStdString();
        EXPECT_EQ(privateFiles({QStringLiteral("*.conf"), QStringLiteral("*.txt")}), QStringList());
        EXPECT_EQ(processesHolding(link), QStringList());
    }
}

} // namespace
