#include "cmdline/MencoderLimits.h"

#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

namespace brivantor {

namespace {

using Lists = TConversionLists;

QString codecRefusal(const char* kind, const char* codec) {
    return QStringLiteral("Mencoder does not support encoding %1 with %2 codec!")
        .arg(QLatin1String(kind), QLatin1String(codec));
}

// One row per codec the container cannot take from MEncoder, each with its own message.
void addAudioRows(QList<TMencoderLimits::TLimit>& limits, int container, const QList<int>& audios) {
    for (const int audio : audios)
        limits.append({container, {}, {audio}, false,
                       QStringLiteral("Mencoder does not support %1 audio in the %2 container!")
                           .arg(Lists::label(Lists::AudioCodecs(), audio),
                                Lists::label(Lists::Containers(), container))});
}

void addVideoRows(QList<TMencoderLimits::TLimit>& limits, int container, const QList<int>& videos) {
    for (const int video : videos)
        limits.append({container, {video}, {}, false,
                       QStringLiteral("Mencoder does not support %1 video in the %2 container!")
                           .arg(Lists::label(Lists::VideoCodecs(), video),
                                Lists::label(Lists::Containers(), container))});
}

QList<TMencoderLimits::TLimit> makeLimits() {
    QList<TMencoderLimits::TLimit> limits{
        {-1, {}, {acSpeex}, false, codecRefusal("audio", "Speex")},
        {-1, {}, {acOpus}, false, codecRefusal("audio", "Opus")},
        {-1, {vcProRes}, {}, false, codecRefusal("video", "ProRes")},
        {-1, {vcX265}, {}, false, codecRefusal("video", "x265")},
        {-1, {vcVP9}, {}, false, codecRefusal("video", "VP9")},
        {-1, {vcAV1}, {}, false, codecRefusal("video", "AV1")},
        // Built without faac; its libavcodec AC-3 encoder refuses the channel layout it is given.
        {-1, {}, {acAAC}, false, codecRefusal("audio", "AAC")},
        {-1, {}, {acAC3}, false, codecRefusal("audio", "AC3")},
    };
    // The MPEG muxer takes PCM (which the Ogg Vorbis chain writes first), WMA and FLAC packets
    // but never finishes a pack with them: the file stays 4 KB and MEncoder prints "Unknown
    // audio format" millions of times, for ever on a long title. Video it cannot carry leaves
    // the same empty file.
    addAudioRows(limits, ctMPEG, {acWAV, acOggVorbis, acWmav2, acFlac});
    addVideoRows(limits, ctMPEG, {vcH264, vcFLV, vcWMV, vcHuffyuv});
    // libavformat's FLV muxer crashes MEncoder on video other than FLV and H.264 and on these
    // audio codecs; Vorbis, which the Ogg chain would put there afterwards, FLV cannot hold.
    addVideoRows(limits, ctFLV, {vcMpeg1, vcMpeg2, vcXvid, vcMpeg4, vcWMV, vcVP8, vcHuffyuv});
    addAudioRows(limits, ctFLV, {acMp2, acWmav2, acFlac, acOggVorbis});
    // The 3GP muxer crashes MEncoder on every audio stream.
    limits.append({ct3GP, {}, {}, true,
                   QStringLiteral("Mencoder does not support audio in the 3GP container!")});
    // The MOV muxer writes WMA without a block size nothing can play, and crashes on FLAC.
    addAudioRows(limits, ctMOV, {acWmav2, acFlac});
    // The MP4 chain extracts the raw video stream, and the muxer takes no raw FLV, WMV or
    // Huffyuv stream.
    addVideoRows(limits, ctMP4, {vcFLV, vcWMV, vcHuffyuv});
    return limits;
}

} // namespace

const QList<TMencoderLimits::TLimit>& TMencoderLimits::Limits() {
    static const QList<TLimit> limits = makeLimits();
    return limits;
}

bool TMencoderLimits::Matches(const TLimit& limit, const ConversionSettings& settings,
                              bool withAudio) {
    if (limit.Container >= 0 && limit.Container != settings.ContainerIndex)
        return false;
    if (!limit.Videos.isEmpty() && !limit.Videos.contains(settings.VideoCodecIndex))
        return false;
    if (!limit.Audios.isEmpty() && !limit.Audios.contains(settings.AudioCodecIndex))
        return false;
    return withAudio || !limit.WithAudioOnly;
}

QString TMencoderLimits::Refusal(const ConversionSettings& settings, bool withAudio) {
    for (const TLimit& limit : Limits()) {
        if (Matches(limit, settings, withAudio))
            return limit.Message;
    }
    // Its yadif filter passes no frame.
    const bool yadif = settings.DeintMethodIndex >= 0 && settings.DeintMethodIndex <= 2;
    if (settings.EnableDeint && yadif)
        return QStringLiteral("Mencoder does not support deinterlacing with Yadif!");
    return {};
}

} // namespace brivantor
