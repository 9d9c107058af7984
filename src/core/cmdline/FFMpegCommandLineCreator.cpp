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

    const QString source = QStringLiteral(" -i ") + Text::Quoted(FFileName) + pieces.audioInput;
    const QString output = kBlank + Text::Quoted(FOutputFileName);
    const QString passLog = QStringLiteral(" -passlogfile ") + Text::Quoted(pieces.log) + kBlank;
    TFFMpegCommandLine lines;
    if (!FContext.Settings.TwoPass) {
        lines.SinglePassCMD = QStringLiteral(" -y ") + pieces.delay + pieces.threads + source +
                              kBlank + pieces.wholeCommandExtra + kBlank + pieces.trim +
                              pieces.video + pieces.format + pieces.map + pieces.audio + output;
        return lines;
    }
    lines.FirstPassCMD = QStringLiteral(" -y ") + pieces.threads + QStringLiteral(" -i ") +
                         Text::Quoted(FFileName) + QStringLiteral(" -pass 1") + passLog +
                         pieces.trim + pieces.video + pieces.format + QStringLiteral(" -an") +
                         output;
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
    pieces.log = Text::PassLogFile(FContext.AppDataFolder, FFileName);
    pieces.wholeCommandExtra = kBlank + settings.CustomFFmpegCommand;
    return true;
}

QString TFFMpegCommandLineCreator::video(const QString& bitrate) const {
    const ConversionSettings& settings = FContext.Settings;
    const TFFmpegFragments fragments(settings);
    const QString tail =
        fragments.aspect() + fragments.frameRate() +
        fragments.filters(settings.EnableDeint, TEvenFrame::SourceFrame(FFileName)) +
        fragments.codecOptions() + fragments.customVideo();
    return fragments.video(bitrate, tail, fragments.crf(),
                           QStringLiteral(" -c:v copy") + fragments.customVideo());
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
