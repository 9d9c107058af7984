/*
 * Turns the conversion settings into the FFmpeg argument pieces that the command builders join:
 * container, format, audio, video codec and bitrate, filters, pixel format and codec options. Most
 * pieces are looked up by list row in fixed tables through TFragmentTable, and the instance
 * methods combine those lookups with the settings held in FSettings. codecBitrate is asked before
 * video, since its result is the bitrate that video takes. Many pieces carry their own leading or
 * trailing blanks so callers can join them directly.
 */
#include "cmdline/FFmpegFragments.h"

#include "cmdline/CommandLineText.h"
#include "cmdline/EvenFrame.h"
#include "cmdline/FragmentTable.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <QtGlobal>
#include <array>
#include <limits>

namespace brivantor {

namespace {

using Table = TFragmentTable;

// By container row: AVI, MPEG, MP4, MOV, MKV, FLV, WMV, WEBM, 3GP.
constexpr std::array<const char*, 9> kContainerWords{"avi ", "mpeg ", "mp4 ",  "mov ", "matroska ",
                                                     "flv ", "",      "webm ", "3gp "};
constexpr std::array<const char*, 9> kContainerExtensions{".avi", ".mpeg", ".mp4",  ".mov", ".mkv",
                                                          ".flv", ".wmv",  ".webm", ".3gp"};

// By audio row: Direct Copy, Mp3, AAC, Ogg Vorbis, WAV, AC3, Mp2, Wmav2, Speex, Opus, None, Flac.
constexpr std::array<const char*, 12> kAudioOnlyExtensions{
    "", ".mp3", ".m4a", ".ogg", ".wav", ".ac3", ".mp2", ".wma", ".spx", ".opus", "", ".flac"};
// Openers of the rows that take a bitrate, and the text after the bitrate.
constexpr std::array<const char*, 12> kAudioOpeners{"",
                                                    " -c:a libmp3lame -ab ",
                                                    " -strict experimental -c:a aac -ab ",
                                                    " -c:a libvorbis -ab ",
                                                    "",
                                                    " -c:a ac3 -ab ",
                                                    " -c:a mp2 -ab ",
                                                    " -c:a wmav2 -ab ",
                                                    " -f ogg -c:a libspeex -ab ",
                                                    " -c:a libopus -ab ",
                                                    "",
                                                    ""};
// "k" makes the bitrate kbit/s for the rows with an opener; the rows without one end in nothing.
constexpr std::array<const char*, 12> kAudioBitrateEnds{"",    "k ",  "k ", "k ", "", "k ",
                                                        "k  ", "k  ", "k ", "k ", "", ""};

// By video row: Mpeg 1, Mpeg 2, Xvid, Mpeg 4, H264, FLV, WMV, VP8, x265, VP9, AV1 (the rows with
// a bitrate).
constexpr std::array<const char*, 15> kVideoBitrateOpeners{" -c:v mpeg1video  -b:v ",
                                                           " -c:v mpeg2video  -b:v ",
                                                           " -c:v libxvid  -b:v ",
                                                           " -c:v mpeg4  -b:v ",
                                                           " -c:v libx264  -b:v ",
                                                           " -c:v flv  -b:v ",
                                                           " -c:v wmv2  -b:v ",
                                                           " -c:v libvpx  -b:v ",
                                                           "",
                                                           "",
                                                           "",
                                                           "",
                                                           " -c:v libx265  -b:v ",
                                                           " -c:v libvpx-vp9  -b:v ",
                                                           " -c:v libsvtav1  -b:v "};

// By aspect row; row 0 is empty, so "Original" adds no -aspect.
constexpr std::array<const char*, 7> kAspects{"",
                                              "-aspect 4:3",
                                              "-aspect 16:9",
                                              "-aspect 1.85",
                                              "-aspect 2.35",
                                              "-aspect 1.3333",
                                              "-aspect 1.7777"};
// By channels row; the last row is only a blank, which leaves the channel count to FFmpeg.
constexpr std::array<const char*, 4> kChannels{" -ac 1 ", " -ac 2 ", " -ac 6 ", " "};
constexpr std::array<const char*, 4> kX264Profiles{"", " -profile:v baseline", " -profile:v main",
                                                   " -profile:v high"};
// Shared by x264 and x265 through PresetText; row 0 adds no preset.
constexpr std::array<const char*, 11> kPresets{"",
                                               " -preset ultrafast",
                                               " -preset superfast",
                                               " -preset veryfast",
                                               " -preset faster",
                                               " -preset fast",
                                               " -preset medium",
                                               " -preset slow",
                                               " -preset slower",
                                               " -preset veryslow",
                                               " -preset placebo"};
constexpr std::array<const char*, 9> kX264Tunes{"",
                                                " -tune film",
                                                " -tune animation",
                                                " -tune grain",
                                                " -tune stillimage",
                                                " -tune psnr",
                                                " -tune ssim",
                                                " -tune fastdecode",
                                                " -tune zerolatency"};

const QLatin1Char kBlank(' ');

} // namespace

QString TFFmpegFragments::ContainerWord(int containerRow) {
    // A row outside the table falls back to AVI; the other lookups pass the row straight to
    // TFragmentTable::Row.
    if (containerRow < 0 || containerRow >= static_cast<int>(kContainerWords.size()))
        return QStringLiteral("avi");
    return Table::Row(kContainerWords, containerRow);
}

QString TFFmpegFragments::ContainerExtension(int containerRow) {
    if (containerRow < 0 || containerRow >= static_cast<int>(kContainerExtensions.size()))
        return QStringLiteral(".avi");
    return Table::Row(kContainerExtensions, containerRow);
}

// The Direct Copy and None rows have no extension, and callers then keep the container's
// extension.
QString TFFmpegFragments::AudioOnlyExtension(int audioRow) {
    return Table::Row(kAudioOnlyExtensions, audioRow);
}

QString TFFmpegFragments::VideoBitrateOpener(int videoRow) {
    return Table::Row(kVideoBitrateOpeners, videoRow);
}

QString TFFmpegFragments::AspectText(int aspectRow) {
    return Table::Row(kAspects, aspectRow);
}

QString TFFmpegFragments::ChannelsText(int channelsRow) {
    return Table::Row(kChannels, channelsRow);
}

QString TFFmpegFragments::X264ProfileText(int index) {
    return Table::Row(kX264Profiles, index);
}

QString TFFmpegFragments::PresetText(int index) {
    return Table::Row(kPresets, index);
}

QString TFFmpegFragments::X264TuneText(int index) {
    return Table::Row(kX264Tunes, index);
}

int TFFmpegFragments::containerRow() const {
    return FSettings.ContainerIndex;
}

QString TFFmpegFragments::containerExtension() const {
    return ContainerExtension(containerRow());
}

// Off gives a lone blank, so the piece still separates its neighbours; customAudio gives an empty
// text instead.
QString TFFmpegFragments::customVideo() const {
    return FSettings.CustomFFmpegVideoOn ? kBlank + FSettings.CustomFFmpegVideo : QString(kBlank);
}

QString TFFmpegFragments::customAudio() const {
    return FSettings.CustomFFmpegAudioOn ? FSettings.CustomFFmpegAudio : QString();
}

// The WMV container and video None add no -f, so the empty WMV word is never written after " -f ";
// FFmpeg then picks the muxer from the output file's extension.
QString TFFmpegFragments::format() const {
    if (FSettings.ContainerIndex == ctWMV || FSettings.VideoCodecIndex == vcNone)
        return {};
    return QStringLiteral(" -f ") + ContainerWord(containerRow());
}

// FFmpeg keeps only the last of several -af options, so with a volume the resampler and the
// volume filter share one chain (the resampler first) and the volume piece stays a blank.
QString TFFmpegFragments::sampleRate() const {
    const QString chain = FSettings.EnableVolume
                              ? QStringLiteral("aresample=resampler=soxr,") + volumeFilter()
                              : QStringLiteral("aresample=resampler=soxr");
    return Table::SampleRate(QStringLiteral(" -af ") + chain + QStringLiteral(" -ar "),
                             FSettings.AudioSampleRateIndex);
}

// Asks the table with an empty prefix; resampling counts as on when the answer is anything but a
// lone blank.
bool TFFmpegFragments::resamples() const {
    return Table::SampleRate(QString(), FSettings.AudioSampleRateIndex) != QString(kBlank);
}

// Percent becomes a factor: VolumeFFmpeg 150 gives "volume=" followed by 1.5 as
// TCommandLineText::Number writes it.
QString TFFmpegFragments::volumeFilter() const {
    return QStringLiteral("volume=") +
           TCommandLineText::Number(static_cast<long double>(FSettings.VolumeFFmpeg) / 100);
}

QString TFFmpegFragments::channels() const {
    return ChannelsText(FSettings.AudioChannelsIndex);
}

QString TFFmpegFragments::volume() const {
    // With volume on but no resampling, this is the line's only -af.
    if (!FSettings.EnableVolume || resamples())
        return QString(kBlank);
    return QStringLiteral(" -af ") + volumeFilter();
}

QString TFFmpegFragments::audioTail() const {
    // Rate, channels, volume and custom audio follow every codec that takes a bitrate, and Flac.
    return sampleRate() + channels() + volume() + kBlank + customAudio();
}

QString TFFmpegFragments::audio() const {
    const int audioRow = FSettings.AudioCodecIndex;
    switch (audioRow) {
    case acDirectCopy:
        // A copied stream takes only the custom audio text, since FFmpeg cannot filter or resample
        // a stream it copies.
        return QStringLiteral(" -c:a copy") + kBlank + customAudio();
    case acWAV:
        // WAV and None take no custom audio text and no tail.
        return QStringLiteral(" -c:a pcm_alaw");
    case acNone:
        return QStringLiteral(" -an ");
    case acFlac:
        return QStringLiteral(" -c:a flac -compression_level ") +
               QString::number(FSettings.FlacCompression) + kBlank + audioTail();
    default:
        break;
    }
    // Any other row without an opener gives no audio piece at all.
    const QString opener = Table::Row(kAudioOpeners, audioRow);
    if (opener.isEmpty())
        return {};
    // Example: Mp3 at "192" gives " -c:a libmp3lame -ab 192k " and then the tail.
    return opener + FSettings.AudioBitrate + Table::Row(kAudioBitrateEnds, audioRow) + audioTail();
}

// errorText is written only on failure; a plain or valid constant bitrate leaves it untouched.
std::optional<QString> TFFmpegFragments::bitrate(QString& errorText) const {
    // Example: "2500" kbit/s becomes "2500000 ", and removing the blank below leaves the bare
    // digits "2500000".
    const QString plain = FSettings.VideoBitrate + QStringLiteral("000 ");
    if (!FSettings.VideoCBR)
        return plain;
    // The buffer size and mux rate are twice the bitrate; FFmpeg takes both as 32-bit integers.
    QString digits = plain;
    digits.remove(kBlank);
    bool ok = false;
    const qlonglong bitsPerSecond = digits.toLongLong(&ok);
    // Compared before doubling: a bitrate of many digits would overflow the doubling itself.
    if (!ok || bitsPerSecond <= 0 || bitsPerSecond > std::numeric_limits<int>::max() / 2) {
        // The limit shown is INT_MAX / 2 bits per second, given to the user in whole kbit/s.
        errorText = QStringLiteral("The video bitrate \"%1\" cannot be used for constant bitrate "
                                   "encoding: it must be a whole number of kbit/s up to %2.")
                        .arg(FSettings.VideoBitrate)
                        .arg(std::numeric_limits<int>::max() / 2 / 1000);
        return std::nullopt;
    }
    // Example: constant 2500 gives "2500000  -minrate 2500000  -maxrate 2500000  -bufsize 5000000
    // -muxrate 5000000 ".
    const QString doubledText = QString::number(bitsPerSecond * 2);
    return plain + QStringLiteral(" -minrate ") + plain + QStringLiteral(" -maxrate ") + plain +
           QStringLiteral(" -bufsize ") + doubledText + QStringLiteral(" -muxrate ") + doubledText +
           kBlank;
}

std::optional<QString> TFFmpegFragments::codecBitrate(QString& errorText) const {
    // An empty text, not nullopt, means no bitrate is wanted: a codec without an opener, x264 CRF,
    // or a quality mode. Only bitrate can fail.
    if (VideoBitrateOpener(FSettings.VideoCodecIndex).isEmpty() || FSettings.useCRF() ||
        FSettings.useQuality())
        return QString();
    return bitrate(errorText);
}

// bitrate is codecBitrate's result, tail is the filters and options that follow the codec, crf is
// the x264 value, and directCopy is the whole text used for Direct Copy.
QString TFFmpegFragments::video(const QString& bitrate, const QString& tail, const QString& crf,
                                const QString& directCopy) const {
    // The H264, VP9 and AV1 branches break to the bitrate opener when their CRF or quality switch
    // is off, and are then encoded by bitrate like the default rows.
    switch (FSettings.VideoCodecIndex) {
    case vcH264:
        if (FSettings.useCRF())
            return QStringLiteral(" -c:v libx264  -crf ") + crf + kBlank + tail;
        break;
    case vcVP9:
        // libvpx takes a zero bitrate with a CRF as constant quality; with a bitrate as well
        // the CRF would only bound the quality under that bitrate.
        if (FSettings.VP9Quality)
            return QStringLiteral(" -c:v libvpx-vp9  -b:v 0 -crf ") +
                   QString::number(FSettings.VP9CRF) + kBlank + tail;
        break;
    case vcAV1:
        if (FSettings.AV1Quality)
            return QStringLiteral(" -c:v libsvtav1  -crf ") + QString::number(FSettings.AV1CRF) +
                   kBlank + tail;
        break;
    case vcWMV:
        // The frame rate stands before the codec as well as in the tail.
        return frameRate() + VideoBitrateOpener(vcWMV) + bitrate + tail;
    case vcHuffyuv:
        // Huffyuv and ProRes take no bitrate; ProRes gets its quality from codecOptions.
        return QStringLiteral(" -c:v huffyuv ") + tail;
    case vcProRes:
        return QStringLiteral(" -c:v prores ") + tail;
    case vcDirectCopy:
        // The caller's direct-copy text is used as given, without the tail.
        return directCopy;
    case vcNone:
        return QStringLiteral(" -vn ");
    default:
        break;
    }
    const QString opener = VideoBitrateOpener(FSettings.VideoCodecIndex);
    // An unknown row, or one whose opener is empty, gives no video piece.
    return opener.isEmpty() ? QString() : opener + bitrate + tail;
}

QString TFFmpegFragments::frameRate() const {
    return Table::FrameRate(QStringLiteral(" -r "), FSettings.VideoFPSIndex, QString(kBlank));
}

QString TFFmpegFragments::aspect() const {
    return AspectText(FSettings.VideoAspectIndex);
}

QString TFFmpegFragments::codecOptions() const {
    switch (FSettings.VideoCodecIndex) {
    case vcH264: {
        if (!FSettings.X264Advanced)
            return {};
        QString options = X264ProfileText(FSettings.X264ProfileIndex) +
                          PresetText(FSettings.X264PresetIndex) +
                          X264TuneText(FSettings.X264TuneIndex);
        // Level row 0 adds nothing; other rows go through TFragmentTable::X264Level.
        if (FSettings.X264LevelIndex > 0)
            options += QStringLiteral(" -level ") + Table::X264Level(FSettings.X264LevelIndex);
        return options;
    }
    case vcProRes:
        // Both ProRes values go in as plain numbers: profile row 3 with quality 9 gives "
        // -profile:v 3 -qscale:v 9".
        return QStringLiteral(" -profile:v ") + QString::number(FSettings.ProResProfileIndex) +
               QStringLiteral(" -qscale:v ") + QString::number(FSettings.ProResQuality);
    case vcX265:
        return FSettings.X265Advanced ? PresetText(FSettings.X265PresetIndex) : QString();
    case vcAV1:
        // AV1 always carries a preset, whether its quality mode is on or off.
        return QStringLiteral(" -preset ") + QString::number(FSettings.AV1Preset);
    default:
        return {};
    }
}

QString TFFmpegFragments::filters(bool deinterlace, const QSize& sourceFrame) const {
    // The filter order is yadif, crop, scale, transpose. The crop cuts source pixels before
    // scaling, and the rotation turns the finished frame.
    QStringList chain;
    // FFmpeg deinterlaces with the yadif filter at the head of the one video filter chain, the
    // place where its removed -deinterlace option worked (on the decoded frames).
    if (deinterlace)
        chain << QStringLiteral("yadif");
    const QString crop = TEvenFrame::CropValues(FSettings, sourceFrame);
    if (!crop.isEmpty())
        chain << QStringLiteral("crop=") + crop;
    if (FSettings.VideoSizeIndex != 0) {
        // Example: width 640 on a 1920x1080 source gives trunc(640/1.777.../2)*2 = trunc(180)*2 =
        // 360, an even height that keeps the shape.
        const QString height =
            FSettings.ForceAspect ? QStringLiteral("trunc(ow/a/2)*2") : FSettings.VHeight;
        chain << QStringLiteral("scale=") + FSettings.VWidth + QLatin1Char(':') + height;
    }
    if (FSettings.RotateMode > 0)
        chain << QStringLiteral("transpose=") + QString::number(FSettings.RotateMode - 1);
    if (chain.isEmpty())
        return {};
    return QStringLiteral(" -vf ") + chain.join(QLatin1Char(','));
}

QString TFFmpegFragments::pixelFormat(const QString& sourcePixelFormat) const {
    static const QStringList kPlayable{QStringLiteral("yuv420p"), QStringLiteral("yuvj420p"),
                                       QStringLiteral("nv12"), QStringLiteral("nv21")};
    const int videoRow = FSettings.VideoCodecIndex;
    // A 10-bit source stays 10-bit; any other is widened, as the switch asks.
    if (FSettings.TenBit && (videoRow == vcX265 || videoRow == vcVP9 || videoRow == vcAV1))
        return QStringLiteral(" -pix_fmt yuv420p10le");
    // Only these codec rows are brought to yuv420p; any other row keeps the pixel format FFmpeg
    // picks.
    if (videoRow != vcH264 && videoRow != vcX265 && videoRow != vcMpeg2 && videoRow != vcVP9 &&
        videoRow != vcAV1)
        return {};
    if (sourcePixelFormat.isEmpty() || kPlayable.contains(sourcePixelFormat))
        return {};
    // Example: H264 from a "yuv422p" source gives " -pix_fmt yuv420p"; a "yuv420p" source or an
    // unknown (empty) format adds nothing.
    return QStringLiteral(" -pix_fmt yuv420p");
}

QString TFFmpegFragments::crf() const {
    // A copy is changed, so the setting keeps its text; a comma decimal becomes a point, so "23,5"
    // gives "23.5".
    return QString(FSettings.X264CRF).replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace brivantor
