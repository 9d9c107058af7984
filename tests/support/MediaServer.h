#pragma once

#include <QProcess>
#include <QString>
#include <functional>

namespace brivantor::test {

// A real HTTP server on 127.0.0.1 serving pages and media made with FFmpeg:
//   one.html       one <video> and a JPEG poster (og:image)
//   png.html       one <video> and a PNG poster
//   two.html       two videos (a playlist)
//   subs.html      one video with English and French <track> subtitles
//   none.html      no video
//   clip.mp4       a direct media file (2 s, 320x240, H.264 and AAC)
//   dash/manifest.mpd   DASH, MP4 video-only and M4A audio-only
//   dashw/manifest.mpd  DASH, WebM video-only and audio-only
//   hls/master.m3u8     HLS master with a separate audio group
//   slow.html      a long clip served from /slow/ at `RatePerConnection` bytes per second
//   slow1.html ... slow8.html   the same, each page with a title of its own
//   watch/?v=ID    the watch page playlist ids lead to
//   hang/...       never answered: the request is held until the client drops it
//   dashhang/manifest.mpd  the DASH manifest with its segments under hang/: the link adds, its
//                  downloads wait for ever
class TMediaServer {
public:
    static constexpr int RatePerConnection = 100 * 1024;

    // Makes the media once per process and starts the server; fails the test on error.
    TMediaServer();
    ~TMediaServer();

    bool running() const { return FPort > 0; }
    QString url(const QString& path) const;
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }
    QString folder() const;
    // Waits for a request of `path` (under hang/) to arrive; false when none came in
    // `timeoutMs`. Requests of other paths that came meanwhile are passed over.
    bool waitForHangingRequest(const QString& path, int timeoutMs = 60000);
    // Calls `action` from the event loop once a request of `path` (under hang/) has arrived.
    void whenHanging(const QString& path, const std::function<void()>& action);

    // The media folder shared by every server of this process.
    static QString MediaFolder();

private:
    QProcess FServer;
    int FPort = 0;
};

} // namespace brivantor::test
