/*
 * Moves profile values between profile files, the editor's reset values and ConversionSettings.
 * Read and Write use fifteen keys in section Main. ApplyTo and FromSettings translate the
 * profile's size and frame-rate texts to and from the settings' row numbers through the list
 * labels, and send the two custom texts to the FFmpeg or MEncoder fields according to the encoder.
 * Every other list choice is a row number on both sides and is copied as it is.
 */
#include "settings/Profile.h"

#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/SettingsFile.h"

namespace brivantor {

namespace {

// The one section used by every read and every write.
const QString kMain = QStringLiteral("Main");

// "576 (PAL)" must give "576": a blank left in a size would split the scale filter into two
// arguments.
QString withoutPal(QString text) {
    // The match ignores letter case and only the ends are trimmed: "720x576 (pal)" becomes
    // "720x576 " and then "720x576".
    return text.remove(QStringLiteral("(PAL)"), Qt::CaseInsensitive).trimmed();
}

int readRow(const TSettingsFile& file, const QString& key, int defaultRow,
            const QStringList& list) {
    // The stored number goes through rowOrNone, so a row beyond the list selects nothing instead
    // of pointing past its end.
    return TConversionLists::rowOrNone(list, file.readInteger(kMain, key, defaultRow));
}

} // namespace

void TProfile::Read(const TSettingsFile& file) {
    using L = TConversionLists;
    // The defaults given here equal the member initialisers, so a missing key leaves the same
    // value as a fresh TProfile.
    VCodec = readRow(file, QStringLiteral("VCodec"), 2, L::VideoCodecs());
    VBitrate = file.readString(kMain, QStringLiteral("VBitrate"), QStringLiteral("1024"));
    VideoSize =
        withoutPal(file.readString(kMain, QStringLiteral("VideoSize"), QStringLiteral("512x384")));
    Width = withoutPal(file.readString(kMain, QStringLiteral("Width"), QStringLiteral("512")));
    Height = withoutPal(file.readString(kMain, QStringLiteral("Height"), QStringLiteral("384")));
    // The frame rate, the bitrates and the custom texts are kept exactly as read, without the
    // "(PAL)" cleanup.
    FPS = file.readString(kMain, QStringLiteral("FPS"), QStringLiteral("25"));
    VAR = readRow(file, QStringLiteral("VAR"), 1, L::VideoAspects());
    ACodec = readRow(file, QStringLiteral("ACodec"), 1, L::AudioCodecs());
    ABitrate = file.readString(kMain, QStringLiteral("ABitrate"), QStringLiteral("128"));
    ASR = readRow(file, QStringLiteral("ASR"), 5, L::AudioSampleRates());
    AChan = readRow(file, QStringLiteral("AChan"), 1, L::AudioChannels());
    Encoder = readRow(file, QStringLiteral("Encoder"), 1, L::Encoders());
    Container = readRow(file, QStringLiteral("Container"), 2, L::Containers());
    CustomAudio = file.readString(kMain, QStringLiteral("CustomAudio"), QString());
    CustomVideo = file.readString(kMain, QStringLiteral("CustomVideo"), QString());
}

void TProfile::ResetValues() {
    using L = TConversionLists;
    VCodec = vcXvid;
    // Bitrate and size both take row 6, and sizeOfRow writes the width and height of that same
    // row, so the size fields match the size row.
    VBitrate = L::VideoBitrates().at(6);
    VideoSize = L::VideoSizes().at(6);
    L::sizeOfRow(6, Width, Height);
    FPS = L::VideoFPS().at(0);
    // Aspect, sample-rate and channel rows return to the same defaults that Read uses.
    VAR = 1;
    // MP3: MEncoder on this platform has no AAC encoder, and Encode refuses that pair.
    ACodec = acMp3;
    ABitrate = L::AudioBitrates().at(7);
    ASR = 5;
    AChan = 1;
    Encoder = enMEncoder;
}

void TProfile::Write(TSettingsFile& file) const {
    file.writeInteger(kMain, QStringLiteral("VCodec"), VCodec);
    file.writeString(kMain, QStringLiteral("VBitrate"), VBitrate);
    file.writeString(kMain, QStringLiteral("VideoSize"), VideoSize);
    file.writeString(kMain, QStringLiteral("Width"), Width);
    file.writeString(kMain, QStringLiteral("Height"), Height);
    file.writeString(kMain, QStringLiteral("FPS"), FPS);
    file.writeInteger(kMain, QStringLiteral("VAR"), VAR);
    file.writeInteger(kMain, QStringLiteral("ACodec"), ACodec);
    file.writeString(kMain, QStringLiteral("ABitrate"), ABitrate);
    file.writeInteger(kMain, QStringLiteral("ASR"), ASR);
    file.writeInteger(kMain, QStringLiteral("AChan"), AChan);
    file.writeInteger(kMain, QStringLiteral("Encoder"), Encoder);
    file.writeInteger(kMain, QStringLiteral("Container"), Container);
    file.writeString(kMain, QStringLiteral("CustomAudio"), CustomAudio);
    file.writeString(kMain, QStringLiteral("CustomVideo"), CustomVideo);
}

void TProfile::ApplyTo(ConversionSettings& settings) const {
    using L = TConversionLists;
    settings.VideoCodecIndex = VCodec;
    settings.VideoBitrate = VBitrate;
    // Size and frame rate are the only choices the profile stores as label texts, so they are
    // matched back to rows here. Width and Height are copied as typed.
    settings.VideoSizeIndex = L::rowOfLabel(L::VideoSizes(), VideoSize);
    settings.VWidth = Width;
    settings.VHeight = Height;
    settings.VideoFPSIndex = L::rowOfLabel(L::VideoFPS(), FPS);
    settings.VideoAspectIndex = VAR;
    settings.AudioCodecIndex = ACodec;
    settings.AudioBitrate = ABitrate;
    settings.AudioSampleRateIndex = ASR;
    settings.AudioChannelsIndex = AChan;
    settings.EncoderIndex = Encoder;
    settings.ContainerIndex = Container;
    // Only the custom texts of the profile's encoder are overwritten. The other encoder's texts
    // and every "On" switch keep their values.
    if (Encoder == enFFMpeg) {
        settings.CustomFFmpegAudio = CustomAudio;
        settings.CustomFFmpegVideo = CustomVideo;
    } else {
        settings.CustomMEncoderAudio = CustomAudio;
        settings.CustomMEncoderVideo = CustomVideo;
    }
}

TProfile TProfile::FromSettings(const ConversionSettings& settings) {
    using L = TConversionLists;
    TProfile profile;
    profile.VCodec = settings.VideoCodecIndex;
    profile.VBitrate = settings.VideoBitrate;
    // The reverse of ApplyTo: rows become label texts, so a size label from the list survives an
    // ApplyTo and FromSettings round trip unchanged.
    profile.VideoSize = L::label(L::VideoSizes(), settings.VideoSizeIndex);
    profile.Width = settings.VWidth;
    profile.Height = settings.VHeight;
    profile.FPS = L::label(L::VideoFPS(), settings.VideoFPSIndex);
    profile.VAR = settings.VideoAspectIndex;
    profile.ACodec = settings.AudioCodecIndex;
    profile.ABitrate = settings.AudioBitrate;
    profile.ASR = settings.AudioSampleRateIndex;
    profile.AChan = settings.AudioChannelsIndex;
    profile.Encoder = settings.EncoderIndex;
    profile.Container = settings.ContainerIndex;
    // Any encoder other than FFmpeg reads the MEncoder texts, matching the else branch of ApplyTo.
    const bool ffmpeg = settings.EncoderIndex == enFFMpeg;
    profile.CustomAudio = ffmpeg ? settings.CustomFFmpegAudio : settings.CustomMEncoderAudio;
    profile.CustomVideo = ffmpeg ? settings.CustomFFmpegVideo : settings.CustomMEncoderVideo;
    return profile;
}

} // namespace brivantor
