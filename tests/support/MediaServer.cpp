/*
 * Makes a shared folder of test media and pages with FFmpeg, then serves it through a Python
 * script run as a child process. MediaFolder builds the folder once per generation under a lock.
 * The constructor starts the server on that folder and reads the port from its first output line.
 * Later output lines of the form "hang /path" report hanging requests. waitForHangingRequest reads
 * them in a blocking loop and whenHanging watches for them through the event loop. Each line is
 * consumed by whichever of the two reads it.
 */
#include "MediaServer.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>
#include <memory>

namespace brivantor::test {

namespace {

// Video is input 0 and the tone is input 1, which the callers' -map 0:v and 1:a pick; the length
// gets two decimals, so 2 becomes "2.00".
QStringList lavfiClip(double seconds, const QString& size) {
    const QString length = QString::number(seconds, 'f', 2);
    return {"-f", "lavfi",
            "-i", QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size, length),
            "-f", "lavfi",
            "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(length)};
}

void writePage(const QDir& folder, const QString& name, const QString& title, const QString& head,
               const QString& body) {
    // Makes the page's own folder first, e.g. watch for "watch/index.html".
    folder.mkpath(QFileInfo(folder.filePath(name)).path());
    // title, head and body go into the page as given, with no escaping.
    writeTextFile(folder.filePath(name), QStringLiteral("<html><head><title>") + title +
                                             QStringLiteral("</title>") + head +
                                             QStringLiteral("</head><body>") + body +
                                             QStringLiteral("</body></html>\n"));
}

// FFmpeg writes a manifest's segments beside it, so a manifest cannot come from the shared
// media cache, which keeps one file per recipe.
void makeManifest(const QString& path, const QStringList& inputsAndOptions) {
    const TRunResult result =
        runProgram(QStringLiteral("ffmpeg"),
                   QStringList{"-v", "error", "-y"} + inputsAndOptions + QStringList{path});
    // Fails the test on an FFmpeg error or a missing manifest, but returns anyway, so the later
    // recipes still run.
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

void makeStreams(const QDir& folder) {
    const QString clip = folder.filePath("clip.mp4");
    // -shortest ends each file at the shorter of the video and the tone.
    makeMedia(clip, lavfiClip(2, "320x240") + QStringList{"-c:v", "libx264", "-preset", "ultrafast",
                                                          "-c:a", "aac", "-shortest"});
    makeMedia(folder.filePath("clip2.webm"),
              lavfiClip(2, "320x240") + QStringList{"-c:v", "libvpx", "-deadline", "realtime",
                                                    "-c:a", "libvorbis", "-shortest"});
    // A 12-second clip at 300k, longer than the others; the slow pages point at it under /slow/.
    makeMedia(folder.filePath("long.mp4"),
              lavfiClip(12, "320x240") + QStringList{"-c:v", "libx264", "-preset", "ultrafast",
                                                     "-b:v", "300k", "-c:a", "aac", "-shortest"});
    makeMedia(folder.filePath("poster.jpg"),
              {"-f", "lavfi", "-i", "testsrc=size=1280x720", "-frames:v", "1"});
    makeMedia(folder.filePath("poster.png"),
              {"-f", "lavfi", "-i", "testsrc=size=640x480", "-frames:v", "1"});
    folder.mkpath("dash");
    // Video and audio go into separate adaptation sets; two-second segments of a four-second clip
    // give two segments per stream.
    makeManifest(folder.filePath("dash/manifest.mpd"),
                 lavfiClip(4, "320x240") +
                     QStringList{"-map", "0:v", "-map", "1:a", "-c:v", "libx264", "-preset",
                                 "ultrafast", "-c:a", "aac", "-seg_duration", "2",
                                 "-adaptation_sets", "id=0,streams=v id=1,streams=a", "-f",
                                 "dash"});
    folder.mkpath("dashw");
    // The same layout with VP9 video and Opus audio in WebM segments.
    makeManifest(folder.filePath("dashw/manifest.mpd"),
                 lavfiClip(4, "320x240") + QStringList{"-map",
                                                       "0:v",
                                                       "-map",
                                                       "1:a",
                                                       "-c:v",
                                                       "libvpx-vp9",
                                                       "-deadline",
                                                       "realtime",
                                                       "-b:v",
                                                       "200k",
                                                       "-c:a",
                                                       "libopus",
                                                       "-dash_segment_type",
                                                       "webm",
                                                       "-seg_duration",
                                                       "2",
                                                       "-adaptation_sets",
                                                       "id=0,streams=v id=1,streams=a",
                                                       "-f",
                                                       "dash"});
    // The same manifest with its segments where the server never answers.
    folder.mkpath("dashhang");
    // Reuses the H.264 manifest written just above, so this step must follow it.
    QString manifest = readTextFile(folder.filePath("dash/manifest.mpd"));
    const qsizetype period = manifest.indexOf(QLatin1String("<Period"));
    EXPECT_GE(period, 0);
    // Inserts BaseURL just after the closing '>' of the opening Period tag, so segment paths
    // resolve under /hang/dash/.
    manifest.insert(manifest.indexOf(QLatin1Char('>'), period) + 1,
                    QStringLiteral("<BaseURL>/hang/dash/</BaseURL>"));
    writeTextFile(folder.filePath("dashhang/manifest.mpd"), manifest);
    folder.mkpath("hls");
    // FFmpeg names the variant playlists itself; the master is what the test needs.
    const QStringList hls = QStringList{"-v", "error", "-y"} + lavfiClip(4, "320x240") +
                            QStringList{"-map",
                                        "0:v",
                                        "-map",
                                        "1:a",
                                        "-c:v",
                                        "libx264",
                                        "-preset",
                                        "ultrafast",
                                        "-c:a",
                                        "aac",
                                        "-f",
                                        "hls",
                                        "-hls_time",
                                        "2",
                                        "-hls_playlist_type",
                                        "vod",
                                        "-master_pl_name",
                                        "master.m3u8",
                                        "-var_stream_map",
                                        "v:0,agroup:aud a:0,agroup:aud,default:yes,language:en",
                                        folder.filePath("hls/stream_%v.m3u8")};
    // Run through runProgram rather than makeManifest, because only the master playlist is checked
    // here.
    const TRunResult result = runProgram(QStringLiteral("ffmpeg"), hls);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("hls/master.m3u8")));
}

void makePages(const QDir& folder) {
    // Arguments are file name, title, head and body; every page here passes an empty head.
    writePage(folder, "one.html", "Clip One", "",
              "<video src=\"clip.mp4\" poster=\"poster.jpg\"></video>");
    writePage(folder, "png.html", "Png Poster", "",
              "<video src=\"clip.mp4\" poster=\"poster.png\"></video>");
    writePage(folder, "two.html", "Two Clips", "",
              "<video src=\"clip.mp4\"></video><video src=\"clip2.webm\"></video>");
    writePage(folder, "subs.html", "With Subs", "",
              "<video src=\"clip.mp4\"><track kind=\"subtitles\" src=\"en.vtt\" srclang=\"en\">"
              "<track kind=\"subtitles\" src=\"fr.vtt\" srclang=\"fr\"></video>");
    // Written beside subs.html so its relative track sources find them.
    writeTextFile(folder.filePath("en.vtt"), "WEBVTT\n\n00:00.000 --> 00:01.000\nHello\n");
    writeTextFile(folder.filePath("fr.vtt"), "WEBVTT\n\n00:00.000 --> 00:01.000\nBonjour\n");
    writePage(folder, "none.html", "Nothing", "", "No video");
    // An absolute source, so it resolves from the server root and not from the page's folder.
    writePage(folder, "slow.html", "Slow Clip", "", "<video src=\"/slow/long.mp4\"></video>");
    // Pages of their own title, so parallel downloads write files of their own.
    for (int page = 1; page <= 8; ++page)
        writePage(folder, QStringLiteral("slow%1.html").arg(page),
                  QStringLiteral("Slow Clip %1").arg(page), "",
                  "<video src=\"/slow/long.mp4\"></video>");
    // A page in a subfolder with an absolute source, so the clip is still found at the root.
    writePage(folder, "watch/index.html", "Watched", "", "<video src=\"/clip.mp4\"></video>");
}

} // namespace

// The media are made once for the build tree and shared by every test process (ctest runs each
// test in a process of its own); a lock keeps two processes from making them at once, and the
// marker names the generation so a changed recipe makes them anew.
QString TMediaServer::MediaFolder() {
    static const QString folder = QStringLiteral(BRIVANTOR_TEST_MEDIA_DIR);
    static const QByteArray generation = "downloader media 3";
    QLockFile lock(folder + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // Held until return, so a second process blocks here until the first has made the media or
    // failed.
    EXPECT_TRUE(lock.lock());
    QFile marker(QDir(folder).filePath(QStringLiteral("ready")));
    // A marker holding the current generation means the media are done; anything else wipes the
    // folder and rebuilds it.
    if (marker.open(QIODevice::ReadOnly) && marker.readAll() == generation)
        return folder;
    marker.close();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    makeStreams(QDir(folder));
    makePages(QDir(folder));
    // No marker after any failure in this test, so the next process builds the media again.
    if (!::testing::Test::HasFailure() && marker.open(QIODevice::WriteOnly))
        marker.write(generation);
    return folder;
}

TMediaServer::TMediaServer() {
    const QString media = MediaFolder();
    FServer.setProgram(QStringLiteral("python3"));
    // The script gets the media folder and RatePerConnection as arguments.
    FServer.setArguments({QStringLiteral(BRIVANTOR_TEST_SUPPORT_DIR "/media_server.py"), media,
                          QString::number(RatePerConnection)});
    // The server's standard error goes to the test's own, which leaves standard output for the
    // port and the hang lines.
    FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FServer.start();
    // Allows 10 s to start and another 10 s for the first output line.
    if (!FServer.waitForStarted(10000) || !FServer.waitForReadyRead(10000)) {
        ADD_FAILURE() << "the media server did not start";
        return;
    }
    // The first line is taken as the port: "8000\n" gives 8000, and a non-number gives 0, which
    // fails the check below.
    FPort = FServer.readLine().trimmed().toInt();
    EXPECT_GT(FPort, 0);
}

TMediaServer::~TMediaServer() {
    FServer.terminate();
    // Asks the server to stop first and kills it only if it is still running after 5 s.
    if (!FServer.waitForFinished(5000))
        FServer.kill();
    FServer.waitForFinished(5000);
}

QString TMediaServer::url(const QString& path) const {
    return host() + QLatin1Char('/') + path;
}

bool TMediaServer::waitForHangingRequest(const QString& path, int timeoutMs) {
    const QByteArray wanted = "hang /" + path.toUtf8();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Reads only whole lines; a partial line stays buffered for the next pass.
        while (FServer.canReadLine()) {
            if (FServer.readLine().trimmed() == wanted)
                return true;
        }
        // Each wait uses only the time left, so the loop keeps within timeoutMs and ends early if
        // the server stops.
        if (deadline.hasExpired() ||
            !FServer.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
}

void TMediaServer::whenHanging(const QString& path, const std::function<void()>& action) {
    const QByteArray wanted = "hang /" + path.toUtf8();
    // The connection sits in a shared pointer copied into the handler, so the handler can
    // disconnect itself at the first match and action runs only once.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(&FServer, &QProcess::readyReadStandardOutput, &FServer, [=, this] {
            // Runs only when the event loop delivers readyRead, and every line read here is gone
            // for waitForHangingRequest.
            while (FServer.canReadLine()) {
                if (FServer.readLine().trimmed() == wanted) {
                    QObject::disconnect(*connection);
                    action();
                    return;
                }
            }
        });
}

QString TMediaServer::folder() const {
    // Goes through MediaFolder, so each call takes the lock and checks the marker again.
    return MediaFolder();
}

} // namespace brivantor::test
