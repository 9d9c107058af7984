/*
 * Keeps the conversion choices consistent with each other, reports which options apply to the
 * current codec rows, and moves the choices to and from the settings file. Choosing a video codec
 * or a size updates the fields that depend on it (container, encoder, width, height), so those
 * changes should go through VideoEncoderListChange and VideoSizeListChange rather than setting the
 * row alone. Loading goes through readRow and readRanged: a stored row outside its list becomes
 * -1, and numbers are clamped to the limits of their control. Saving writes the same sections and
 * keys that loading reads.
 */
#include "settings/ConversionSettings.h"

#include "settings/SettingsFile.h"

#include <QtGlobal>

namespace brivantor {

namespace {

// Section names in the settings file. "Effect", "Effects" and "effect" are three different
// sections and the effects code uses all of them, so each key must be read and written in the same
// one.
const QString kOptions = QStringLiteral("Options");
const QString kX264 = QStringLiteral("x264");
const QString kX265 = QStringLiteral("x265");
const QString kVP9 = QStringLiteral("vp9");
const QString kAV1 = QStringLiteral("av1");
const QString kProRes = QStringLiteral("prores");
const QString kMpeg = QStringLiteral("mpeg");
const QString kEffect = QStringLiteral("Effect");
const QString kEffects = QStringLiteral("Effects");
const QString kEffectLower = QStringLiteral("effect");

// A list row: the stored row when the list has it, otherwise no selection.
int readRow(const TSettingsFile& file, const QString& section, const QString& key, int defaultRow,
            const QStringList& list) {
    // A stored row that is negative or past the end of the list becomes -1 (no selection) rather
    // than being clamped.
    return TConversionLists::rowOrNone(list, file.readInteger(section, key, defaultRow));
}

// A slider or number field: the stored value moved into the control's range.
int readRanged(const TSettingsFile& file, const QString& section, const QString& key,
               int defaultValue, int minimum, int maximum) {
    // Clamps the value: anything below minimum becomes minimum and anything above maximum becomes
    // maximum, so a stored VP9 CRF of -5 loads as 0.
    return qBound(minimum, file.readInteger(section, key, defaultValue), maximum);
}

} // namespace

// Besides storing the row, chooses a container and encoder that suit the codec. H264 gives MP4
// with FFmpeg; Xvid gives AVI with MEncoder.
void ConversionSettings::VideoEncoderListChange(int index) {
    VideoCodecIndex = index;
    switch (index) {
    case vcMpeg1:
    case vcMpeg2:
        ContainerIndex = ctMPEG;
        EncoderIndex = enMEncoder;
        break;
    case vcXvid:
        ContainerIndex = ctAVI;
        EncoderIndex = enMEncoder;
        break;
    case vcMpeg4:
    case vcH264:
    case vcX265:
    case vcAV1:
        ContainerIndex = ctMP4;
        EncoderIndex = enFFMpeg;
        break;
    case vcFLV:
        ContainerIndex = ctFLV;
        EncoderIndex = enFFMpeg;
        break;
    case vcWMV:
        ContainerIndex = ctWMV;
        EncoderIndex = enFFMpeg;
        break;
    case vcVP8:
    case vcVP9:
        ContainerIndex = ctWEBM;
        EncoderIndex = enFFMpeg;
        break;
    case vcHuffyuv:
        ContainerIndex = ctAVI;
        EncoderIndex = enFFMpeg;
        break;
    case vcProRes:
        ContainerIndex = ctMOV;
        EncoderIndex = enFFMpeg;
        break;
    // Also reached for -1 and for any row the enum does not name, which leave container and
    // encoder as they were.
    default: // Direct Copy, None: container and encoder stay
        break;
    }
}

void ConversionSettings::VideoSizeListChange(int index) {
    VideoSizeIndex = index;
    // The return value is ignored. For "Original" or a row out of range, VWidth and VHeight keep
    // their previous values.
    TConversionLists::sizeOfRow(index, VWidth, VHeight);
}

bool ConversionSettings::videoOptionsEnabled() const {
    return VideoCodecIndex != vcDirectCopy && VideoCodecIndex != vcNone;
}

bool ConversionSettings::videoBitrateEnabled() const {
    // Huffyuv and ProRes have no bitrate, in addition to the codecs that videoOptionsEnabled
    // already turns off.
    return videoOptionsEnabled() && VideoCodecIndex != vcHuffyuv && VideoCodecIndex != vcProRes;
}

bool ConversionSettings::sizeFieldsEnabled() const {
    // Row 0 is "Original", which takes no width or height, so the fields stay off.
    return videoOptionsEnabled() && VideoSizeIndex != 0;
}

bool ConversionSettings::audioOptionsEnabled() const {
    return AudioCodecIndex != acDirectCopy && AudioCodecIndex != acNone;
}

bool ConversionSettings::videoBitrateUsed() const {
    switch (VideoCodecIndex) {
    case vcHuffyuv:
    case vcProRes:
    case vcDirectCopy:
    case vcNone:
        return false;
    default:
        // For the encoding codecs, the bitrate is unused when useCRF or useQuality holds; the
        // check VideoCodecIndex >= 0 excludes the -1 of no selection.
        return VideoCodecIndex >= 0 && !useCRF() && !useQuality();
    }
}

bool ConversionSettings::audioBitrateUsed() const {
    // Only these codecs take a bitrate; WAV, Opus, Flac, Direct Copy, None and no selection do
    // not.
    switch (AudioCodecIndex) {
    case acMp3:
    case acAAC:
    case acOggVorbis:
    case acAC3:
    case acMp2:
    case acWmav2:
    case acSpeex:
        return true;
    default:
        return false;
    }
}

void ConversionSettings::LoadSettings(const TSettingsFile& file) {
    using L = TConversionLists;
    // Bitrates are kept as text, not rows, so they pass through loading unchecked.
    VideoBitrate = file.readString(kOptions, QStringLiteral("VBitrateStr"), QStringLiteral("512"));
    VideoSizeIndex = readRow(file, kOptions, QStringLiteral("VSize"), 6, L::VideoSizes());
    VideoFPSIndex = readRow(file, kOptions, QStringLiteral("VFPS"), 0, L::VideoFPS());
    VideoAspectIndex = readRow(file, kOptions, QStringLiteral("VAR"), 1, L::VideoAspects());
    // Width and height come from their own keys rather than from VSize, so after "Original" they
    // keep the size that was last saved.
    VWidth = file.readString(kOptions, QStringLiteral("Width"), QStringLiteral("352"));
    VHeight = file.readString(kOptions, QStringLiteral("Height"), QStringLiteral("288"));
    ForceAspect = file.readBool(kOptions, QStringLiteral("ForceASR"), false);
    VideoCBR = file.readBool(kOptions, QStringLiteral("CBRVideo"), false);
    AudioBitrate = file.readString(kOptions, QStringLiteral("ABitrateStr"), QStringLiteral("128"));
    AudioSampleRateIndex = readRow(file, kOptions, QStringLiteral("ASR"), 5, L::AudioSampleRates());
    AudioChannelsIndex = readRow(file, kOptions, QStringLiteral("AChan"), 1, L::AudioChannels());
    CustomFFmpegVideoOn = file.readBool(kOptions, QStringLiteral("FCustom"), false);
    CustomFFmpegVideo = file.readString(kOptions, QStringLiteral("FCustom2"), QString());
    CustomFFmpegAudioOn = file.readBool(kOptions, QStringLiteral("FCustomA"), false);
    CustomFFmpegAudio = file.readString(kOptions, QStringLiteral("FCustomA2"), QString());
    CustomMEncoderVideoOn = file.readBool(kOptions, QStringLiteral("MCustom"), false);
    CustomMEncoderVideo = file.readString(kOptions, QStringLiteral("MCustom2"), QString());
    CustomMEncoderAudioOn = file.readBool(kOptions, QStringLiteral("MCustomA"), false);
    CustomMEncoderAudio = file.readString(kOptions, QStringLiteral("MCustomA2"), QString());
    CustomMEncoderCommand = file.readString(kOptions, QStringLiteral("Men"), QString());
    CustomFFmpegCommand = file.readString(kOptions, QStringLiteral("FF"), QString());
    // Clamped to the range 0 to FlacCompressionMax.
    FlacCompression =
        readRanged(file, kOptions, QStringLiteral("FlacComp"), 12, 0, FlacCompressionMax);

    X264ProfileIndex = readRow(file, kX264, QStringLiteral("Profile"), 0, L::X264Profiles());
    X264PresetIndex = readRow(file, kX264, QStringLiteral("Preset"), 0, L::X264Presets());
    X264LevelIndex = readRow(file, kX264, QStringLiteral("Level"), 0, L::X264Levels());
    X264TuneIndex = readRow(file, kX264, QStringLiteral("Tune"), 0, L::X264Tunes());
    X264Advanced = file.readBool(kX264, QStringLiteral("Enabled"), false);
    X264UseCRF = file.readBool(kX264, QStringLiteral("crf"), false);
    // The x264 CRF is text, unlike the VP9 and AV1 CRF values, so it is not range-checked here.
    X264CRF = file.readString(kX264, QStringLiteral("crf2"), QStringLiteral("23"));
    X265Advanced = file.readBool(kX265, QStringLiteral("Enabled"), false);
    // x265 reuses the x264 preset list.
    X265PresetIndex = readRow(file, kX265, QStringLiteral("Preset"), 0, L::X264Presets());
    VP9Quality = file.readBool(kVP9, QStringLiteral("Quality"), false);
    VP9CRF = readRanged(file, kVP9, QStringLiteral("CRF"), 31, 0, QualityCRFMax);
    AV1Quality = file.readBool(kAV1, QStringLiteral("Quality"), false);
    AV1CRF = readRanged(file, kAV1, QStringLiteral("CRF"), 35, 0, QualityCRFMax);
    AV1Preset = readRanged(file, kAV1, QStringLiteral("Preset"), 8, 0, AV1PresetMax);
    // Stored under Options, not a codec section; SaveSettings writes it there too.
    TenBit = file.readBool(kOptions, QStringLiteral("TenBit"), false);
    ProResProfileIndex = readRow(file, kProRes, QStringLiteral("Profile"), 0, L::ProResProfiles());
    ProResQuality = readRanged(file, kProRes, QStringLiteral("Quality"), 13, 0, ProResQualityMax);
    NoAudioIdForMpeg = file.readBool(kMpeg, QStringLiteral("audioid2"), true);
}

// Writes every field that LoadSettings reads, to the same section and key. Rows are written as
// held, including -1.
void ConversionSettings::SaveSettings(TSettingsFile& file) const {
    file.writeString(kOptions, QStringLiteral("VBitrateStr"), VideoBitrate);
    file.writeInteger(kOptions, QStringLiteral("VSize"), VideoSizeIndex);
    file.writeInteger(kOptions, QStringLiteral("VFPS"), VideoFPSIndex);
    file.writeInteger(kOptions, QStringLiteral("VAR"), VideoAspectIndex);
    file.writeString(kOptions, QStringLiteral("Width"), VWidth);
    file.writeString(kOptions, QStringLiteral("Height"), VHeight);
    file.writeBool(kOptions, QStringLiteral("ForceASR"), ForceAspect);
    file.writeBool(kOptions, QStringLiteral("CBRVideo"), VideoCBR);
    file.writeString(kOptions, QStringLiteral("ABitrateStr"), AudioBitrate);
    file.writeInteger(kOptions, QStringLiteral("ASR"), AudioSampleRateIndex);
    file.writeInteger(kOptions, QStringLiteral("AChan"), AudioChannelsIndex);
    file.writeBool(kOptions, QStringLiteral("FCustom"), CustomFFmpegVideoOn);
    file.writeString(kOptions, QStringLiteral("FCustom2"), CustomFFmpegVideo);
    file.writeBool(kOptions, QStringLiteral("FCustomA"), CustomFFmpegAudioOn);
    file.writeString(kOptions, QStringLiteral("FCustomA2"), CustomFFmpegAudio);
    file.writeBool(kOptions, QStringLiteral("MCustom"), CustomMEncoderVideoOn);
    file.writeString(kOptions, QStringLiteral("MCustom2"), CustomMEncoderVideo);
    file.writeBool(kOptions, QStringLiteral("MCustomA"), CustomMEncoderAudioOn);
    file.writeString(kOptions, QStringLiteral("MCustomA2"), CustomMEncoderAudio);
    file.writeString(kOptions, QStringLiteral("Men"), CustomMEncoderCommand);
    file.writeString(kOptions, QStringLiteral("FF"), CustomFFmpegCommand);
    file.writeInteger(kOptions, QStringLiteral("FlacComp"), FlacCompression);

    file.writeInteger(kX264, QStringLiteral("Profile"), X264ProfileIndex);
    file.writeInteger(kX264, QStringLiteral("Preset"), X264PresetIndex);
    file.writeInteger(kX264, QStringLiteral("Level"), X264LevelIndex);
    file.writeInteger(kX264, QStringLiteral("Tune"), X264TuneIndex);
    file.writeBool(kX264, QStringLiteral("Enabled"), X264Advanced);
    file.writeBool(kX264, QStringLiteral("crf"), X264UseCRF);
    file.writeString(kX264, QStringLiteral("crf2"), X264CRF);
    file.writeBool(kX265, QStringLiteral("Enabled"), X265Advanced);
    file.writeInteger(kX265, QStringLiteral("Preset"), X265PresetIndex);
    file.writeBool(kVP9, QStringLiteral("Quality"), VP9Quality);
    file.writeInteger(kVP9, QStringLiteral("CRF"), VP9CRF);
    file.writeBool(kAV1, QStringLiteral("Quality"), AV1Quality);
    file.writeInteger(kAV1, QStringLiteral("CRF"), AV1CRF);
    file.writeInteger(kAV1, QStringLiteral("Preset"), AV1Preset);
    file.writeBool(kOptions, QStringLiteral("TenBit"), TenBit);
    file.writeInteger(kProRes, QStringLiteral("Profile"), ProResProfileIndex);
    file.writeInteger(kProRes, QStringLiteral("Quality"), ProResQuality);
    file.writeBool(kMpeg, QStringLiteral("audioid2"), NoAudioIdForMpeg);
}

// Deint is read from "Effect" but Deint2 from "Effects"; SaveEffects mirrors this split, so moving
// either key means changing both methods.
void ConversionSettings::LoadEffects(const TSettingsFile& file) {
    EnableDeint = file.readBool(kEffect, QStringLiteral("Deint"), false);
    DeintMethodIndex =
        readRow(file, kEffects, QStringLiteral("Deint2"), 0, TConversionLists::DeintMethods());
    Crop = file.readBool(kEffect, QStringLiteral("Crop"), false);
    // The crop values are text, each with "0" as its default.
    CropW = file.readString(kEffect, QStringLiteral("CropW"), QStringLiteral("0"));
    CropH = file.readString(kEffect, QStringLiteral("CropH"), QStringLiteral("0"));
    CropX = file.readString(kEffect, QStringLiteral("CropX"), QStringLiteral("0"));
    CropY = file.readString(kEffect, QStringLiteral("CropY"), QStringLiteral("0"));
    EnableVolume = file.readBool(kEffects, QStringLiteral("Vol"), false);
    // VolM defaults to 0 and VolF to 100; each is clamped to the range of its control.
    VolumeMEncoder =
        readRanged(file, kEffects, QStringLiteral("VolM"), 0, VolumeMEncoderMin, VolumeMEncoderMax);
    VolumeFFmpeg = readRanged(file, kEffects, QStringLiteral("VolF"), 100, 0, VolumeFFmpegMax);
    RotateMode =
        readRow(file, kEffectLower, QStringLiteral("rotate"), 0, TConversionLists::RotateModes());
}

void ConversionSettings::SaveEffects(TSettingsFile& file) const {
    file.writeBool(kEffect, QStringLiteral("Deint"), EnableDeint);
    file.writeInteger(kEffects, QStringLiteral("Deint2"), DeintMethodIndex);
    file.writeBool(kEffect, QStringLiteral("Crop"), Crop);
    file.writeString(kEffect, QStringLiteral("CropW"), CropW);
    file.writeString(kEffect, QStringLiteral("CropH"), CropH);
    file.writeString(kEffect, QStringLiteral("CropX"), CropX);
    file.writeString(kEffect, QStringLiteral("CropY"), CropY);
    file.writeBool(kEffects, QStringLiteral("Vol"), EnableVolume);
    // The volumes are written with writeString holding the decimal number, while LoadEffects reads
    // them back with readInteger.
    file.writeString(kEffects, QStringLiteral("VolM"), QString::number(VolumeMEncoder));
    file.writeString(kEffects, QStringLiteral("VolF"), QString::number(VolumeFFmpeg));
    // Rotate uses the lower-case "effect" section in both directions.
    file.writeInteger(kEffectLower, QStringLiteral("rotate"), RotateMode);
}

} // namespace brivantor
