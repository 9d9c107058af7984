// brivantor-cli inspect, playlist and download as a user runs them, against a real HTTP server
// on 127.0.0.1, in a home of its own.
#include "ArgvMatch.h"
#include "CliRun.h"
#include "MediaServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

    void writeSettings(const QString& more) {
        writeTextFile(path("data/Brivantor/Settings.ini"),
                      QStringLiteral("[Options]\nOut=%1\nplaysound=0\nconvertdownloaded=0\n")
                              .arg(path("Out")) +
                          more);
    }

    TCliResult run(const QStringList& arguments, const QByteArray& input = {}) {
        return runCli(arguments, FHome.path(), input);
    }

    QTemporaryDir FHome;
    TMediaServer FServer;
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
    EXPECT_EQ(run({"inspect"}).exitCode, 2);
}

TEST_F(DownloaderCliTest, PlaylistPrintsIdsAndWatchLinks) {
    const TCliResult result = run({"playlist", FServer.url("two.html")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "two-1 " + FServer.host() + "/watch?v=two-1\n" + "two-2 " +
                              FServer.host() + "/watch?v=two-2\n");

    // Without the setting the links are the site's own, over https.
    writeSettings(QString());
    const TCliResult site = run({"playlist", FServer.url("two.html")});
    ASSERT_EQ(site.exitCode, 0) << site.err.toStdString();
    EXPECT_EQ(site.out, "two-1 https://www.youtube.com/watch?v=two-1\n"
                        "two-2 https://www.youtube.com/watch?v=two-2\n");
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

} // namespace
