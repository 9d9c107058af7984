/*
 * Tests TAppLog: which page each channel number writes to and how its lines look, then saving logs
 * to disk. The disk checks cover saving the download runners' and encoders' logs, including into a
 * folder that cannot be made, and deleting ".log" files from a folder. Each test builds its own
 * TAppLog or uses the static save functions on a temporary folder.
 */
#include "log/AppLog.h"

#include "TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

TEST(AppLog, ChannelsAndLineForm) {
    TAppLog log;
    log.AddToLog(0, QStringLiteral("hello"));
    log.AddToLog(0, QString());
    log.AddToLog(3, QStringLiteral("x"));
    log.AddToLog(6, QStringLiteral("mencoder line"));
    const QStringList& main = log.page(TLogPage::MainLog);
    ASSERT_EQ(main.size(), 2);
    // The line must open with a bracketed prefix holding three two-digit groups, each pair split
    // by one character, and end with the message.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[.+\d\d.\d\d.\d\d.*\] hello$)"))
                    .match(main[0])
                    .hasMatch())
        << main[0].toStdString();
    EXPECT_EQ(main[1], QString());
    EXPECT_EQ(log.page(TLogPage::DVDCMDLog).size(), 1);
    EXPECT_TRUE(log.page(TLogPage::DVDCMDLog)[0].endsWith(QStringLiteral("] mencoder line")));
    // Pages that received nothing still hold one heading line.
    EXPECT_EQ(log.page(TLogPage::MPlayerLogList), QStringList{QStringLiteral(" Mplayer Log")});
    EXPECT_EQ(log.encoderLog(0), QStringList{QStringLiteral(" Encoder 1 log")});
}

TEST(AppLog, LogFiles) {
    QTemporaryDir folder;
    const QString logs = folder.filePath(QStringLiteral("logs/deep"));
    // One list per download runner; only runner 0 gets lines.
    std::array<QStringList, TAppLog::DownloadRunnerCount> lines;
    lines[0] = {QStringLiteral("[download] 5.0% of 1MiB"), QStringLiteral("Ünïcode")};
    TAppLog::SaveDownloadLogs(logs, lines);
    // Runner index 0 writes "1log.txt"; each line ends with "\n" and non-ASCII text survives the
    // round trip.
    EXPECT_EQ(test::readTextFile(logs + QStringLiteral("/1log.txt")),
              QStringLiteral("[download] 5.0% of 1MiB\nÜnïcode\n"));
    EXPECT_TRUE(
        QFile::exists(logs + QStringLiteral("/8log.txt"))); // every runner's file is rewritten
    // "8log.txt" is the file of index 7, so it exists, empty, although that runner had no lines.
    EXPECT_EQ(test::readTextFile(logs + QStringLiteral("/8log.txt")), QString());

    // A log folder that cannot be made writes nothing.
    const QString blocker =
        test::writeTextFile(folder.filePath(QStringLiteral("file")), QStringLiteral("x"));
    const QString temp = folder.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    TAppLog log;
    // "blocker" is a plain file, so no folder can be made beneath it, and the call writes nothing
    // into temp either.
    log.SaveEncoderLogs(blocker + QStringLiteral("/logs"), temp);
    EXPECT_TRUE(QDir(temp).isEmpty());
    log.SaveEncoderLogs(logs, temp);
    // With a folder that can be made, a fresh log with no encoder lines still leaves 16 files in
    // the temporary folder.
    EXPECT_EQ(QDir(temp).entryList(QDir::Files).size(), 16);

    test::writeTextFile(folder.filePath(QStringLiteral("a.log")), QStringLiteral("x"));
    test::writeTextFile(folder.filePath(QStringLiteral("b.LOG")), QStringLiteral("x"));
    test::writeTextFile(folder.filePath(QStringLiteral("c.txt")), QStringLiteral("x"));
    // Matching ignores case, so "b.LOG" goes too, while "c.txt" stays.
    TAppLog::DeleteAppDataLogs(folder.path());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("a.log"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("b.LOG"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("c.txt"))));
}
