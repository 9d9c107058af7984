#pragma once

#include <QList>
#include <QString>

namespace brivantor {

// Whether a finished output plays for as long as it should, stream by stream. A tool can exit
// normally and still write a video track of one frame beside the whole audio (MEncoder does so
// from an AVI holding MP3 audio), so the size of the file says nothing; the length each video
// and audio stream's headers give does. The lengths come from MediaInfo, loaded at start-up:
// it reads them from the headers in this process, for every container the tools write, without
// decoding the file or starting a tool.
class TStreamDurationCheck {
public:
    // The share of the expected time a stream must play; less is far too short.
    static constexpr double MinimumShare = 0.5;

    struct TStream {
        QString Kind; // "video" or "audio"
        int Number = 0;
        double Seconds = 0;
    };

    // The video and audio streams of a file whose length MediaInfo knows. Empty when MediaInfo
    // is not loaded or cannot read the file.
    static QList<TStream> Streams(const QString& path);
    // Empty when every video and audio stream of `path` plays at least `MinimumShare` of
    // `expectedSeconds` (and when nothing is expected); otherwise what falls short, e.g.
    // "its video stream plays 0.04 s of 4 s".
    static QString ShortStreams(const QString& path, double expectedSeconds);
};

} // namespace brivantor
