/*
 * Builds the MEncoder lines for one source. CommandLines first gets the subtitle option, then
 * checks that the source, pass log, subtitle file and font paths can be carried in a line. It then
 * names and checks the output and joins fixed pieces in one order, for one pass or for two.
 * videoParts splits the video options around the point where the pass option goes. audioId, trim
 * and subtitles give blank-padded pieces, and subtitles and fail store the text that errorText
 * returns.
 */
#include "cmdline/MencoderCommandLineCreator.h"

#include "cmdline/CommandLineText.h"
#include "cmdline/EvenFrame.h"
#include "cmdline/MencoderFragments.h"
#include "cmdline/OutputFileName.h"
#include "settings/CommandFragments.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "sources/FileInfoItem.h"

#include <QDir>
#include <QFileInfo>

namespace brivantor {

namespace {

using Text = TCommandLineText;
const QLatin1Char kBlank(' ');
const QLatin1Char kColon(':');

// The extension is lowercased first, so ".MPG" and ".Vob" count as MPEG sources.
bool isMpegSource(const QString& path) {
    static const QStringList mpegExtensions{QStringLiteral(".mpeg"), QStringLiteral(".mpg"),
                                            QStringLiteral(".vob"), QStringLiteral(".dat")};
    return mpegExtensions.contains(Text::Extension(path).toLower());
}

bool isStyledSubtitle(const QString& path) {
    const QString extension = Text::Extension(path).toLower();
    return extension == QLatin1String(".ass") || extension == QLatin1String(".ssa");
}

} // namespace

TMencoderCommandLineCreator::TMencoderCommandLineCreator(const TCommandLineContext& context,
                                                         const TFileInfoItem& item, int fileIndex)
    : FContext(context), FItem(item), FFileName(item.FilePath), FFileIndex(fileIndex) {}

TMencoderCommandLine TMencoderCommandLineCreator::CommandLines() {
    // Cleared first so an error from an earlier build does not outlive a successful rebuild.
    FErrorText.clear();
    const ConversionSettings& settings = FContext.Settings;
    const TMencoderFragments fragments(settings);
    const QString log = Text::PassLogFile(FContext.AppDataFolder, FFileName);
    QStringList paths{FFileName, log};
    QString subtitleText;
    // subtitles appends the subtitle file and the font to `paths`, so the check below covers them
    // too; a missing font stops the build with its own message.
    if (!subtitles(subtitleText, paths))
        return fail(FErrorText);
    QString pathError;
    if (!Text::CanCarryPaths(paths, pathError))
        return fail(pathError);

    // With Direct Copy, an MP4 or 3GP container is given ".avi" by ContainerExtension.
    FOutputFile =
        CreateOutputFileName(FFileName,
                             TMencoderFragments::ContainerExtension(
                                 settings.ContainerIndex, settings.VideoCodecIndex == vcDirectCopy),
                             TOutputPlace::of(settings, FContext.Program));
    if (!Text::CanCarryPaths({FOutputFile}, pathError))
        return fail(pathError);
    // Only for MP4 is the output file's folder created in this method.
    if (settings.ContainerIndex == ctMP4)
        QDir().mkpath(Text::FolderOf(FOutputFile));

    const QString opening = trim() + TMencoderFragments::Opening();
    const QString container = TMencoderFragments::ContainerText(settings.ContainerIndex);
    // The delay goes into the audio fragment; Direct Copy, PCM and the encoding rows carry it,
    // while Speex and None leave it out.
    const QString delay = QStringLiteral(" -delay ") + Text::Number(FItem.AudioDelay) + kBlank;
    const QString audio = fragments.audio(delay);
    // The whole-command arguments of the codec options window close every line; without any,
    // the line ends with the source as before.
    const QString extra = settings.CustomMEncoderCommand.trimmed();
    const QString source =
        kBlank + Text::Quoted(FFileName) + (extra.isEmpty() ? QString() : kBlank + extra);
    // Both passes name the same log, so the second pass finds what the first one wrote there.
    const QString passLog = QStringLiteral(" -passlogfile ") + Text::Quoted(log);
    const TVideoParts video = videoParts();

    TMencoderCommandLine lines;
    // A single pass joins the two video parts with no pass option between them; FPassStr is
    // cleared so no option from an earlier two-pass build remains.
    if (!settings.TwoPass) {
        FPassStr.clear();
        lines.SinglePassCMD = opening + audioId() + video.first + video.second + container +
                              subtitleText + audio + QStringLiteral(" -o ") +
                              Text::Quoted(FOutputFile) + source;
        return lines;
    }
    FPassStr = fragments.passOption(1);
    // The first pass carries no audio id, subtitles or audio and writes to the null device, so
    // only the pass log it leaves behind matters. The pass option sits right after the first video
    // part, inside the encoder's option list that part opens.
    lines.FirstPassCMD = opening + video.first + FPassStr + video.second + container + passLog +
                         QStringLiteral(" -nosound -o ") + TMencoderFragments::NullDevice() +
                         source;
    FPassStr = fragments.passOption(2);
    // In the second pass the audio comes before the subtitles, the reverse of the single-pass
    // order.
    lines.SeconPassCMD = opening + audioId() + video.first + FPassStr + video.second + container +
                         audio + subtitleText + passLog + QStringLiteral(" -o ") +
                         Text::Quoted(FOutputFile) + source;
    return lines;
}

// `first` holds the video id, filters, frame rate and the encoder with its bitrate (and threads
// for most codecs). `second` continues that encoder's option list and mostly starts with a colon.
// ProRes, None, x265 and unknown rows give two empty parts.
TMencoderCommandLineCreator::TVideoParts TMencoderCommandLineCreator::videoParts() const {
    const ConversionSettings& settings = FContext.Settings;
    const TMencoderFragments fragments(settings);
    // A negative id means no video track was chosen, so no -vid is written.
    const QString videoId =
        FItem.MEncoderVideoID >= 0
            ? QStringLiteral(" -vid ") + QString::number(FItem.MEncoderVideoID) + kBlank
            : QString();
    const QString head =
        videoId + fragments.filters(TEvenFrame::SourceFrame(FFileName)) + fragments.frameRate();
    const QString threads =
        ThreadCMD(enMEncoder, FContext.Cores, FContext.Program.ProcessNumber, FContext.FileCount);
    const QString bitrate = settings.VideoBitrate;
    const QString custom = fragments.customVideo();
    // For example, aspect row 2 with no custom text gives ":aspect=16/9:".
    const QString aspectTail = fragments.aspect() + kColon + custom;
    const QString lavc = QStringLiteral(" -ovc lavc -lavcopts  vcodec=");
    switch (settings.VideoCodecIndex) {
    case vcMpeg1:
        return {head + QStringLiteral(" -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=") +
                    bitrate + threads,
                aspectTail};
    case vcMpeg2:
        // libavcodec takes a rate-control buffer size only together with a maximum rate
        // ("Either both buffer size and max rate or neither must be specified"); without a
        // maximum rate the buffer size never limited anything, so it is left out.
        return {head + lavc + QStringLiteral("mpeg2video:vbitrate=") + bitrate + threads,
                fragments.aspect() + QStringLiteral(":vstrict=0") + kColon + custom};
    case vcXvid: {
        // Xvid gets a second part only when there is an aspect or custom text; otherwise a lone
        // colon would follow the pass option.
        const bool tail = !fragments.aspect().isEmpty() || !custom.isEmpty();
        return {head + QStringLiteral(" -ovc xvid -xvidencopts bitrate=") + bitrate + threads,
                tail ? aspectTail : QString()};
    }
    case vcMpeg4:
        return {head + lavc + QStringLiteral("mpeg4:vbitrate=") + bitrate + threads, aspectTail};
    // The CRF text has its commas turned into points, so "23,5" becomes "23.5".
    case vcH264: {
        const QString first =
            settings.useCRF()
                ? head + QStringLiteral(" -ovc x264 -x264encopts crf=") +
                      QString(settings.X264CRF).replace(QLatin1Char(','), QLatin1Char('.')) +
                      threads
                : head + QStringLiteral(" -ovc x264 -x264encopts bitrate=") + bitrate + threads;
        const QString options = settings.X264Advanced
                                    ? TMencoderFragments::X264Options(
                                          settings.X264ProfileIndex, settings.X264PresetIndex,
                                          settings.X264TuneIndex, settings.X264LevelIndex)
                                    : QString();
        // The second part always opens with a colon. A second colon goes in only when both custom
        // text and x264 options exist: no custom text with options "profile=high" gives
        // ":profile=high", while custom "ref=4" gives ":ref=4:profile=high".
        QString second = kColon + custom;
        if (!custom.isEmpty() && !options.isEmpty())
            second += kColon;
        second += options;
        return {first, TMencoderFragments::WithX264ContainerOption(second, settings.ContainerIndex)};
    }
    // The FLV and WMV first parts carry no thread option.
    case vcFLV:
        return {head + lavc + QStringLiteral("flv:vbitrate=") + bitrate, aspectTail};
    case vcWMV:
        return {head + lavc + QStringLiteral("wmv2:vbitrate=") + bitrate, aspectTail};
    case vcVP8:
        return {head + QStringLiteral(" -ffourcc VP80") + lavc +
                    QStringLiteral("libvpx:vbitrate=") + bitrate + threads,
                aspectTail};
    case vcHuffyuv:
        return {head + lavc + QStringLiteral("ffvhuff") + threads, aspectTail};
    case vcDirectCopy:
        // Direct Copy skips filters and frame rate and puts the custom video text straight after
        // "copy"; the second part stays empty.
        return {videoId + QStringLiteral(" -ovc copy ") + custom, QString()};
    default: // ProRes, None, x265 and no row
        return {};
    }
}

// A blank stands in when no audio track is selected, or when the setting drops the id for
// MPEG-type sources.
QString TMencoderCommandLineCreator::audioId() const {
    if (FItem.AudioIndex < 0)
        return QString(kBlank);
    if (FContext.Settings.NoAudioIdForMpeg && isMpegSource(FFileName))
        return QString(kBlank);
    return QStringLiteral(" -aid ") + FItem.SelectedMEncoderAudio() + kBlank;
}

// Picks the subtitle option in this order: subtitles off, an embedded track (-sid, or -nosub
// without a track), a missing file, styled SSA/ASS kept as is, and otherwise text rendered with
// the chosen font. Returns false only when that last case has no usable font.
bool TMencoderCommandLineCreator::subtitles(QString& result, QStringList& paths) {
    const ProgramSettings& program = FContext.Program;
    const QString noSubtitles = QStringLiteral(" -nosub ");
    if (!FContext.Settings.EnableSubtitles) {
        result = noSubtitles;
        return true;
    }
    if (FItem.SelectedSubtitleType == TSubtitleType::embedded) {
        result = FItem.SubtitleTrackIndex > -1
                     ? QStringLiteral(" -sid ") + FItem.SelectedSubtitleTrack()
                     : noSubtitles;
        return true;
    }
    const QString file = FItem.SelectedSubtitleFile();
    // A subtitle file that is not there falls back to no subtitles instead of failing the build.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        result = noSubtitles;
        return true;
    }
    paths << file;
    const QString quotedFile = Text::Quoted(file);
    if (program.KeepSSAStyles && isStyledSubtitle(file)) {
        result = QStringLiteral(" -ass -sub ") + quotedFile + QStringLiteral(" -ass-styles ") +
                 quotedFile;
        return true;
    }
    // The font index is checked against the list's bounds before at() reads it, and the message
    // tells an empty list apart from no selection.
    if (program.SubtitleFontIndex < 0 || program.SubtitleFontIndex >= program.FFontInfos.size()) {
        FErrorText = program.FFontInfos.isEmpty()
                         ? QStringLiteral("Burning in the subtitle file needs a font, but the "
                                          "font list is empty.")
                         : QStringLiteral("Burning in the subtitle file needs a font, but no "
                                          "font is selected.");
        return false;
    }
    const QString font = program.FFontInfos.at(program.SubtitleFontIndex).FontFilePath;
    paths << font;
    result = QStringLiteral(" -subfont-autoscale ") + QString::number(program.SubtitleAutoScale) +
             QStringLiteral(" -subfont-blur 2 -subfont-outline 2 -subfont ") + Text::Quoted(font) +
             QStringLiteral(" -subcp ") +
             TMencoderFragments::CodePageName(program.SubtitleCodePageIndex) +
             QStringLiteral(" -subpos ") + QString::number(program.SubtitlePosition) +
             QStringLiteral(" -subfont-text-scale ") + program.SubtitleDefaultScale +
             QStringLiteral(" -sub ") + quotedFile;
    // -subdelay is written only for a nonzero delay.
    if (FItem.SubtitleDelay != 0)
        result += QStringLiteral(" -subdelay ") + Text::Number(FItem.SubtitleDelay);
    return true;
}

// -endpos takes a length, not an end time: start 10 and end 70 give " -ss 10 -endpos 60". Equal
// start and end mean no trim.
QString TMencoderCommandLineCreator::trim() const {
    if (FContext.Program.DontTrim || FItem.StartPosition == FItem.EndPosition)
        return QString(kBlank);
    return QStringLiteral(" -ss ") + QString::number(FItem.StartPosition) +
           QStringLiteral(" -endpos ") + QString::number(FItem.EndPosition - FItem.StartPosition);
}

// Returns default lines whose commands are empty, which callers see as a failed build.
TMencoderCommandLine TMencoderCommandLineCreator::fail(const QString& text) {
    FErrorText = text;
    return {};
}

} // namespace brivantor
