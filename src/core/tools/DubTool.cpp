#include "tools/DubTool.h"

#include "cmdline/CommandLineText.h"
#include "platform/MediaInfoLibrary.h"
#include "settings/ConversionSettings.h"
#include "tools/DubBuilder.h"
#include "tools/ToolChecks.h"
#include "tools/ToolOutputName.h"

#include <QDir>
#include <QTemporaryFile>

namespace brivantor {

namespace {

QString formatOf(const QString& path, TMediaInfoStream stream) {
    return TMediaInfoLibrary::instance().get(path, stream, 0, QStringLiteral("Format")).trimmed();
}

} // namespace

std::optional<TToolPlan> TDubTool::Prepare(const ConversionSettings& settings,
                                           const TDubRequest& request) {
    // The codec checks ask for encoders though nothing is encoded: the window has always
    // refused a dub while the converter is set to copy.
    if (!TToolChecks::FileExists(FPrompt, request.Audio,
                                 QStringLiteral("Cannot find the audio file.")) ||
        !TToolChecks::FileExists(FPrompt, request.Video,
                                 QStringLiteral("Cannot find the video file.")) ||
        !TToolChecks::OutputName(FPrompt, request.OutputName) ||
        !TToolChecks::Codecs(FPrompt, settings))
        return std::nullopt;
    if (TDubBuilder::Extension(request.Format).isEmpty()) {
        TToolChecks::Refuse(FPrompt, QStringLiteral("Choose a format: ") +
                                         TDubBuilder::FormatNames().join(QStringLiteral(", ")) +
                                         QLatin1Char('.'));
        return std::nullopt;
    }
    const QString videoFormat = formatOf(request.Video, TMediaInfoStream::Video);
    const QString refusal = TDubBuilder::ContainerRefusal(
        request.Format, videoFormat, formatOf(request.Audio, TMediaInfoStream::Audio));
    if (!refusal.isEmpty()) {
        TToolChecks::Refuse(FPrompt, refusal);
        return std::nullopt;
    }
    TToolPlan plan;
    plan.LogHeading = QStringLiteral("Dubbing:");
    plan.FinishedMessage = QStringLiteral("Finished dubbing.");
    plan.Output = TToolOutputName::CreateFileName(
        request.OutputName, TDubBuilder::Extension(request.Format), settings.OutputFolder);
    const QString tempFile = MakeTempFile();
    QString error;
    if (tempFile.isEmpty() ||
        !TCommandLineText::CanCarryPaths({request.Video, request.Audio, plan.Output}, error)) {
        TToolChecks::Refuse(FPrompt, error.isEmpty() ? QStringLiteral("Cannot create command line.")
                                                     : error);
        return std::nullopt;
    }
    if (!FContext.PrintOnly)
        plan.TempFiles = {tempFile};
    const qint64 videoMs = TToolChecks::DurationMs(request.Video);
    const qint64 audioMs = TToolChecks::DurationMs(request.Audio);
    plan.ExpectedSeconds = qMin(videoMs, audioMs) / 1000.0;
    const int seconds = static_cast<int>(videoMs / 1000);
    TEncodeJob copy;
    copy.CommandLine = TDubBuilder::CopyVideoCommand(request.Video, tempFile);
    copy.ProcessPath = FContext.FFmpegPath;
    copy.ProcessType = TProcessType::ffmpeg;
    copy.SourceFileName = request.Video;
    copy.SourceDuration = seconds;
    copy.EncodingInformation = QStringLiteral("Dubbing");
    copy.EncodingOutputFilePath = tempFile;
    TEncodeJob mux = copy;
    mux.CommandLine = TDubBuilder::MuxCommand(request.Audio, tempFile, request.Format, plan.Output,
                                              videoFormat == QLatin1String("AVC"));
    mux.EncodingOutputFilePath = plan.Output;
    plan.Jobs = {copy, mux};
    plan.Duration = QString::number(seconds);
    return plan;
}

// A unique name in the program's temporary folder, so no file of the user's is touched and two
// dubs never share it.
QString TDubTool::MakeTempFile() {
    const QString pattern = FContext.TempFolder + QStringLiteral("dub-XXXXXX.mkv");
    if (FContext.PrintOnly)
        return pattern;
    QDir().mkpath(FContext.TempFolder);
    QTemporaryFile file(pattern);
    if (!file.open())
        return {};
    file.setAutoRemove(false);
    return file.fileName();
}

} // namespace brivantor
