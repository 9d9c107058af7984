#pragma once

#include "settings/ConversionLists.h"

#include <QString>

namespace brivantor {

class TSettingsFile;

// Every choice that shapes a conversion. List choices are row numbers of the lists of
// `TConversionLists` (-1 = no row selected); texts hold what was typed or the list label. The
// member initialisers are the values of a fresh install; `OutputFolder` is filled at start-up.
// Which controls are enabled follows from the record (see the `...Enabled` queries), so a
// disabled option keeps its value.
struct ConversionSettings {
    // Main window.
    int VideoCodecIndex = vcXvid;
    int AudioCodecIndex = acMp3;
    int ContainerIndex = ctAVI;
    int EncoderIndex = enMEncoder;
    bool TwoPass = false;
    bool EnableSubtitles = true;
    QString OutputFolder;
    bool UseSourceFolder = false;
    bool ExportScript = false;

    // Codec options: video.
    QString VideoBitrate = QStringLiteral("512");
    int VideoSizeIndex = 6;
    QString VWidth = QStringLiteral("352");
    QString VHeight = QStringLiteral("288");
    int VideoFPSIndex = 0;
    int VideoAspectIndex = 1;
    bool ForceAspect = false;
    bool VideoCBR = false;

    // Codec options: audio.
    QString AudioBitrate = QStringLiteral("128");
    int AudioChannelsIndex = 1;
    int AudioSampleRateIndex = 5;

    // Codec options: custom arguments. Each custom text counts only while its switch is on; the
    // two whole-command texts always count.
    bool CustomFFmpegVideoOn = false;
    QString CustomFFmpegVideo;
    bool CustomFFmpegAudioOn = false;
    QString CustomFFmpegAudio;
    bool CustomMEncoderVideoOn = false;
    QString CustomMEncoderVideo;
    bool CustomMEncoderAudioOn = false;
    QString CustomMEncoderAudio;
    QString CustomFFmpegCommand;
    QString CustomMEncoderCommand;

    // Codec options: tab pages.
    bool NoAudioIdForMpeg = true;
    bool X264Advanced = false;
    int X264ProfileIndex = 0;
    int X264PresetIndex = 0;
    int X264LevelIndex = 0;
    int X264TuneIndex = 0;
    bool X264UseCRF = false;
    QString X264CRF = QStringLiteral("23");
    int ProResProfileIndex = 0;
    int ProResQuality = 13;
    int FlacCompression = 12;
    bool X265Advanced = false;
    int X265PresetIndex = 0;
    // VP9 and AV1 encode at the typed bitrate unless their quality mode is on.
    bool VP9Quality = false;
    int VP9CRF = 31;
    bool AV1Quality = false;
    int AV1CRF = 35;
    // SVT-AV1's speed preset: 0 is the slowest and best, 13 the fastest.
    int AV1Preset = 8;
    // x265, VP9 and AV1 write 10-bit 4:2:0, which bands less in gradients.
    bool TenBit = false;

    // Filters.
    bool EnableDeint = false;
    int DeintMethodIndex = 0;
    bool Crop = false;
    QString CropW = QStringLiteral("0");
    QString CropH = QStringLiteral("0");
    QString CropX = QStringLiteral("0");
    QString CropY = QStringLiteral("0");
    bool EnableVolume = false;
    int VolumeMEncoder = 0;
    int VolumeFFmpeg = 100;
    int RotateMode = 0;

    // Ranges of the sliders and number fields.
    static constexpr int ProResQualityMax = 32;
    static constexpr int FlacCompressionMax = 12;
    static constexpr int X264CRFMax = 51;
    static constexpr int QualityCRFMax = 63; // VP9 and AV1
    static constexpr int AV1PresetMax = 13;
    static constexpr int VolumeMEncoderMin = -200;
    static constexpr int VolumeMEncoderMax = 60;
    static constexpr int VolumeFFmpegMax = 100;

    bool operator==(const ConversionSettings&) const = default;

    // A new video codec row: sets the container and encoder of the codec table (Direct Copy and
    // None leave them as they are).
    void VideoEncoderListChange(int index);
    // A new size row: row 0 leaves the width and height alone, any other row writes its numbers.
    void VideoSizeListChange(int index);

    // Enabling rules of the video codec table and the audio codec list.
    bool videoBitrateEnabled() const;
    bool videoOptionsEnabled() const;
    bool sizeFieldsEnabled() const;
    bool audioOptionsEnabled() const;
    // Whether the encoder lines carry the typed video or audio bitrate.
    bool videoBitrateUsed() const;
    bool audioBitrateUsed() const;
    // Enabling rules inside the codec options window.
    bool x264CRFEditEnabled() const { return X264Advanced && X264UseCRF; }
    // The CRF case of the summaries and builders: H264 with the advanced switch and CRF both on.
    bool useCRF() const { return VideoCodecIndex == vcH264 && X264Advanced && X264UseCRF; }
    // The quality case of VP9 and AV1: the chosen row with its quality switch on.
    bool useQuality() const {
        return (VideoCodecIndex == vcVP9 && VP9Quality) || (VideoCodecIndex == vcAV1 && AV1Quality);
    }

    // Codec options in `Settings.ini` (sections Options, x264, x265, vp9, av1,
    // prores, mpeg).
    void LoadSettings(const TSettingsFile& file);
    void SaveSettings(TSettingsFile& file) const;
    // Filters in `Settings.ini` (sections Effect and Effects).
    void LoadEffects(const TSettingsFile& file);
    void SaveEffects(TSettingsFile& file) const;
};

} // namespace brivantor
