/*
 * Checks the inputs, then makes one FFmpeg job that shows the image for the audio's length. The
 * first check is for input files, output name and codecs. The second makes sure FFmpeg can decode
 * a frame of the image. The plan takes its length from the audio, and the builder line carries the
 * audio's "HH:MM:SS.mmm" as "-t". The first refusal stops everything and returns nullopt.
 */
#include "tools/StillVideoTool.h"

#include "platform/MediaInfoLibrary.h"
#include "settings/ConversionSettings.h"
#include "tools/StillVideoBuilder.h"
#include "tools/ToolChecks.h"
#include "tools/ToolCodecFragments.h"

namespace brivantor {

QString TStillVideoTool::AudioLengthText(const QString& audio) {
    // The numeric duration is checked first, so the text is returned only when MediaInfo knows a
    // positive length.
    if (TToolChecks::DurationMs(audio) <= 0)
        return {};
    return TMediaInfoLibrary::instance()
        .get(audio, TMediaInfoStream::General, 0, QStringLiteral("Duration/String3"))
        .trimmed();
}

std::optional<TToolPlan> TStillVideoTool::Prepare(const ConversionSettings& settings,
                                                  const TStillVideoRequest& request) {
    if (!TToolChecks::Inputs(FPrompt,
                             {{request.Audio, QStringLiteral("Cannot find the audio file.")},
                              {request.Image, QStringLiteral("Cannot find the image file.")}},
                             request.OutputName, settings))
        return std::nullopt;
    // FFmpeg loops an image it cannot decode for ever: "-t" counts written frames, and a frame
    // that fails to decode is dropped, so the audio's length would never be reached.
    if (!TToolChecks::ImageDecodes(FPrompt, FContext.FFmpegPath,
                                   TStillVideoBuilder::ImageReadOptions(request.Image),
                                   request.Image))
        return std::nullopt;
    TToolPlan plan =
        TToolPlan::IntoOutputFolder(QStringLiteral("Image+Audio=Video"),
                                    QStringLiteral("Finished creating video from image and audio."),
                                    request.OutputName, TToolCodecFragments::Extension(settings),
                                    settings.OutputFolder, TToolChecks::DurationMs(request.Audio));
    plan.ExpectUserCut(settings);
    QString error;
    // An unknown length reaches the builder as empty text, and the builder refuses it with its own
    // message.
    const QString command = TStillVideoBuilder::CommandLine(
        settings, request.Image, request.Audio, AudioLengthText(request.Audio), plan.Output, error);
    if (!TToolChecks::CommandLine(FPrompt, command, error))
        return std::nullopt;
    plan.Jobs = {FContext.Job(TProcessType::ffmpeg, command, QStringLiteral("Image+Audio=Video"),
                              request.Audio, plan.Seconds(), plan.Output)};
    return plan;
}

} // namespace brivantor
