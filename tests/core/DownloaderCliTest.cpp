// brivantor-cli inspect, playlist and download as a user runs them, against a real HTTP server
// on 127.0.0.1, in a home of its own.
#include "ArgvMatch.h"
#include "CliRun.h"
#include "MediaServer.h"
#include "RecordingYoutubedl.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace brivantor;
using namespace brivantor::test;

namespace {

class DownloaderCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FServer.running());
        for (const char* folder : {"data/Brivantor", "tmp", "Documents", "Out"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        // Watch links lead to the local server.
        writeSettings(QStringLiteral("watchhost=") + FServer.host() + QLatin1Char('\n'));
    }

    QString path(const QString& relative) const { return FHome.filePath(relative); }

    // Every call of the download tool goes through a stand-in that records its arguments.
    TRecordingYoutubedl& recordCalls() {
        if (!FRecorder) {
            FRecorder = std::make_unique<TRecordingYoutubedl>(path("recorder"));
            FEnvironment.insert("PATH", FRecorder->binFolder() + QLatin1Char(':') +
                                            qEnvironmentVariable("PATH"));
        }
        return *FRecorder;
    }

    // Every call ends with "--" and the link as one argument, and no argument before it is a
    // value read from the site.
    void expectLinkLastInEveryCall(const QString& link) {
        const QList<QStringList> calls = FRecorder->calls();
        EXPECT_FALSE(calls.isEmpty());
        for (const QStringList& call : calls) {
            ASSERT_GE(call.size(), 2);
            EXPECT_EQ(call.at(call.size() - 2), QStringLiteral("--"))
                << call.join(' ').toStdString();
            EXPECT_EQ(call.last(), link) << call.join(' ').toStdString();
            EXPECT_FALSE(call.contains(QStringLiteral("--exec"))) << call.join(' ').toStdString();
        }
    }

    void writeSettings(const QString& more) {
        writeTextFile(path("data/Brivantor/Settings.ini"),
                      QStringLiteral("[Options]\nOut=%1\nplaysound=0\nconvertdownloaded=0\n")
                              .arg(path("Out")) +
                          more);
    }

    TCliResult run(const QStringList& arguments, const QByteArray& input = {}) {
        return runCli(arguments, FHome.path(), input, FEnvironment);
    }

    QTemporaryDir FHome;
    TMediaServer FServer;
    // Entries set over the isolated home's, e.g. a PATH that puts a stand-in first.
    QProcessEnvironment FEnvironment;
    std::unique_ptr<TRecordingYoutubedl> FRecorder;
};

TEST_F(DownloaderCliTest, InspectPrintsTheEntry) {
    const TCliResult result = run({"inspect", FServer.url("subs.html")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("Type: general\n"));
    EXPECT_TRUE(result.out.contains("File name: NA - With Subs (1)\n"));
    EXPECT_TRUE(result.out.contains("Format 0: code 0, MP4, UNKNOWN (extension .MP4)\n"));
    EXPECT_TRUE(result.out.contains("Preselected format: 0\n"));
    EXPECT_TRUE(result.out.contains("Subtitle 2: FR\n"));

    const TCliResult none = run({"inspect", FServer.url("none.html")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("(Couldn't find any formats)")) << none.err.toStdString();
    EXPECT_FALSE(none.err.contains("QFile::remove")) << none.err.toStdString();
    // download says why, with the tool's own word.
    const TCliResult refused = run({"download", FServer.url("none.html")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.count("Unable to add "), 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("Unable to add " + FServer.url("none.html") +
                                     ". (Couldn't find any formats: ERROR: Unsupported URL: " +
                                     FServer.url("none.html") + ")\n"))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains("QFile::remove")) << refused.err.toStdString();
    EXPECT_EQ(run({"inspect"}).exitCode, 2);
}

TEST_F(DownloaderCliTest, PlaylistPrintsIdsAndWatchLinks) {
    const TCliResult result = run({"playlist", FServer.url("two.html")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "two-1 " + FServer.host() + "/watch?v=two-1\n" + "two-2 " +
                              FServer.host() + "/watch?v=two-2\n");

    // A page on another site than the watch host: the videos' own links, and they are added.
    writeSettings(QString());
    const TCliResult site = run({"playlist", FServer.url("two.html")});
    ASSERT_EQ(site.exitCode, 0) << site.err.toStdString();
    EXPECT_EQ(site.out,
              "two-1 " + FServer.url("clip.mp4") + "\ntwo-2 " + FServer.url("clip2.webm") + "\n");
    const TCliResult added = run({"download", "--print", "--playlist", FServer.url("two.html")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(added.out.count(FServer.url("clip.mp4")), 1) << added.out.toStdString();
    EXPECT_EQ(added.out.count(FServer.url("clip2.webm")), 1) << added.out.toStdString();
}

TEST_F(DownloaderCliTest, PrintShowsEveryCommandAndRunsNothing) {
    const TCliResult result = run({"download", "--print", "--user", "someone", "--password-stdin",
                                   FServer.url("dash/manifest.mpd")},
                                  "secret-pw\n");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << result.out.toStdString();
    EXPECT_TRUE(test::hasArgs(lines.at(0), {"-f", "0", "-v", "-c", "-w"}));
    EXPECT_TRUE(test::hasArgs(lines.at(1), {"-f", "1", "-c", "-w"}));
    EXPECT_TRUE(test::hasArgs(lines.at(2), {"-c:a", "copy", "-c:v", "copy"}));
    EXPECT_TRUE(QString::fromStdString(test::argv(lines.at(3)).front())
                    .endsWith(QStringLiteral("/renametool")));
    EXPECT_TRUE(lines.at(0).contains("--config-locations"));
    EXPECT_FALSE(result.out.contains("secret-pw"));
    EXPECT_FALSE(QDir(path("Out/Downloaded")).exists());
}

TEST_F(DownloaderCliTest, DownloadRunsAListToTheEnd) {
    const QString list = writeTextFile(path("links.txt"), FServer.url("one.html") + "\n\n" +
                                                              FServer.url("clip.mp4") + "\n");
    const TCliResult result = run({"download", list});
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("Out/Downloaded/NA - Clip One (1).mp4")));
    EXPECT_TRUE(QFile::exists(path("Out/Downloaded/NA - clip.mp4")));

    const TCliResult missing =
        run({"download", "--format-code", "nosuch", FServer.url("one.html")});
    EXPECT_EQ(missing.exitCode, 1);
}

// The site's link redirects to a page whose id holds a line break and tabs; yt-dlp prints that id
// raw after its format table, as a line that reads like one more row with "--exec" in its code.
// The table ends before it: the one real format is downloaded, and nothing else runs.
TEST_F(DownloaderCliTest, RedirectToAnIdWithLineBreaksRunsNothing) {
    recordCalls();
    const QString link = FServer.url("r/video");
    const TCliResult inspected = run({"inspect", link});
    ASSERT_EQ(inspected.exitCode, 0) << inspected.err.toStdString();
    EXPECT_TRUE(inspected.out.contains("Format 0: code 0, MP4, UNKNOWN (extension .MP4)\n"));
    EXPECT_FALSE(inspected.out.contains("Format 1:")) << inspected.out.toStdString();

    const TCliResult result = run({"download", link});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("Out/Downloaded/NA - Redirected (1).mp4")));
    EXPECT_FALSE(QFile::exists(path("executed")));
    expectLinkLastInEveryCall(link);
    // The download itself is one of the calls, with exactly the row's code.
    bool downloaded = false;
    for (const QStringList& call : FRecorder->calls()) {
        const qsizetype format = call.indexOf(QStringLiteral("-f"));
        if (format >= 0) {
            downloaded = true;
            EXPECT_EQ(call.value(format + 1), QStringLiteral("0"));
        }
    }
    EXPECT_TRUE(downloaded);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two videos whose uploader and title are the same: each keeps a file of its own, in one run
// and in the next, and neither takes the other's.
TEST_F(DownloaderCliTest, VideosOfOneTitleKeepFilesOfTheirOwn) {
    const QString clip = FServer.url("same/clip.mp4");
    const QString longer = FServer.url("same/long.mp4");
    const TCliResult result = run({"download", clip, longer});
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    const QByteArray clipBytes = fileBytes(FServer.folder() + "/clip.mp4");
    const QByteArray longBytes = fileBytes(FServer.folder() + "/long.mp4");
    ASSERT_FALSE(clipBytes.isEmpty());
    EXPECT_EQ(fileBytes(path("Out/Downloaded/NA - Same Title (1).mp4")), clipBytes);
    EXPECT_EQ(fileBytes(path("Out/Downloaded/NA - Same Title (1)_1.mp4")), longBytes);

    // Again, without the check for files already downloaded: the files there are kept.
    writeSettings("doubledownload=0\n");
    const TCliResult again = run({"download", longer});
    ASSERT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    EXPECT_EQ(fileBytes(path("Out/Downloaded/NA - Same Title (1).mp4")), clipBytes);
    EXPECT_EQ(fileBytes(path("Out/Downloaded/NA - Same Title (1)_2.mp4")), longBytes);
}

// The audio-only format of a DASH page, then its video: the video's companion audio is fetched
// under a name of its own, and the audio-only download stays as it was.
TEST_F(DownloaderCliTest, VideoDownloadKeepsAnEarlierAudioDownload) {
    const QString link = FServer.url("dash/manifest.mpd");
    const TCliResult audio = run({"download", "--format-code", "1", link});
    ASSERT_EQ(audio.exitCode, 0) << audio.out.toStdString() << audio.err.toStdString();
    const QString audioFile = path("Out/Downloaded/NA - manifest.m4a");
    const QByteArray audioBytes = fileBytes(audioFile);
    ASSERT_FALSE(audioBytes.isEmpty());

    const TCliResult video = run({"download", "--format-code", "0", link});
    ASSERT_EQ(video.exitCode, 0) << video.out.toStdString() << video.err.toStdString();
    EXPECT_EQ(fileBytes(audioFile), audioBytes);
    EXPECT_TRUE(QFile::exists(path("Out/Downloaded/NA - manifest.mp4")));
    EXPECT_EQ(QDir(path("Out/Downloaded")).entryList(QDir::Files),
              QStringList({"NA - manifest.m4a", "NA - manifest.mp4"}));
}

} // namespace
