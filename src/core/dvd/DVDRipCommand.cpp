/*
 * Builds the MEncoder command lines that rip one DVD title, as text only. Each option text is
 * built from the conversion settings and the rip choices, then joined in a fixed order: one line
 * for a single pass, or two lines for two passes. The video text is kept in two parts, so the pass
 * option can be placed between them. The chapter options and the shared opening lead every line,
 * and the disc source comes last.
 */
#include "dvd/DVDRipCommand.h"

#include "cmdline/CommandLineText.h"
#include "cmdline/EvenFrame.h"
#include "cmdline/MencoderFragments.h"
#include "dvd/DVDIdentifyParser.h"
#include "platform/OutsideValue.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

namespace brivantor {

namespace {

using Text = TCommandLineText;

// `first` holds the video options before the pass option and `second` those after it; a single
// pass joins them directly.
struct TVideoParts {
    QString first;
    QString second;
};

// Each case puts the filter and frame-rate head, the encoder and the bitrate in `first`, and the
// aspect and threads in `second`. Xvid and MPEG-2 place these pieces differently.
TVideoParts videoParts(const ConversionSettings& settings, int cores) {
    const TMencoderFragments fragments(settings);
    const QString head = TDVDRipCommand::Filters(settings) + fragments.frameRate();
    const QString bitrate = settings.VideoBitrate;
    const QString threads = TDVDRipCommand::DVDThreadsOption(cores);
    const QString tail = fragments.aspect() + threads;
    // This is the shared lead-in for the libavcodec codecs; each case appends its codec name and
    // its own options after "vcodec=".
    const QString lavc = QStringLiteral(" -ovc lavc -lavcopts  vcodec=");
    switch (settings.VideoCodecIndex) {
    case vcMpeg1:
        return {head + QStringLiteral(" -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=") + bitrate,
                tail};
    case vcMpeg2:
        // libavcodec takes a rate-control buffer size only together with a maximum rate, so the
        // buffer size is left out.
        return {head + lavc + QStringLiteral("mpeg2video:vbitrate=") + bitrate,
                fragments.aspect() + QStringLiteral(":vstrict=0") + threads};
    // For Xvid the threads option joins the encoder options in `first`, so `second` holds only the
    // aspect.
    case vcXvid:
        return {head + QStringLiteral(" -ovc xvid -xvidencopts bitrate=") + bitrate + threads,
                fragments.aspect()};
    case vcMpeg4:
        return {head + lavc + QStringLiteral("mpeg4:vbitrate=") + bitrate, tail};
    case vcH264: {
        // The converter's rule: CRF only with the advanced options on, and x264 reads no comma.
        const QString first =
            settings.useCRF()
                ? head + QStringLiteral(" -ovc x264 -x264encopts crf=") +
                      QString(settings.X264CRF).replace(QLatin1Char(','), QLatin1Char('.'))
                : head + QStringLiteral(" -ovc x264 -x264encopts bitrate=") + bitrate;
        // The second part holds the advanced x264 options plus threads, passed through
        // WithX264ContainerOption for the chosen container.
        return {first,
                TMencoderFragments::WithX264ContainerOption(
                    TDVDRipCommand::DVDX264Options(settings) + threads, settings.ContainerIndex)};
    }
    case vcFLV:
        return {head + lavc + QStringLiteral("flv:vbitrate=") + bitrate, tail};
    case vcWMV:
        return {head + lavc + QStringLiteral("wmv2:vbitrate=") + bitrate, tail};
    // VP8 goes through libavcodec's libvpx, with the stream's FourCC set to VP80 by " -ffourcc".
    case vcVP8:
        return {head + QStringLiteral(" -ffourcc VP80") + lavc +
                    QStringLiteral("libvpx:vbitrate=") + bitrate,
                tail};
    case vcHuffyuv:
        return {head + lavc + QStringLiteral("ffvhuff"), tail};
    default: // the rows a rip refuses
        return {};
    }
}

// Ids come from the disc; only a plain number goes onto the line (the job builder refuses any
// other before it gets here).
QString audioId(const TDVDRipChoices& choices) {
    // Any id that IsSafeId rejects yields " -nosound ", so no audio is ripped. An accepted id is
    // framed by spaces.
    if (!TOutsideValue::IsSafeId(choices.AudioID))
        return QStringLiteral(" -nosound ");
    return QStringLiteral(" -aid ") + choices.AudioID + QLatin1Char(' ');
}

// Any id that IsSafeId rejects yields " -nosub ", so no subtitle is ripped. An accepted id is
// framed by spaces.
QString subtitles(const TDVDRipChoices& choices) {
    if (!TOutsideValue::IsSafeId(choices.SubtitleID))
        return QStringLiteral(" -nosub ");
    return QStringLiteral(" -sid ") + choices.SubtitleID + QLatin1Char(' ');
}

} // namespace

QString TDVDRipCommand::DVDThreadsOption(int cores) {
    // For example, 8 processors give ":threads=8", which is appended to the codec's option list.
    return QStringLiteral(":threads=") + QString::number(cores);
}

QString TDVDRipCommand::DVDX264Options(const ConversionSettings& settings) {
    if (!settings.X264Advanced || settings.VideoCodecIndex != vcH264)
        return {};
    const QString options =
        TMencoderFragments::X264Options(settings.X264ProfileIndex, settings.X264PresetIndex,
                                        settings.X264TuneIndex, settings.X264LevelIndex);
    // The colon joins the options onto the x264encopts list; an empty option set adds nothing, not
    // a lone colon.
    return options.isEmpty() ? QString() : QLatin1Char(':') + options;
}

// MEncoder never ends a rip whose end position lies at or beyond the end of the title: it keeps
// reading the last cell. A range that runs to the end therefore gets no end position.
QString TDVDRipCommand::ChapterOptions(int startChapter, double seconds) {
    // A start chapter of 0 or below means the whole title, so no chapter option is given.
    if (startChapter <= 0)
        return {};
    QString options = QStringLiteral(" -chapter ") + QString::number(startChapter);
    // For example, chapter 3 with 90 seconds gives " -chapter 3 -endpos " followed by
    // Text::Number(90).
    if (seconds > 0)
        options += QStringLiteral(" -endpos ") + Text::Number(seconds);
    return options;
}

QString TDVDRipCommand::AudioFragment(const ConversionSettings& settings) {
    // The copy switches off the custom audio text, so no fragment built from it includes that
    // text. The caller's settings stay unchanged.
    ConversionSettings plain = settings;
    plain.CustomMEncoderAudioOn = false;
    const TMencoderFragments fragments(plain);
    switch (settings.AudioCodecIndex) {
    // Ogg Vorbis and WAV both take PCM from MEncoder with a sample rate and volume; only the Ogg
    // case adds the channels fragment.
    case acOggVorbis:
        return fragments.sampleRate() + QStringLiteral(" -oac  pcm ") + fragments.channels() +
               fragments.volume();
    case acWAV:
        return fragments.sampleRate() + QStringLiteral(" -oac  pcm ") + fragments.volume();
    case acFlac:
        // FLAC goes through libavcodec's flac encoder, with no sample rate, channel or volume
        // fragment.
        return QStringLiteral(" -oac  lavc -lavcopts acodec=flac ");
    case acMp3:
    case acAAC:
    case acAC3:
    case acMp2:
    case acWmav2:
        // The converter's fragment without a custom text and without a delay.
        return fragments.audio(QString());
    default: // the rows a rip refuses
        return {};
    }
}

// Without a size, "scale" alone applies the disc's display aspect (its pixels are not square).
QString TDVDRipCommand::Filters(const ConversionSettings& settings) {
    QString result;
    // The crop is computed with an empty size; an empty result adds no crop filter.
    const QString crop = TEvenFrame::CropValues(settings, QSize());
    if (!crop.isEmpty())
        result = QStringLiteral(" -vf crop=") + crop;
    if (settings.VideoSizeIndex != 0) {
        // With ForceAspect the height is -2, which has the scale filter compute the height from
        // the width and the aspect.
        const QString size = settings.VWidth + QLatin1Char(':') +
                             (settings.ForceAspect ? QStringLiteral("-2") : settings.VHeight);
        // With a crop present, the scale joins the same -vf chain after a comma, so the crop runs
        // before the scale. Without one, a new -vf is opened.
        result += result.isEmpty() ? QStringLiteral(" -vf scale=") + size
                                   : QStringLiteral(",scale=") + size;
    } else {
        result += QStringLiteral(" -vf-add scale");
    }
    if (settings.RotateMode > 0)
        result += QStringLiteral(" -vf-add rotate=") + QString::number(settings.RotateMode - 1);
    if (settings.EnableDeint) {
        const QString deinterlace =
            TConversionLists::label(TConversionLists::DeintFilters(), settings.DeintMethodIndex);
        if (!deinterlace.isEmpty())
            result += QStringLiteral(" -vf-add ") + deinterlace;
    }
    return result;
}

TCommandLine TDVDRipCommand::BuildDVDRipCMD(const ConversionSettings& settings,
                                            const TDVDRipChoices& choices) {
    const TMencoderFragments fragments(settings);
    const QString opening =
        ChapterOptions(choices.StartChapter, choices.Seconds) + TMencoderFragments::Opening();
    const TVideoParts video = videoParts(settings, choices.Cores);
    const QString container = TMencoderFragments::ContainerText(settings.ContainerIndex);
    const QString audio = AudioFragment(settings);
    // Both passes name the same log in the app data folder, so the second pass reads what the
    // first pass wrote.
    const QString passLog =
        QStringLiteral(" -passlogfile ") +
        Text::Quoted(Text::Join(choices.AppDataFolder, QStringLiteral("dvd.log")));
    const QString disc = QStringLiteral(" dvd://") + QString::number(choices.TitleNumber) +
                         QStringLiteral(" -dvd-device ") + Text::Quoted(choices.DiscFolder);
    const QString output = QStringLiteral(" -o ") + Text::Quoted(choices.OutputFile);

    TCommandLine lines;
    lines.OutputFile = choices.OutputFile;
    if (!settings.TwoPass) {
        // A single pass puts the audio id, full video, container, subtitles, audio codec, output
        // and disc all in one line.
        lines.SinglePassCMD = opening + audioId(choices) + video.first + video.second + container +
                              subtitles(choices) + audio + output + disc;
        return lines;
    }
    // The first pass takes video only with pass 1, drops audio and writes to the null device; it
    // only fills the pass log.
    lines.FirstPassCMD = opening + video.first + fragments.passOption(1) + video.second +
                         container + passLog + QStringLiteral(" -nosound -o ") +
                         TMencoderFragments::NullDevice() + disc;
    // The second pass adds the stream ids and the audio, then writes the real output with pass 2.
    lines.SeconPassCMD = opening + audioId(choices) + video.first + fragments.passOption(2) +
                         video.second + container + audio + subtitles(choices) + passLog + output +
                         disc;
    return lines;
}

} // namespace brivantor
