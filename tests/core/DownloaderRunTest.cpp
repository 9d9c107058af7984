// Link inspection and download runs against a real HTTP server on 127.0.0.1, with the real
// download tool (yt-dlp through brivantor-ytdl), FFmpeg and the renaming tool.
#include "ConvertRunTestSupport.h"
#include "MediaServer.h"
#include "RecordingYoutubedl.h"
#include "TestSupport.h"
#include "downloader/DownloadList.h"
#include "downloader/DownloadProcess.h"
#include "downloader/DownloadRun.h"
#include "log/AppLog.h"
#include "platform/MediaInfoLibrary.h"
#include "run/MyProcess.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "tools/ImageResizer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Collects every regular file under folder, subfolders included, as paths built from folder; a
// missing or empty folder gives an empty list.
QStringList filesIn(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// A file that fails to open is skipped rather than ending the search, so an unreadable file counts
// as not holding the text; the text is compared as UTF-8 bytes.
bool filesHold(const QString& folder, const QString& text) {
    for (const QString& path : filesIn(folder)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            return true;
    }
    return false;
}

// The run tests share this fixture; every stepState the run sends is recorded per entry into
// FStates and FPercents for the whole test.
class DownloaderRunTest : public ::testing::Test {
protected:
    // FRun is built from FBench's core and prompt in its member initializer, which works only
    // because FBench is declared before FRun and so is constructed first.
    DownloaderRunTest() : FBench(true) {}

    void SetUp() override {
        // Every test talks to the local server, so a server that failed to start stops the test
        // before anything else is set up.
        ASSERT_TRUE(FServer.running());
        // The log is a process-wide instance, so the main page is cleared here and mainLogHas only
        // sees messages of this test.
        TAppLog::instance().clearPage(TLogPage::MainLog);
        ASSERT_TRUE(TMediaInfoLibrary::instance().load(FBench.programFolder()));
        // The list queries through the bench's download tool and temp folder and builds watch
        // links on the local server's host, so playlist ids lead back to this server.
        TLinkAddSettings settings;
        settings.YoutubedlPath = FBench.FCore->tools().FYoutubedlPath;
        settings.TempFolder = FBench.FCore->folders().FTempFolder;
        settings.PreferredFormat = QStringLiteral("mp4, 1920x1080, DASH, video");
        settings.WatchHost = FServer.host();
        FList.setSettings(settings);
        // Converted files land in Out, and downloaded() reads downloads from Out/Downloaded.
        FConversion.OutputFolder = FBench.path(QStringLiteral("Out"));
        FOptions.PlaySound = false;
        FRun.monitor().setSoundSearchPath({});
        // The bench host collects notices, which the page download test reads.
        FRun.setHost(&FBench.FHost);
        // This connection has no context object, so it stays for the lifetime of FRun; FRun is a
        // member of this fixture and cannot outlive the captured this.
        QObject::connect(&FRun, &TDownloadRun::stepState,
                         [this](int entry, const QString& text, int percent) {
                             FStates[entry] << text;
                             FPercents[entry] << percent;
                         });
    }

    // Copies the current settings so the fields set in SetUp stay, then gives the same pair both
    // to the list, for link queries, and to the options the run is started with.
    void setCredentials(const TUserPass& pass) {
        TLinkAddSettings settings = FList.settings();
        settings.Credentials = pass;
        FList.setSettings(settings);
        FOptions.Credentials = pass;
    }

    // Runs the list and waits for the end. The connection lives no longer than this call, so a
    // later run never reaches its locals.
    bool runToEnd(int timeoutMs = 120000) {
        // Returns false when the run refuses to start or when runEnded has not come within
        // timeoutMs; otherwise FReport holds the report of this run.
        bool ended = false;
        QObject context;
        QObject::connect(&FRun, &TDownloadRun::runEnded, &context, [&](const TRunReport& report) {
            ended = true;
            FReport = report;
        });
        // The run takes the current items, options and conversion settings, so tests change
        // FOptions and FConversion before calling this.
        if (!FRun.StartDownloadBtnClick(FList.items(), FOptions, FConversion))
            return false;
        // ended is only set by the runEnded slot, so on a timeout FReport keeps whatever it held
        // before the call.
        return waitUntil([&] { return ended; }, timeoutMs);
    }

    // Path of a file the run saved into the Downloaded folder under the output folder set in
    // SetUp.
    QString downloaded(const QString& name) const {
        return FBench.path(QStringLiteral("Out/Downloaded/") + name);
    }

    TMonitorBench FBench;
    TMediaServer FServer;
    TDownloadList FList;
    TDownloadRun FRun{*FBench.FCore, FBench.FPrompt};
    ConversionSettings FConversion;
    TDownloadRunOptions FOptions;
    // Filled by runToEnd from the runEnded signal.
    TRunReport FReport;
    // Every state text per entry, in the order stepState sent it; these lists are never cleared
    // within a test.
    QMap<int, QStringList> FStates;
    // The percent sent with each state, kept in step with FStates.
    QMap<int, QList<int>> FPercents;
};

TEST_F(DownloaderRunTest, InspectingAPageFindsFormatsNameSubtitlesAndThumbnail) {
    // Adding a link queries the page, and the list then holds one item carrying the formats, name,
    // subtitles and thumbnail found.
    ASSERT_TRUE(FList.AddDownloadLink(FServer.url("one.html")));
    const TDownloadItem& one = FList.items().at(0);
    EXPECT_EQ(one.Formats, QStringList({"MP4, UNKNOWN"}));
    EXPECT_EQ(one.FormatIntegers, QStringList({"0"}));
    EXPECT_EQ(one.FormatIndex, 0);
    EXPECT_EQ(one.OutputFileName, QStringLiteral("NA - Clip One (1)"));
    EXPECT_EQ(one.Subtitles, QStringList({"Do not download subtitles"}));
    ASSERT_FALSE(one.ImagePath.isEmpty());
    EXPECT_EQ(TImageResizer::JpegSize(one.ImagePath), std::make_pair(200, 112));
    // Only the thumbnail is left of the thumbnail query; the video itself was not fetched.
    EXPECT_EQ(QDir(FBench.FCore->folders().FTempFolder).entryList(QDir::Files),
              QStringList({QFileInfo(one.ImagePath).fileName()}));

    ASSERT_TRUE(FList.AddDownloadLink(FServer.url("subs.html")));
    EXPECT_EQ(FList.items().at(1).Subtitles,
              QStringList({"Do not download subtitles", "EN", "FR"}));
    // A PNG poster is not used.
    ASSERT_TRUE(FList.AddDownloadLink(FServer.url("png.html")));
    EXPECT_TRUE(FList.items().at(2).ImagePath.isEmpty());

    // A page with no formats is refused and logged with the reason, and the count stays at the
    // three links added before it.
    EXPECT_FALSE(FList.AddDownloadLink(FServer.url("none.html")));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Unable to add ") + FServer.url("none.html") +
                           QStringLiteral(". (Couldn't find any formats)")));
    EXPECT_EQ(FList.count(), 3);
}

TEST_F(DownloaderRunTest, PlaylistIdsLeadToWatchLinks) {
    // The playlist ids become watch links on the configured WatchHost, in page order.
    EXPECT_EQ(FList.PlaylistLinks(FServer.url("two.html")),
              QStringList({FServer.host() + "/watch?v=two-1", FServer.host() + "/watch?v=two-2"}));
    // AddPlaylist then adds both links and logs how many it found.
    ASSERT_TRUE(FList.AddPlaylist(FServer.url("two.html"), true));
    EXPECT_EQ(FList.count(), 2);
    EXPECT_TRUE(mainLogHas(QStringLiteral("Found 2 videos.")));
    // A page without ids gives an empty list rather than a failure.
    EXPECT_TRUE(FList.PlaylistLinks(FServer.url("none.html")).isEmpty());
}

// Every query the downloader makes ends with "--" and the link as one argument, so no link is
// ever read as an option, legal links that hold "--exec" included; links that a blank, a quote
// or a control character would split never reach the tool.
TEST_F(DownloaderRunTest, HostileLinksRunNothing) {
    // The recorder takes the place of the download tool and records each argument list it is
    // called with, so the counts below count queries made, not items added.
    TRecordingYoutubedl recorder(FBench.path(QStringLiteral("recorder")));
    TLinkAddSettings settings = FList.settings();
    settings.YoutubedlPath = recorder.program();
    FList.setSettings(settings);
    const QString marker = FBench.path(QStringLiteral("executed"));
    // The three cases break the link with a tab, with a quote, and with newlines.
    const QStringList refused = {FServer.url("one.html") + " --exec=touch\t" + marker,
                                 FServer.url("one.html") + "\" --exec \"touch " + marker,
                                 FServer.url("one.html") + "\n--exec\ntouch"};
    for (const QString& link : refused)
        EXPECT_FALSE(FList.AddDownloadLink(link)) << link.toStdString();
    EXPECT_TRUE(recorder.calls().isEmpty());

    // These contain no blank, quote or control character, so they do reach the tool; only the
    // first is a real page, and the other two are shaped like options.
    const QStringList legal = {FServer.url("one.html?a=--exec=touch%20") + marker,
                               "--exec=touch" + marker, "-o" + marker};
    for (const QString& link : legal)
        FList.AddDownloadLink(link);
    // The option-shaped link gives no playlist entries but adds one recorded query.
    EXPECT_TRUE(FList.PlaylistLinks("--exec=touch" + marker).isEmpty());
    ASSERT_EQ(FList.count(), 1);
    EXPECT_EQ(FList.items().at(0).Link, legal.at(0));
    QStringList called;
    for (const QStringList& call : recorder.calls()) {
        // Each recorded call must end with "--" followed by the link, so the next-to-last argument
        // is checked and the last one is taken as the link queried.
        ASSERT_GE(call.size(), 2);
        EXPECT_EQ(call.at(call.size() - 2), QStringLiteral("--")) << call.join(' ').toStdString();
        called << call.last();
    }
    // Four queries for each link, and one for the playlist.
    EXPECT_EQ(called.count(legal.at(0)), 4);
    // The second legal link is queried four times when added, plus once by the PlaylistLinks call
    // above, giving 5; 4 + 5 + 4 makes the 13 calls, so no other query ran.
    EXPECT_EQ(called.count(legal.at(1)), 5);
    EXPECT_EQ(called.count(legal.at(2)), 4);
    EXPECT_EQ(called.size(), 13);
    // The marker file would only exist if a touch command had run.
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Unable to add ")));
}

// The second link's page never answers, so only killing its queries ends the wait: Abort
// returns at once, nothing holds the link and the credentials file the queries read is gone.
TEST_F(DownloaderRunTest, AbortKillsTheRunningQueriesAndKeepsWhatWasAdded) {
    // With credentials set, the queries read a credentials file, which the test counts while the
    // page hangs.
    setCredentials({QStringLiteral("someone"), QStringLiteral("pw")});
    const QString hanging = FServer.url(QStringLiteral("hang/abort.html"));
    const QDir temp(FBench.FCore->folders().FTempFolder);
    qsizetype credentialsWhileWaiting = -1;
    QElapsedTimer sinceAbort;
    // The callback runs while the server is holding the request for the hanging page, that is
    // while a query waits on it; it counts the .conf files at that moment and calls Abort from
    // inside the wait.
    FServer.whenHanging(QStringLiteral("hang/abort.html"), [&] {
        credentialsWhileWaiting = temp.entryList({QStringLiteral("*.conf")}, QDir::Files).size();
        sinceAbort.start();
        FList.Abort();
    });
    FList.BeginAdding();
    // one.html is added before the hanging link, and subs.html, which comes after it, must not be
    // added once Abort ran; the empty string adds nothing.
    FList.BatchAdd({FServer.url("one.html"), "", hanging, FServer.url("subs.html")}, true);
    // The timer is valid only if the hang callback started it.
    ASSERT_TRUE(sinceAbort.isValid()) << "the page was never asked for";
    // BatchAdd must return within 5000 ms of Abort.
    EXPECT_LT(sinceAbort.elapsed(), 5000);
    // Exactly one credentials file existed while the query waited.
    EXPECT_EQ(credentialsWhileWaiting, 1);
    EXPECT_EQ(FList.count(), 1);
    EXPECT_EQ(processesHolding(hanging), QStringList());
    EXPECT_EQ(processesHolding(FServer.url("subs.html")), QStringList());
    EXPECT_EQ(temp.entryList({QStringLiteral("*.conf")}, QDir::Files), QStringList());
}

TEST_F(DownloaderRunTest, PageDownloadPassesTheOutputTest) {
    ASSERT_TRUE(FList.AddDownloadLink(FServer.url("one.html")));
    // The run must end within the default 120000 ms.
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(FReport.Completed);
    EXPECT_TRUE(FReport.FailedOutputs.isEmpty()) << toStd(FReport.FailedOutputs).size();
    EXPECT_EQ(streamKinds(downloaded("NA - Clip One (1).mp4")), QStringList({"video", "audio"}));
    // Entry 0 is the only entry; its first two states and its last are checked, and the states in
    // between are not.
    EXPECT_EQ(FStates[0].first(), QStringLiteral("Waiting..."));
    EXPECT_EQ(FStates[0].at(1), QStringLiteral("Starting..."));
    EXPECT_EQ(FStates[0].last(), QStringLiteral("Done"));
    EXPECT_EQ(FPercents[0].last(), 100);
    EXPECT_TRUE(mainLogHas(QStringLiteral("Downloading took ")));
    EXPECT_TRUE(mainLogHas(QStringLiteral(" could locate all output files.")));
    // The last notice the host received must report the finished download.
    ASSERT_FALSE(FBench.FHost.notices.isEmpty());
    EXPECT_TRUE(FBench.FHost.notices.last().endsWith(QStringLiteral(" finished downloading.")));
}

TEST_F(DownloaderRunTest, SplitVideoIsFetchedWithItsAudioAndMuxed) {
    // The same check runs for a DASH and an HLS manifest; Clear makes item 0 the manifest just
    // added.
    for (const QString& manifest :
         {QStringLiteral("dash/manifest.mpd"), QStringLiteral("hls/master.m3u8")}) {
        FList.Clear();
        ASSERT_TRUE(FList.AddDownloadLink(FServer.url(manifest))) << manifest.toStdString();
        // item refers into the list and stays valid only until the Clear at the start of the next
        // pass.
        const TDownloadItem& item = FList.items().at(0);
        // The video-only format is the best and comes last.
        ASSERT_EQ(item.FormatIndex, item.Formats.size() - 1);
        ASSERT_TRUE(item.Formats.last().contains(QStringLiteral("VIDEO, ONLY")));
        ASSERT_TRUE(runToEnd()) << manifest.toStdString();
        EXPECT_TRUE(FReport.FailedOutputs.isEmpty()) << manifest.toStdString();
        const QString final = downloaded(item.OutputFileName + QStringLiteral(".mp4"));
        EXPECT_EQ(streamKinds(final), QStringList({"video", "audio"})) << manifest.toStdString();
        // The companion and the muxed file are gone; the final name holds the muxed result.
        EXPECT_EQ(QDir(FBench.path("Out/Downloaded")).entryList(QDir::Files),
                  QStringList({QFileInfo(final).fileName()}));
        // The final file is removed so the next manifest's folder check sees only its own result.
        QFile::remove(final);
    }
}

TEST_F(DownloaderRunTest, FailedCompanionLeavesTheFilesAndFailsTheEntry) {
    ASSERT_TRUE(FList.AddDownloadLink(FServer.url("dash/manifest.mpd")));
    // The audio format of the manifest is offered under a code the site does not know.
    TDownloadItem& item = FList.item(0);
    // indexOf gives -1 when no format has code 1, which the assert below catches; the cast turns
    // qsizetype into int.
    const int audio = static_cast<int>(item.FormatIntegers.indexOf(QStringLiteral("1")));
    ASSERT_GE(audio, 0);
    // item is a non-const reference, so the changed code reaches the items runToEnd hands to the
    // run.
    item.FormatIntegers[audio] = QStringLiteral("nosuchformat");
    ASSERT_TRUE(runToEnd());
    const QString final = downloaded(item.OutputFileName + QStringLiteral(".mp4"));
    // The entry's final path is reported as failed even though a file exists there.
    EXPECT_EQ(FReport.FailedOutputs, QStringList({final}));
    // Not renamed: the video-only download is still there under its own name, and no mux ran.
    EXPECT_EQ(streamKinds(final), QStringList({"video"}));
    EXPECT_TRUE(mainLogHas(QStringLiteral("because an earlier step failed.")));
    // The failing companion download leaves this exit-code state among the entry's states.
    EXPECT_TRUE(FStates[0].contains(QStringLiteral("Error code: 1")));
}

TEST_F(DownloaderRunTest, CredentialsNeverShowInProcessesOrLogs) {
    // The password holds both kinds of quote, and the searches below also look for its prefix, so
    // even a partial copy in a command line or a log is found.
    const QString password = QStringLiteral("pw-9f3a'\"x");
    setCredentials({QStringLiteral("someone"), password});
    // slow.html keeps the download running long enough for the processes to be inspected.
    ASSERT_TRUE(FList.AddDownloadLink(FServer.url("slow.html")));
    bool seenRunning = false;
    QStringList leaks;
    QObject context;
    QObject::connect(
        &FRun, &TDownloadRun::stepState, &context, [&](int, const QString&, int percent) {
            // The first state with a positive percent shows a download in progress; the processes
            // are checked once at that moment, and then the run is stopped so the test ends
            // quickly.
            if (percent > 0 && !seenRunning) {
                seenRunning = true;
                leaks << processesHolding(password) << processesHolding(QStringLiteral("pw-9f3a"));
                FRun.StopRun();
            }
        });
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(seenRunning);
    EXPECT_TRUE(leaks.isEmpty()) << toStd(leaks).size();
    // The log files on disk, the main log page and the download log page are all searched for the
    // prefix.
    EXPECT_FALSE(filesHold(FBench.FCore->folders().FLogFolder, QStringLiteral("pw-9f3a")));
    EXPECT_FALSE(TAppLog::instance().page(TLogPage::MainLog).join("\n").contains("pw-9f3a"));
    EXPECT_FALSE(TAppLog::instance().page(TLogPage::DownloadLog).join("\n").contains("pw-9f3a"));
    // The credentials file is gone once the run ended.
    EXPECT_TRUE(QDir(FBench.FCore->folders().FTempFolder)
                    .entryList({QStringLiteral("*.conf")}, QDir::Files)
                    .isEmpty());
}

TEST_F(DownloaderRunTest, StopEndsEveryDownload) {
    // Three slow pages give three entries that are still downloading when the stop comes.
    for (int page = 1; page <= 3; ++page)
        ASSERT_TRUE(FList.AddDownloadLink(FServer.url(QStringLiteral("slow%1.html").arg(page))))
            << TAppLog::instance().page(TLogPage::MainLog).join("\n").toStdString();
    // With DownloadCount at 3, the stop below comes only once all three entries have sent a
    // positive percent.
    FOptions.DownloadCount = 3;
    FOptions.NoDoubleDownload = false;
    QSet<int> downloading;
    QObject context;
    QObject::connect(&FRun, &TDownloadRun::stepState, &context,
                     [&](int entry, const QString&, int percent) {
                         if (percent > 0 && !downloading.contains(entry)) {
                             downloading.insert(entry);
                             if (downloading.size() == 3)
                                 FRun.StopRun();
                         }
                     });
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(FReport.Completed);
    // WaitForEncoders must report within 10000 ms before the processes are checked.
    EXPECT_TRUE(FRun.monitor().WaitForEncoders(10000));
    // Every slow link starts with host/slow, so this one search covers all three entries.
    EXPECT_TRUE(processesHolding(FServer.host() + "/slow").isEmpty());
    for (int entry = 0; entry < 3; ++entry)
        EXPECT_EQ(FStates[entry].last(), QStringLiteral("Stopped")) << entry;
    // What the download tool keeps to continue later stays; no list file or config is left.
    EXPECT_TRUE(QDir(FBench.FCore->folders().FTempFolder)
                    .entryList({QStringLiteral("*.txt"), QStringLiteral("*.conf")}, QDir::Files)
                    .isEmpty());
}

TEST_F(DownloaderRunTest, ConvertedDownloadGetsAUniqueName) {
    ASSERT_TRUE(FList.AddDownloadLink(FServer.url("clip.mp4")));
    FOptions.ConvertDownloaded = true;
    FConversion.VideoCodecIndex = vcDirectCopy;
    FConversion.AudioCodecIndex = acMp3;
    FConversion.ContainerIndex = ctMKV;
    QDir().mkpath(FConversion.OutputFolder);
    // A file already holds the name the converted download would take; the run is expected to
    // write to the name with _1 before the extension instead.
    const QString taken = FBench.path(QStringLiteral("Out/NA - clip.mp4"));
    writeTextFile(taken, QStringLiteral("keep me"));
    ASSERT_TRUE(runToEnd());
    // The existing file keeps its content, so it was not overwritten.
    EXPECT_EQ(readTextFile(taken), QStringLiteral("keep me"));
    // Although the container index is MKV, the converted file is expected under .mp4 with both
    // streams.
    EXPECT_EQ(streamKinds(FBench.path(QStringLiteral("Out/NA - clip_1.mp4"))),
              QStringList({"video", "audio"}));
}

} // namespace

namespace {

// A download that succeeds and a conversion of it that fails once FFmpeg has opened its output:
// the failure is told as a conversion failure, and no empty output is left.
TEST_F(DownloaderRunTest, FailedConversionIsToldAsSuchAndLeavesNoFile) {
    ASSERT_TRUE(FList.AddDownloadLink(FServer.url("clip.mp4")));
    FOptions.ConvertDownloaded = true;
    FConversion.VideoCodecIndex = vcDirectCopy;
    FConversion.AudioCodecIndex = acMp3;
    FConversion.ContainerIndex = ctMKV;
    // Read when FFmpeg sets up its filters, after it has created the output file.
    FConversion.CustomFFmpegAudioOn = true;
    FConversion.CustomFFmpegAudio = QStringLiteral("-af nosuchfilter");
    ASSERT_TRUE(runToEnd());
    // The download itself stays in Out/Downloaded even though its conversion failed.
    EXPECT_TRUE(QFile::exists(downloaded(QStringLiteral("NA - clip.mp4"))));
    const QString converted = FBench.path(QStringLiteral("Out/NA - clip.mp4"));
    // Only the conversion output is reported as failed, and it must not exist on disk.
    EXPECT_EQ(FReport.FailedOutputs, QStringList({converted}));
    EXPECT_FALSE(QFile::exists(converted));
    ASSERT_FALSE(FBench.FPrompt.messages.isEmpty());
    // The prompt message starts with the application title and gives the count of failed
    // conversions, here 1.
    EXPECT_TRUE(FBench.FPrompt.messages.last().startsWith(
        FBench.FCore->applicationTitle() +
        QStringLiteral(" failed to convert 1 downloaded files. Please check logs.")))
        << FBench.FPrompt.messages.last().toStdString();
}

} // namespace
