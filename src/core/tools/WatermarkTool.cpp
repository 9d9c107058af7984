#include "tools/WatermarkTool.h"

#include "app/TimeHelpers.h"
#include "settings/ConversionSettings.h"
#include "tools/ToolChecks.h"
#include "tools/ToolCodecFragments.h"
#include "tools/ToolOutputName.h"
#include "tools/WatermarkBuilder.h"

namespace brivantor {

namespace {

// The typed position goes onto the line, so it must be a plain number.
bool usablePosition(const TWatermarkRequest& request) {
    if (request.Position < 0 || request.Position > TWatermarkBuilder::CustomPosition)
        return false;
    return request.Position != TWatermarkBuilder::CustomPosition ||
           (IsStringNumeric(request.X) && IsStringNumeric(request.Y));
}

} // namespace

std::optional<TToolPlan> TWatermarkTool::Prepare(const ConversionSettings& settings,
                                                 const TWatermarkRequest& request) {
    if (!TToolChecks::FileExists(FPrompt, request.Video,
                                 QStringLiteral("Cannot find the video file.")) ||
        !TToolChecks::FileExists(FPrompt, request.Image,
                                 QStringLiteral("Cannot find the image file.")) ||
        !TToolChecks::OutputName(FPrompt, request.OutputName) ||
        !TToolChecks::Codecs(FPrompt, settings))
        return std::nullopt;
    if (!usablePosition(request)) {
        TToolChecks::Refuse(FPrompt, QStringLiteral("Choose a position from 0 to 9; a custom "
                                                    "position needs whole numbers for X and Y."));
        return std::nullopt;
    }
    TToolPlan plan;
    plan.LogHeading = QStringLiteral("Watermark");
    plan.FinishedMessage = QStringLiteral("Finished adding watermark.");
    plan.Output = TToolOutputName::CreateFileName(
        request.OutputName, TToolCodecFragments::Extension(settings), settings.OutputFolder);
    const qint64 durationMs = TToolChecks::DurationMs(request.Video);
    plan.Duration = QString::number(durationMs / 1000);
    plan.ExpectedSeconds = durationMs / 1000.0;
    QString error;
    const QString command =
        TWatermarkBuilder::CommandLine(settings, request.Video, request.Image, request.Position,
                                       request.X, request.Y, plan.Output, error);
    if (command.isEmpty()) {
        TToolChecks::Refuse(FPrompt, error.isEmpty() ? QStringLiteral("Cannot create command line.")
                                                     : error);
        return std::nullopt;
    }
    TEncodeJob job;
    job.CommandLine = command;
    job.ProcessPath = FContext.FFmpegPath;
    job.ProcessType = TProcessType::ffmpeg;
    job.SourceFileName = request.Video;
    job.SourceDuration = static_cast<int>(durationMs / 1000);
    job.EncodingInformation = QStringLiteral("Watermark");
    job.EncodingOutputFilePath = plan.Output;
    plan.Jobs = {job};
    return plan;
}

} // namespace brivantor
