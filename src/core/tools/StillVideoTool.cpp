#include "tools/StillVideoTool.h"

#include "platform/MediaInfoLibrary.h"
#include "settings/ConversionSettings.h"
#include "tools/StillVideoBuilder.h"
#include "tools/ToolChecks.h"
#include "tools/ToolCodecFragments.h"
#include "tools/ToolOutputName.h"

namespace brivantor {

QString TStillVideoTool::AudioLengthText(const QString& audio) {
    if (TToolChecks::DurationMs(audio) <= 0)
        return {};
    return TMediaInfoLibrary::instance()
        .get(audio, TMediaInfoStream::General, 0, QStringLiteral("Duration/String3"))
        .trimmed();
}

bool TStillVideoTool::ReadableImage(const QString& image) {
    const TMediaInfoLibrary& info = TMediaInfoLibrary::instance();
    for (const TMediaInfoStream stream : {TMediaInfoStream::Image, TMediaInfoStream::Video}) {
        if (info.get(image, stream, 0, QStringLiteral("Width")).toInt() > 0)
            return true;
    }
    return false;
}

std::optional<TToolPlan> TStillVideoTool::Prepare(const ConversionSettings& settings,
                                                  const TStillVideoRequest& request) {
    if (!TToolChecks::FileExists(FPrompt, request.Audio,
                                 QStringLiteral("Cannot find the audio file.")) ||
        !TToolChecks::FileExists(FPrompt, request.Image,
                                 QStringLiteral("Cannot find the image file.")) ||
        !TToolChecks::OutputName(FPrompt, request.OutputName) ||
        !TToolChecks::Codecs(FPrompt, settings))
        return std::nullopt;
    // FFmpeg loops an image it cannot decode for ever: "-t" counts written frames.
    if (!ReadableImage(request.Image)) {
        TToolChecks::Refuse(FPrompt, QStringLiteral("Cannot read the image file."));
        return std::nullopt;
    }
    TToolPlan plan;
    plan.LogHeading = QStringLiteral("Image+Audio=Video");
    plan.FinishedMessage = QStringLiteral("Finished creating video from image and audio.");
    plan.Output = TToolOutputName::CreateFileName(
        request.OutputName, TToolCodecFragments::Extension(settings), settings.OutputFolder);
    const qint64 durationMs = TToolChecks::DurationMs(request.Audio);
    plan.Duration = QString::number(durationMs / 1000);
    plan.ExpectedSeconds = durationMs / 1000.0;
    QString error;
    const QString command = TStillVideoBuilder::CommandLine(
        settings, request.Image, request.Audio, AudioLengthText(request.Audio), plan.Output, error);
    if (command.isEmpty()) {
        TToolChecks::Refuse(FPrompt, error.isEmpty() ? QStringLiteral("Cannot create command line.")
                                                     : error);
        return std::nullopt;
    }
    TEncodeJob job;
    job.CommandLine = command;
    job.ProcessPath = FContext.FFmpegPath;
    job.ProcessType = TProcessType::ffmpeg;
    job.SourceFileName = request.Audio;
    job.SourceDuration = static_cast<int>(durationMs / 1000);
    job.EncodingInformation = QStringLiteral("Image+Audio=Video");
    job.EncodingOutputFilePath = plan.Output;
    plan.Jobs = {job};
    return plan;
}

} // namespace brivantor
