/*
 * Turns the conversion settings into MEncoder option pieces. The static members look up fixed
 * tables by row and fall back to a default or to empty text outside the table. The instance
 * members read the settings held in FSettings and combine those lookups into the audio, filter,
 * frame-rate and pass pieces. Most pieces carry their own surrounding blanks, and the aspect, x264
 * and pass pieces start with a colon so they extend an encoder's option list.
 */
#include "cmdline/MencoderFragments.h"

#include "cmdline/CommandLineText.h"
#include "cmdline/EvenFrame.h"
#include "cmdline/FragmentTable.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <array>

namespace brivantor {

namespace {

using Table = TFragmentTable;

// The callers pass the word with its own trailing blank, so "mov " gives " -of lavf -lavfopts
// format=mov  " with two blanks at the end.
QString lavf(const char* word) {
    return QStringLiteral(" -of lavf -lavfopts format=") + QLatin1String(word) + QLatin1Char(' ');
}

// By container row: AVI, MPEG, MP4, MOV, MKV, FLV, WMV, WEBM, 3GP.
constexpr std::array<const char*, 9> kContainerExtensions{".avi", ".mpeg", ".avi",  ".mov", ".mkv",
                                                          ".flv", ".wmv",  ".webm", ".3gp"};

// Row 0 adds no aspect; the other rows start with a colon to join the video encoder's option list.
constexpr std::array<const char*, 7> kAspects{"",
                                              ":aspect=4/3",
                                              ":aspect=16/9",
                                              ":aspect=1.85/1",
                                              ":aspect=2.35/1",
                                              ":aspect=1.3333/1",
                                              ":aspect=1.7777/1"};
// The rows ask for one, two or six channels; the last row is a lone blank and adds no option.
constexpr std::array<const char*, 4> kChannels{" -channels 1 ", " -channels 2 ", " -channels 6 ",
                                               " "};

// iconv names by code-page row. Row 0 reads UTF-8: iconv's "Unicode" is UCS-2 and garbles the
// UTF-8 files that text subtitles are today; the KOI8 rows carry the names iconv knows.
constexpr std::array<const char*, 24> kCodePages{
    "UTF-8",       "UTF-8",      "ISO-8859-1", "ISO-8859-15", "ISO-8859-2", "ISO-8859-3",
    "ISO-8859-4",  "ISO-8859-5", "ISO-8859-6", "ISO-8859-7",  "ISO-8859-9", "ISO-8859-13",
    "ISO-8859-14", "ISO-8859-8", "KOI8-R",     "KOI8-RU",     "CP936",      "BIG5",
    "SHIFT-JIS",   "CP949",      "CP874",      "CP1251",      "CP1250",     "CP1256"};

// Row 0 of each x264 table is empty and adds nothing; each other entry starts with a colon.
constexpr std::array<const char*, 4> kX264Profiles{"", ":profile=baseline", ":profile=main",
                                                   ":profile=high"};
constexpr std::array<const char*, 11> kX264Presets{"",
                                                   ":preset=ultrafast",
                                                   ":preset=superfast",
                                                   ":preset=veryfast",
                                                   ":preset=faster",
                                                   ":preset=fast",
                                                   ":preset=medium",
                                                   ":preset=slow",
                                                   ":preset=slower",
                                                   ":preset=veryslow",
                                                   ":preset=placebo"};
constexpr std::array<const char*, 9> kX264Tunes{
    "",           ":tune=film", ":tune=animation",  ":tune=grain",      ":tune=stillimage",
    ":tune=psnr", ":tune=ssim", ":tune=fastdecode", ":tune=zerolatency"};

const QLatin1Char kBlank(' ');
const QLatin1Char kColon(':');

} // namespace

QString TMencoderFragments::Opening() {
    return QStringLiteral(" -mc 0  ");
}

// The first pass writes its video here, since only its pass log is kept.
QString TMencoderFragments::NullDevice() {
    return QStringLiteral("/dev/null");
}

// MP4, WEBM and AVI use MEncoder's own AVI muxer and MPEG its own MPEG muxer; MOV, MKV, FLV and
// 3GP go through libavformat. WMV and rows outside the table give no option.
QString TMencoderFragments::ContainerText(int containerRow) {
    switch (containerRow) {
    case ctAVI:
    case ctMP4:
    case ctWEBM:
        return QStringLiteral(" -of avi ");
    case ctMPEG:
        return QStringLiteral(" -of mpeg ");
    case ctMOV:
        return lavf("mov ");
    case ctMKV:
        return lavf("matroska ");
    case ctFLV:
        return lavf("flv ");
    case ct3GP:
        return lavf("3gp ");
    default:
        return {};
    }
}

// Direct Copy into MP4 or 3GP, and any row outside the table, give ".avi"; MKV, for example, gives
// ".mkv".
QString TMencoderFragments::ContainerExtension(int containerRow, bool directCopy) {
    if (directCopy && (containerRow == ctMP4 || containerRow == ct3GP))
        return QStringLiteral(".avi");
    const QString extension = Table::Row(kContainerExtensions, containerRow);
    return extension.isEmpty() ? QStringLiteral(".avi") : extension;
}

QString TMencoderFragments::AspectText(int aspectRow) {
    return Table::Row(kAspects, aspectRow);
}

QString TMencoderFragments::ChannelsText(int channelsRow) {
    return Table::Row(kChannels, channelsRow);
}

// Rows outside the table fall back to UTF-8.
QString TMencoderFragments::CodePageName(int codePageRow) {
    const QString name = Table::Row(kCodePages, codePageRow);
    return name.isEmpty() ? QStringLiteral("UTF-8") : name;
}

// Every piece begins with a colon and mid(1) drops the first one. Profile row 3, preset row 0,
// tune row 1 and a level labelled "4.1" give "profile=high:tune=film:level=41". With nothing
// chosen the result is empty.
QString TMencoderFragments::X264Options(int profileRow, int presetRow, int tuneRow, int levelRow) {
    QString options = Table::Row(kX264Profiles, profileRow) + Table::Row(kX264Presets, presetRow) +
                      Table::Row(kX264Tunes, tuneRow);
    if (levelRow > 0)
        options += QStringLiteral(":level=") + Table::X264Level(levelRow);
    return options.mid(1);
}

// Without the out-of-band headers libavformat's Matroska muxer crashes on MEncoder's x264
// packets (segmentation fault).
QString TMencoderFragments::WithX264ContainerOption(const QString& secondPart, int containerRow) {
    // Other containers get the part unchanged. For MKV a colon is added only when the part does
    // not already end with one, so ":" becomes ":global_header".
    if (containerRow != ctMKV)
        return secondPart;
    return secondPart + (secondPart.endsWith(kColon) ? QStringLiteral("global_header")
                                                     : QStringLiteral(":global_header"));
}

// Empty when the switch is off, even if text was typed.
QString TMencoderFragments::customVideo() const {
    return FSettings.CustomMEncoderVideoOn ? FSettings.CustomMEncoderVideo : QString();
}

QString TMencoderFragments::customAudio() const {
    return FSettings.CustomMEncoderAudioOn ? FSettings.CustomMEncoderAudio : QString();
}

QString TMencoderFragments::sampleRate() const {
    return Table::SampleRate(QStringLiteral(" -srate "), FSettings.AudioSampleRateIndex);
}

QString TMencoderFragments::channels() const {
    return ChannelsText(FSettings.AudioChannelsIndex);
}

// Empty when off; otherwise " -af-add volume=" with the MEncoder factor and ":0".
QString TMencoderFragments::volume() const {
    if (!FSettings.EnableVolume)
        return {};
    return QStringLiteral(" -af-add volume=") + QString::number(FSettings.VolumeMEncoder) +
           QStringLiteral(":0");
}

// `encoded` is the custom audio, channels, delay and volume. The bitrate's trailing colon lets the
// custom audio text continue the encoder's suboption list. PCM and Speex leave out the custom text
// and channels, and Opus and unknown rows give empty text.
QString TMencoderFragments::audio(const QString& delay) const {
    const QString bitrate = FSettings.AudioBitrate + kColon;
    const QString encoded = customAudio() + channels() + delay + volume();
    const QString lavc = QStringLiteral(" -oac  lavc -lavcopts acodec=");
    switch (FSettings.AudioCodecIndex) {
    case acDirectCopy:
        return QStringLiteral(" -oac  copy ") + customAudio() + delay;
    case acMp3: {
        // "-channels 1" only asks the decoder for one channel, and LAME writes joint stereo
        // whatever it is given unless told to write mono.
        const QString mono =
            FSettings.AudioChannelsIndex == 0 ? QStringLiteral("mode=3:") : QString();
        return sampleRate() + QStringLiteral(" -oac  mp3lame -lameopts cbr:br=") + bitrate + mono +
               encoded;
    }
    case acAAC:
        return sampleRate() + QStringLiteral(" -oac faac -faacopts br=") + bitrate + encoded;
    case acOggVorbis:
    case acWAV:
        // Ogg Vorbis shares WAV's PCM output here.
        return sampleRate() + QStringLiteral(" -oac  pcm ") + delay + volume();
    case acAC3:
        return sampleRate() + lavc + QStringLiteral("ac3:abitrate=") + bitrate + encoded;
    case acMp2:
        // MEncoder's lavc cannot open libavcodec's MP2 encoder here ("Specified channel layout
        // '2 channels' is not supported"); its twolame encoder writes the same codec.
        return sampleRate() + QStringLiteral(" -oac  twolame -twolameopts br=") + bitrate + encoded;
    case acWmav2:
        return sampleRate() + lavc + QStringLiteral("wmav2:abitrate=") + bitrate + encoded;
    case acSpeex:
        // Speex gets no encoder option, only the sample rate and volume.
        return sampleRate() + kBlank + volume();
    case acNone:
        return QStringLiteral(" -nosound ");
    case acFlac:
        // FLAC takes no bitrate; its colon lets the custom audio text follow.
        return sampleRate() + lavc + QStringLiteral("flac:") + encoded;
    default: // Opus and no row
        return {};
    }
}

// Adds crop, scale, rotate and deinterlace in that order, each as its own -vf-add. Without
// scaling, a blank takes the scale's place.
QString TMencoderFragments::filters(const QSize& sourceFrame) const {
    QString result;
    const QString crop = TEvenFrame::CropValues(FSettings, sourceFrame);
    if (!crop.isEmpty())
        result += QStringLiteral(" -vf-add crop=") + crop;
    if (FSettings.VideoSizeIndex != 0)
        result += QStringLiteral(" -vf-add scale=") + FSettings.VWidth + kColon +
                  (FSettings.ForceAspect ? QStringLiteral("-2") : FSettings.VHeight);
    else
        result += kBlank;
    // Rotate rows are shifted down by one: row 1 gives rotate=0, and row 0 adds nothing.
    if (FSettings.RotateMode > 0)
        result += QStringLiteral(" -vf-add rotate=") + QString::number(FSettings.RotateMode - 1);
    if (FSettings.EnableDeint) {
        const QString deinterlace =
            TConversionLists::label(TConversionLists::DeintFilters(), FSettings.DeintMethodIndex);
        // A deinterlace row with an empty label adds nothing, even when deinterlacing is on.
        if (!deinterlace.isEmpty())
            result += QStringLiteral(" -vf-add ") + deinterlace;
    }
    return result;
}

QString TMencoderFragments::frameRate() const {
    // The first row keeps the source's rate and gives empty text, so no -ofps is written.
    return Table::FrameRate(QStringLiteral(" -ofps "), FSettings.VideoFPSIndex, QString());
}

QString TMencoderFragments::aspect() const {
    return AspectText(FSettings.VideoAspectIndex);
}

// Xvid and H.264 name the pass ":pass=" and the lavc codecs ":vpass="; the first pass also gets
// ":turbo". Xvid pass 1 gives ":pass=1:turbo", and MPEG-4 pass 2 gives ":vpass=2".
QString TMencoderFragments::passOption(int pass) const {
    const bool ownPassOption =
        FSettings.VideoCodecIndex == vcXvid || FSettings.VideoCodecIndex == vcH264;
    const QString name = ownPassOption ? QStringLiteral(":pass=") : QStringLiteral(":vpass=");
    return name + QString::number(pass) + (pass == 1 ? QStringLiteral(":turbo") : QString());
}

} // namespace brivantor
