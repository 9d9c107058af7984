#pragma once

#include <QList>
#include <QString>

namespace brivantor {

struct ConversionSettings;

// What this platform's MEncoder cannot write, in one table that every MEncoder job is checked
// against before it is built (the converter's "Encode", the DVD ripper's "Add to DVD jobs list").
// A choice in the table is refused with the row's message instead of making a line that crashes,
// runs for ever or ends with an unplayable file while MEncoder reports success.
class TMencoderLimits {
public:
    // One refused combination: the container row (-1: any container) with any of the video rows
    // (empty: any video) and any of the audio rows (empty: any audio). `WithAudioOnly` rows hold
    // only when the job writes an audio stream.
    struct TLimit {
        int Container = -1;
        QList<int> Videos;
        QList<int> Audios;
        bool WithAudioOnly = false;
        QString Message;
    };

    // Every refused combination, in the order they are checked.
    static const QList<TLimit>& Limits();
    // True when the choices fall under `limit`.
    static bool Matches(const TLimit& limit, const ConversionSettings& settings, bool withAudio);
    // The message of the first limit the choices fall under; empty when MEncoder can write them.
    // `withAudio` tells whether the job writes an audio stream at all.
    static QString Refusal(const ConversionSettings& settings, bool withAudio);
};

} // namespace brivantor
