#include "cmdline/FFMpegCommandLineCreator.h"

#include "app/TimeHelpers.h"
#include "cmdline/CommandLineText.h"
#include "cmdline/EvenFrame.h"
#include "cmdline/FFmpegFragments.h"
#include "cmdline/OutputFileName.h"
#include "settings/CommandFragments.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "sources/FileInfoItem.h"

namespace brivantor {

namespace {

using Text = TCommandLineText;
const QLatin1Char kBlank(' ');

} // namespace

struct TFFMpegCommandLineCreator::TPieces {
    QString delay;
    // A second input of the same file that the audio is taken from, so that the delay before the
    // first input moves the video against the audio. An offset before the only input would move
    // both streams and change nothing.
    QString audioInput;
    // Options for the first input, before its " -i ".
    QString inputFlags;
    QString threads;
    QString video;
    QString format;
    QString map;
    QString audio;
    QString trim;
    QString log;
    QString wholeCommandExtra;
};

TFFMpegCommandLineCreator::TFFMpegCommandLineCreator(const TCommandLineContext& context,
                                                     const TFileInfoItem& item, int fileIndex)
    : FContext(context), FItem(item), FFileName(item.FilePath), FFileIndex(fileIndex) {}

TFFMpegCommandLine TFFMpegCommandLineCreator::FMpegCommandLine() {
    FErrorText.clear();
    TPieces pieces;
    if (!buildPieces(pieces))
        return fail(FErrorText);
    QString pathError;
    if (!Text::CanCarryPaths({FFileName, pieces.log}, pathError))
        return fail(pathError);
    FOutputFileName = CreateOutputFileName(FFileName, extension(),
                                           TOutputPlace::of(FContext.Settings, FContext.Program));
    if (!Text::CanCarryPaths({FOutputFileName}, pathError))
        return fail(pathError);

    const QString source =
        pieces.inputFlags + QStringLiteral(" -i ") + Text::Quoted(FFileName) + pieces.audioInput;
    const QString output = kBlank + Text::Quoted(FOutputFileName);
    const QString passLog = QStringLiteral(" -passlogfile ") + Text::Quoted(pieces.log) + kBlank;
    TFFMpegCommandLine lines;
    if (!FContext.Settings.TwoPass) {
        lines.SinglePassCMD = QStringLiteral(" -y ") + pieces.delay + pieces.threads + source +
                              kBlank + pieces.wholeCommandExtra + kBlank + pieces.trim +
                              pieces.video + pieces.format + pieces.map + pieces.audio + output;
        return lines;
    }
    lines.FirstPassCMD = QStringLiteral(" -y ") + pieces.threads + pieces.inputFlags +
                         QStringLiteral(" -i ") + Text::Quoted(FFileName) +
                         QStringLiteral(" -pass 1") + passLog + pieces.trim + pieces.video +
                         pieces.format + QStringLiteral(" -an") + output;
    lines.SeconPassCMD = QStringLiteral(" -y ") + pieces.delay + pieces.threads + source +
                         QStringLiteral(" -pass 2") + passLog + pieces.trim + pieces.video +
                         pieces.format + pieces.map + pieces.audio + output;
    return lines;
}

bool TFFMpegCommandLineCreator::buildPieces(TPieces& pieces) {
    const ConversionSettings& settings = FContext.Settings;
    const TFFmpegFragments fragments(settings);
    const bool hasAudio = FItem.AudioIndex >= 0;
    const bool hasVideo = FItem.FFMmpegVideoID != -1;

    if (!hasVideo) {
        pieces.video = QStringLiteral(" -vn ");
    } else {
        const std::optional<QString> bitrate = fragments.codecBitrate(FErrorText);
        if (!bitrate)
            return false;
        pieces.video = video(*bitrate);
    }
    pieces.format = FItem.FFMmpegVideoID < 1 ? QString() : fragments.format();
    if (hasVideo && dvdLayout())
        pieces.format = QStringLiteral(" -f dvd ");
    pieces.audio = hasAudio ? fragments.audio() : QString();
    pieces.threads =
        ThreadCMD(enFFMpeg, FContext.Cores, FContext.Program.ProcessNumber, FContext.FileCount);
    pieces.trim = trim();
    if (hasAudio) {
        pieces.delay = settings.VideoCodecIndex == vcNone
                           ? QString(kBlank)
                           : QStringLiteral(" -itsoffset ") + Text::Number(FItem.AudioDelay);
        const bool withVideo = settings.VideoCodecIndex != vcNone && hasVideo;
        const bool delayed = withVideo && FItem.AudioDelay != 0;
        if (delayed)
            pieces.audioInput = QStringLiteral(" -i ") + Text::Quoted(FFileName);
        const QString audioMap =
            (delayed ? QStringLiteral(" -map 1:") : QStringLiteral(" -map 0:")) +
            FItem.SelectedAudio() + kBlank;
        pieces.map = withVideo ? QStringLiteral(" -map 0:") +
                                     QString::number(FItem.FFMmpegVideoID) + audioMap
                               : audioMap;
    } else {
        pieces.map = QString(kBlank);
    }
    pieces.inputFlags = inputFlags();
    pieces.log = Text::PassLogFile(FContext.AppDataFolder, FFileName);
    pieces.wholeCommandExtra = kBlank + settings.CustomFFmpegCommand;
    return true;
}

QString TFFMpegCommandLineCreator::video(const QString& bitrate) const {
    const ConversionSettings& settings = FContext.Settings;
    const TFFmpegFragments fragments(settings);
    const QString tail =
        aspect() + fragments.frameRate() +
        fragments.filters(settings.EnableDeint, TEvenFrame::SourceFrame(FFileName)) +
        fragments.codecOptions() + fragments.pixelFormat(FItem.VideoPixelFormat) +
        fragments.customVideo();
    return fragments.video(bitrate, tail, fragments.crf(),
                           QStringLiteral(" -c:v copy") + fragments.customVideo());
}

// MPEG-2 in an MPEG file at a DVD frame size is meant for a DVD: FFmpeg's "mpeg" muxer writes an
// MPEG-1 system stream, which DVD authoring tools refuse; its "dvd" muxer writes the program
// stream with the navigation packets of the DVD layout.
bool TFFMpegCommandLineCreator::dvdLayout() const {
    const ConversionSettings& settings = FContext.Settings;
    return settings.VideoCodecIndex == vcMpeg2 && settings.ContainerIndex == ctMPEG &&
           settings.VideoSizeIndex != 0 && settings.VWidth == QLatin1String("720") &&
           (settings.VHeight == QLatin1String("576") || settings.VHeight == QLatin1String("480"));
}

// A DVD frame is shown as 4:3 or 16:9 only; "Original" takes the nearer of the two to the
// source's display aspect, so that the picture keeps its shape on the screen.
QString TFFMpegCommandLineCreator::aspect() const {
    const ConversionSettings& settings = FContext.Settings;
    if (settings.VideoAspectIndex != 0 || !dvdLayout() || FItem.VideoAspect <= 0)
        return TFFmpegFragments(settings).aspect();
    const double between = (4.0 / 3.0 + 16.0 / 9.0) / 2;
    return FItem.VideoAspect < between ? QStringLiteral("-aspect 4:3")
                                       : QStringLiteral("-aspect 16:9");
}

// An AVI stores no presentation times, only the order of its frames; with B-frames (packed as
// DivX and Xvid do or not) FFmpeg then hands a copied video stream to the Matroska muxer without
// timestamps, which it refuses. FFmpeg makes them up from the frame order when asked.
QString TFFMpegCommandLineCreator::inputFlags() const {
    const ConversionSettings& settings = FContext.Settings;
    const bool matroska = settings.ContainerIndex == ctMKV || settings.ContainerIndex == ctWEBM;
    if (settings.VideoCodecIndex != vcDirectCopy || !matroska || FItem.FFMmpegVideoID == -1 ||
        FItem.InputFormat != QLatin1String("avi"))
        return {};
    return QStringLiteral(" -fflags +genpts");
}

QString TFFMpegCommandLineCreator::extension() const {
    const ConversionSettings& settings = FContext.Settings;
    QString result = TFFmpegFragments::ContainerExtension(settings.ContainerIndex);
    if (settings.VideoCodecIndex == vcDirectCopy && settings.ContainerIndex == ct3GP)
        result = QStringLiteral(".avi");
    if (settings.VideoCodecIndex == vcNone && settings.AudioCodecIndex == acDirectCopy)
        result = FItem.SelectedAudioExt();
    // Without a video stream, and for video "None" in one pass, the audio codec names the file.
    const bool audioOnly =
        FItem.FFMmpegVideoID == -1 || (settings.VideoCodecIndex == vcNone && !settings.TwoPass);
    if (audioOnly) {
        const QString audioExtension =
            TFFmpegFragments::AudioOnlyExtension(settings.AudioCodecIndex);
        if (!audioExtension.isEmpty())
            result = audioExtension;
    }
    return result;
}

QString TFFMpegCommandLineCreator::trim() const {
    if (FContext.Program.DontTrim || FItem.StartPosition == FItem.EndPosition)
        return QString(kBlank);
    return QStringLiteral("  -ss ") + IntegerToTime(FItem.StartPosition) + QStringLiteral(" -t ") +
           IntegerToTime(FItem.EndPosition - FItem.StartPosition);
}

TFFMpegCommandLine TFFMpegCommandLineCreator::fail(const QString& text) {
    FErrorText = text;
    return {};
}

} // namespace brivantor
