// "Don't download again if  local file contains audio": a link whose file is already in the
// output folder with its sound is skipped, and counts as done in the progress; a copy without sound
// is fetched again. Real runs of yt-dlp against the local HTTP server, checked with MediaInfo.
#include "ConvertRunTestSupport.h"
#include "MediaServer.h"
#include "TestSupport.h"
#include "downloader/DownloadList.h"
#include "downloader/DownloadProcess.h"
#include "downloader/DownloadRun.h"
#include "log/AppLog.h"
#include "platform/MediaInfoLibrary.h"
#include "run/MyProcess.h"
#include "settings/ConversionSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

class DownloadAgainTest : public ::testing::Test {
protected:
    DownloadAgainTest() : FBench(true) {}

    void SetUp() override {
        ASSERT_TRUE(FServer.running());
        TAppLog::instance().clearPage(TLogPage::MainLog);
        ASSERT_TRUE(TMediaInfoLibrary::instance().load(FBench.programFolder()));
        TLinkAddSettings settings;
        settings.YoutubedlPath = FBench.FCore->tools().FYoutubedlPath;
        settings.TempFolder = FBench.FCore->folders().FTempFolder;
        settings.WatchHost = FServer.host();
        FList.setSettings(settings);
        FConversion.OutputFolder = FBench.path(QStringLiteral("Out"));
        FOptions.PlaySound = false;
        ASSERT_TRUE(FOptions.NoDoubleDownload) << "on unless the user turns it off";
    }

    // One press of "Download" on `links`, with a run of its own as each press makes; true when
    // the run started and ended in time. `states` gets each entry's progress texts and `started`
    // the download tool's runs.
    bool download(const QStringList& links, QMap<int, QStringList>& states, QStringList& started) {
        TDownloadList list;
        list.setSettings(FList.settings());
        for (const QString& link : links)
            EXPECT_TRUE(list.AddDownloadLink(link)) << link.toStdString();
        TDownloadRun run(*FBench.FCore, FBench.FPrompt);
        run.monitor().setSoundSearchPath({});
        FBench.FHost.progress.clear();
        run.setHost(&FBench.FHost);
        QObject::connect(&run, &TDownloadRun::stepState, &run,
                         [&](int entry, const QString& text, int percent) {
                             states[entry] << text + QStringLiteral(" ") + QString::number(percent);
                         });
        bool ended = false;
        QObject::connect(&run, &TDownloadRun::runEnded, &run, [&] { ended = true; });
        const bool began = run.StartDownloadBtnClick(list.items(), FOptions, FConversion);
        for (int index = 0; index < TDownloadRun::RunnerCount; ++index) {
            for (const TEncodeJob& job : run.runner(index).runner().EncodeJobs()) {
                if (job.ProcessPath == FBench.FCore->tools().FYoutubedlPath)
                    started << job.CommandLine;
            }
        }
        const bool done = began && waitUntil([&] { return ended; }, 120000);
        run.setHost(nullptr);
        return done;
    }

    QString downloaded(const QString& name) const {
        return FBench.path(QStringLiteral("Out/Downloaded/") + name);
    }

    TMonitorBench FBench;
    TMediaServer FServer;
    TDownloadList FList;
    ConversionSettings FConversion;
    TDownloadRunOptions FOptions;
};

TEST_F(DownloadAgainTest, AFileWithItsSoundIsSkippedAndOneWithoutIsFetchedAgain) {
    const QString page = FServer.url(QStringLiteral("one.html"));
    const QString file = downloaded(QStringLiteral("NA - Clip One (1).mp4"));
    QMap<int, QStringList> states;
    QStringList started;
    ASSERT_TRUE(download({page}, states, started));
    ASSERT_EQ(streamKinds(file), QStringList({"video", "audio"}));
    ASSERT_EQ(started.size(), 1);
    const QDateTime fetched = QFileInfo(file).lastModified();

    // Again: nothing to do, and the user is told so.
    states.clear();
    started.clear();
    FBench.FPrompt.messages.clear();
    FBench.FPrompt.captions.clear();
    EXPECT_FALSE(download({page}, states, started)) << "a run started with nothing to fetch";
    EXPECT_EQ(started, QStringList());
    EXPECT_EQ(states[0].last(), QStringLiteral("Already downloaded 100"));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Ignoring \"NA - Clip One (1).mp4\" because it "
                                          "contains audio.")));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Ignoring 1 files.")));
    EXPECT_EQ(FBench.FPrompt.captions, QStringList{QStringLiteral("Info")});
    EXPECT_EQ(FBench.FPrompt.messages,
              QStringList{QStringLiteral("Did not create any commands. Perhaps you already "
                                         "downloaded all videos? Check logs pls.")});
    EXPECT_EQ(QFileInfo(file).lastModified(), fetched);

    // With a new link beside it: only the new one is fetched, and the skipped one counts as done
    // from the start, so the progress goes 1/2 to 2/2.
    states.clear();
    started.clear();
    ASSERT_TRUE(download({page, FServer.url(QStringLiteral("clip.mp4"))}, states, started));
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started.first().contains(QStringLiteral("clip.mp4")))
        << started.first().toStdString();
    EXPECT_EQ(states[0].last(), QStringLiteral("Already downloaded 100"));
    EXPECT_EQ(states[1].last(), QStringLiteral("Done 100"));
    EXPECT_EQ(streamKinds(downloaded(QStringLiteral("NA - clip.mp4"))),
              QStringList({"video", "audio"}));
    QStringList progress = FBench.FHost.progress;
    progress.removeAll(QStringLiteral("0/0"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), QStringLiteral("1/2")) << progress.join(' ').toStdString();
    EXPECT_EQ(progress.last(), QStringLiteral("2/2")) << progress.join(' ').toStdString();
    EXPECT_EQ(QFileInfo(file).lastModified(), fetched);

    // The same name without sound is not the download: the link is handed to yt-dlp again, and
    // the new download takes a name of its own beside that file, with its sound.
    const QString silent = FBench.path(QStringLiteral("silent.mp4"));
    ASSERT_EQ(
        runProgram(ffmpegPath(), {"-v", "error", "-i", file, "-an", "-c", "copy", silent}).exitCode,
        0);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(silent, file));
    ASSERT_EQ(streamKinds(file), QStringList({"video"}));
    states.clear();
    started.clear();
    ASSERT_TRUE(download({page}, states, started));
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started.first().contains(page)) << started.first().toStdString();
    EXPECT_FALSE(states[0].contains(QStringLiteral("Already downloaded 100")));
    EXPECT_EQ(states[0].last(), QStringLiteral("Done 100"));
    EXPECT_EQ(streamKinds(file), QStringList({"video"}));
    EXPECT_EQ(streamKinds(downloaded(QStringLiteral("NA - Clip One (1)_1.mp4"))),
              QStringList({"video", "audio"}))
        << QDir(downloaded(QString())).entryList(QDir::Files).join(' ').toStdString();
}

} // namespace
