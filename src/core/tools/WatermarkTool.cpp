/*
 * Checks a watermark request and turns it into a plan with one FFmpeg job. Prepare works through
 * the checks in order, and the first to fail stops it and returns nothing: the inputs and output
 * name, then the position, then whether the image can be decoded. Each failure is reported through
 * FPrompt. Only after these checks does it build the output plan, the command line from
 * TWatermarkBuilder and the job.
 */
#include "tools/WatermarkTool.h"

#include "app/TimeHelpers.h"
#include "settings/ConversionSettings.h"
#include "tools/ToolChecks.h"
#include "tools/ToolCodecFragments.h"
#include "tools/WatermarkBuilder.h"

namespace brivantor {

namespace {

// The typed position goes onto the line, so it must be a plain number.
bool usablePosition(const TWatermarkRequest& request) {
    // Anything outside 0 to 9 fails here, before PositionExpression could return an empty overlay.
    if (request.Position < 0 || request.Position > TWatermarkBuilder::CustomPosition)
        return false;
    // A fixed position ignores X and Y, so bad text there does no harm. Custom with X "12" and Y
    // "abc" is refused.
    return request.Position != TWatermarkBuilder::CustomPosition ||
           (IsStringNumeric(request.X) && IsStringNumeric(request.Y));
}

} // namespace

std::optional<TToolPlan> TWatermarkTool::Prepare(const ConversionSettings& settings,
                                                 const TWatermarkRequest& request) {
    if (!TToolChecks::Inputs(FPrompt,
                             {{request.Video, QStringLiteral("Cannot find the video file.")},
                              {request.Image, QStringLiteral("Cannot find the image file.")}},
                             request.OutputName, settings))
        return std::nullopt;
    if (!usablePosition(request)) {
        TToolChecks::Refuse(FPrompt, QStringLiteral("Choose a position from 0 to 9; a custom "
                                                    "position needs whole numbers for X and Y."));
        return std::nullopt;
    }
    // The decode check gets the same image read options the job will use, so it reads the image
    // the way FFmpeg later will.
    if (!TToolChecks::ImageDecodes(FPrompt, FContext.FFmpegPath,
                                   TWatermarkBuilder::ImageInputOptions(request.Image),
                                   request.Image))
        return std::nullopt;
    // The plan takes its output extension from the chosen format and its length from the video,
    // not the image.
    TToolPlan plan = TToolPlan::IntoOutputFolder(
        QStringLiteral("Watermark"), QStringLiteral("Finished adding watermark."),
        request.OutputName, TToolCodecFragments::Extension(settings), settings.OutputFolder,
        TToolChecks::DurationMs(request.Video));
    plan.ExpectUserCut(settings);
    QString error;
    // plan.Output is the path the plan built in the output folder, so the job writes exactly where
    // the plan expects.
    const QString command =
        TWatermarkBuilder::CommandLine(settings, request.Video, request.Image, request.Position,
                                       request.X, request.Y, plan.Output, error);
    // The command-line check receives the builder's error text, so the user sees why no line could
    // be made.
    if (!TToolChecks::CommandLine(FPrompt, command, error))
        return std::nullopt;
    // The plan holds a single ffmpeg job, labelled and timed by the source video.
    plan.Jobs = {FContext.Job(TProcessType::ffmpeg, command, QStringLiteral("Watermark"),
                              request.Video, plan.Seconds(), plan.Output)};
    return plan;
}

} // namespace brivantor
