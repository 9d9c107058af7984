// The log window's pages: composition from real runner output, Clear and Save.
#include "log/LogBook.h"

#include "ConvertRunTestSupport.h"
#include "TestSupport.h"
#include "run/MyProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// A log with one line on channel 0, one on channel 6 and one on the Others page, and a log folder
// that exists inside a temporary folder.
class LogBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        ASSERT_TRUE(QDir().mkpath(logFolder()));
        // Channel 0 goes to the Main page and channel 6 to the DVD command lines; the later tests
        // count on each of these three lines being alone on its page.
        FLog.AddToLog(0, QStringLiteral("main line"));
        FLog.AddToLog(6, QStringLiteral("dvd command"));
        FLog.appendToPage(TLogPage::OtherLog, {QStringLiteral("tool output")});
    }
    QString logFolder() const { return FDir.filePath(QStringLiteral("logs")); }

    QTemporaryDir FDir;
    TAppLog FLog;
};

TEST_F(LogBookTest, PagesComeInTabOrderWithTheirSelectors) {
    const QList<TLogPageSpec> pages = TLogBook::Pages();
    QStringList captions;
    for (const TLogPageSpec& page : pages)
        captions << page.Caption;
    EXPECT_EQ(captions, (QStringList{"Main", "Video/Audio Converter", "MPlayer", "Others",
                                     "Video Downloader", "DVD Ripper"}));
    // The converter selector has 16 encoders; the downloader selector has eight "Download Process
    // N" items, 1-based so index 7 is process 8, then a last "Command lines" item.
    EXPECT_EQ(pages.at(1).SelectorItems.size(), 16);
    EXPECT_EQ(pages.at(1).SelectorItems.first(), QStringLiteral("Encoder 1"));
    EXPECT_EQ(pages.at(4).SelectorItems.size(), 9);
    EXPECT_EQ(pages.at(4).SelectorItems.at(7), QStringLiteral("Download Process 8"));
    EXPECT_EQ(pages.at(4).SelectorItems.last(), QStringLiteral("Command lines"));
    EXPECT_EQ(pages.at(5).SubPages, (QStringList{"Console Output", "Command lines"}));
}

TEST_F(LogBookTest, ConverterPageIsComposedFromTheRunnersJobsAndOutput) {
    // A half-second clip, encoded by the real runner until it reports esDone, so the page is built
    // from real console output.
    const QString source = makeClip(FDir.filePath(QStringLiteral("clip.mp4")), 0.5);
    TMyProcess runner;
    runner.EncodeJobs() << ffmpegJob(source, FDir.filePath(QStringLiteral("out.avi")));
    runner.Start();
    ASSERT_TRUE(waitUntil([&] { return runner.EncoderStatus() == TEncoderStatus::esDone; }));

    TLogBook book(FLog, logFolder());
    // Only encoder index 1 has a runner; its captions read "Encoder 2" because they are 1-based.
    book.setEncoders([&](int index) { return index == 1 ? &runner : nullptr; });
    book.Refresh();
    book.SelectEncoder(1);
    const QStringList page = book.PageLines(TLogBook::ConverterPage);
    // Layout: heading, command header, one line per job command, blank line, console header, then
    // the runner's console lines; with one job that is five lines before the output.
    ASSERT_GE(page.size(), 6);
    EXPECT_EQ(page.at(0), QStringLiteral("Encoder 2 log"));
    EXPECT_EQ(page.at(1), QStringLiteral("Encoder 2 command lines:"));
    EXPECT_EQ(page.at(2), runner.EncodeJobs().first().CommandLine);
    EXPECT_EQ(page.at(3), QString());
    EXPECT_EQ(page.at(4), QStringLiteral("Encoder 2 console outputs:"));
    EXPECT_EQ(page.mid(5), runner.GetConsoleOutput());
    EXPECT_TRUE(page.join('\n').contains(QStringLiteral("Output #0"))) << "real FFmpeg output";
    // The encoder log carries what the page shows (Save, bundle, the files written at exit).
    EXPECT_EQ(FLog.encoderLog(1), page);
    // Encoder 0 has no runner, yet Refresh still gives it the four header lines, with no commands
    // or output between them.
    EXPECT_EQ(FLog.encoderLog(0), (QStringList{"Encoder 1 log", "Encoder 1 command lines:", "",
                                               "Encoder 1 console outputs:"}));
}

TEST_F(LogBookTest, DownloaderPageFollowsTheSelectorAndTheFilesOfTheLogFolder) {
    TLogBook book(FLog, logFolder());
    // Only the third of DownloadRunnerCount runners has lines; runner 1, shown by default, has
    // none.
    book.setDownloadLines([] {
        std::array<QStringList, TAppLog::DownloadRunnerCount> lines;
        lines.at(2) = QStringList{QStringLiteral("runner 3 line")};
        return lines;
    });
    book.Refresh();
    EXPECT_TRUE(book.PageLines(TLogBook::DownloaderPage).isEmpty())
        << "runner 1 took nothing: its file is rewritten empty";
    // Refresh writes one file per runner into the log folder, numbered from 1, so the eighth
    // runner's file is "8log.txt".
    EXPECT_TRUE(QFileInfo::exists(QDir(logFolder()).filePath(QStringLiteral("8log.txt"))));
    book.SelectDownload(2);
    EXPECT_EQ(book.PageLines(TLogBook::DownloaderPage), QStringList{"runner 3 line"});
    // "Command lines" before any download ran: an empty page.
    book.SelectDownload(8);
    EXPECT_TRUE(book.PageLines(TLogBook::DownloaderPage).isEmpty());
    // The command page reads "cmd.txt", splitting on "\r\n" and "\n" alike and dropping the empty
    // piece after the last ending; it is read again only at Refresh.
    writeTextFile(QDir(logFolder()).filePath(QStringLiteral("cmd.txt")),
                  QStringLiteral("yt-dlp one\r\nyt-dlp two\n"));
    book.Refresh();
    EXPECT_EQ(book.PageLines(TLogBook::DownloaderPage), (QStringList{"yt-dlp one", "yt-dlp two"}));
}

// The DVD ripper's pages: the runner's console lines taken afresh at every showing (never added
// to the lines of the showing before), the command lines from channel 6 alone.
TEST_F(LogBookTest, DVDPagesShowTheRunnersConsoleAndTheCommandChannel) {
    TLogBook book(FLog, logFolder());
    book.Refresh();
    EXPECT_TRUE(book.PageLines(TLogBook::DVDPage, TLogBook::DVDConsoleOutput).isEmpty())
        << "no DVD runner yet: nothing to show";

    QStringList runnerLines{QStringLiteral("MEncoder 1.5"), QStringLiteral("Pos: 1.0s")};
    // The lambda captures runnerLines by reference, so each Refresh sees the list as it is now.
    book.setDVDConsoleLines([&] { return runnerLines; });
    book.Refresh();
    EXPECT_EQ(book.PageLines(TLogBook::DVDPage, TLogBook::DVDConsoleOutput), runnerLines);
    runnerLines << QStringLiteral("Pos: 2.0s");
    book.Refresh();
    // Three lines, not five: the second Refresh replaces the page instead of adding to it.
    EXPECT_EQ(book.PageLines(TLogBook::DVDPage, TLogBook::DVDConsoleOutput), runnerLines);

    FLog.AddToLog(6, QStringLiteral("mencoder dvd://1"));
    // Shown without a Refresh: the SetUp line and this one, each with a bracketed prefix before
    // the text.
    const QStringList commands = book.PageLines(TLogBook::DVDPage, TLogBook::DVDCommandLines);
    ASSERT_EQ(commands.size(), 2);
    EXPECT_TRUE(commands.last().endsWith(QStringLiteral("] mencoder dvd://1")));
    EXPECT_FALSE(book.PageLines(TLogBook::MainPage).join('\n').contains(QStringLiteral("dvd://")));
    EXPECT_EQ(book.PageLines(TLogBook::DVDPage, TLogBook::DVDConsoleOutput), runnerLines);
}

TEST_F(LogBookTest, ClearSelectedEmptiesOnlyTheShownPageAndClearAllEveryPage) {
    TLogBook book(FLog, logFolder());
    book.setDVDConsoleLines([] { return QStringList{QStringLiteral("dvd console")}; });
    book.Refresh();

    // The DVD console source is set so that clearing the command lines can be told apart from the
    // console page left as it was.
    book.ClearSelected(TLogBook::MainPage);
    EXPECT_TRUE(FLog.page(TLogPage::MainLog).isEmpty());
    EXPECT_EQ(FLog.page(TLogPage::OtherLog), QStringList{"tool output"});
    EXPECT_EQ(FLog.page(TLogPage::DVDCMDLog).size(), 1);

    book.ClearSelected(TLogBook::DVDPage, TLogBook::DVDCommandLines);
    EXPECT_TRUE(FLog.page(TLogPage::DVDCMDLog).isEmpty());
    EXPECT_EQ(FLog.page(TLogPage::DVDLog), QStringList{"dvd console"});

    // Clears only the selected encoder, 0 by default; encoder 1 keeps the headers Refresh wrote
    // for it.
    book.ClearSelected(TLogBook::ConverterPage);
    EXPECT_TRUE(FLog.encoderLog(0).isEmpty());
    EXPECT_FALSE(FLog.encoderLog(1).isEmpty());

    book.ClearAll();
    // Every page is read with both DVD sub-page values, so whichever one a page uses is checked
    // empty.
    for (int page = TLogBook::MainPage; page <= TLogBook::DVDPage; ++page) {
        EXPECT_TRUE(book.PageLines(page, TLogBook::DVDConsoleOutput).isEmpty()) << page;
        EXPECT_TRUE(book.PageLines(page, TLogBook::DVDCommandLines).isEmpty()) << page;
    }
    for (int index = 0; index < TAppLog::EncoderLogCount; ++index)
        EXPECT_TRUE(FLog.encoderLog(index).isEmpty()) << index;
}

TEST_F(LogBookTest, SaveWritesTheShownPageAsUtf8) {
    TLogBook book(FLog, logFolder());
    FLog.appendToPage(TLogPage::OtherLog, {QStringLiteral("naïve")});
    // The Others page, fourth in tab order, is saved under "EncoderLog3.txt".
    const QString saved = FDir.filePath(TLogBook::SaveName(TLogBook::OthersPage));
    EXPECT_TRUE(saved.endsWith(QStringLiteral("EncoderLog3.txt")));
    ASSERT_TRUE(book.Save(TLogBook::OthersPage, 0, saved));
    // Lines are joined with "\n", the last one ended too, and "naïve" shows the UTF-8 encoding.
    EXPECT_EQ(readTextFile(saved), QStringLiteral("tool output\nnaïve\n"));
    // The same file is written again, and it then ends with the channel-6 line.
    ASSERT_TRUE(book.Save(TLogBook::DVDPage, TLogBook::DVDCommandLines, saved));
    EXPECT_TRUE(readTextFile(saved).endsWith(QStringLiteral("] dvd command\n")));
    // A folder that does not exist makes Save return false.
    EXPECT_FALSE(book.Save(TLogBook::MainPage, 0, FDir.filePath(QStringLiteral("no/such.txt"))));
}

} // namespace
