/*
 * Builds the gif command's tool plan. It starts from the Video to GIF window's values stored in
 * the settings file, then lays the command-line options over them and hands the resulting
 * TGifRequest to TVideoToGifTool::Prepare. OptionsProblem checks only the two millisecond options.
 * The width, height, delay and fps values go into the request as the strings given.
 */
#include "GifCommand.h"

#include "CommandOptions.h"
#include "CommandSession.h"
#include "app/AppCore.h"
#include "app/TimeHelpers.h"
#include "settings/SettingsFile.h"
#include "tools/ToolPlan.h"
#include "tools/VideoToGifTool.h"

#include <QFileInfo>

namespace brivantor {

namespace {

const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kKeepAspect = QStringLiteral("keep-aspect");
const QString kNoKeepAspect = QStringLiteral("no-keep-aspect");
const QString kDelay = QStringLiteral("delay");
const QString kFps = QStringLiteral("fps");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");

// A millisecond option: its whole number, `fallback` when absent.
int milliseconds(const TCommandOptions& options, const QString& name, int fallback) {
    // For example, "--start 1500" gives 1500; an absent option gives `fallback`.
    return options.isSet(name) ? options.value(name).toInt() : fallback;
}

} // namespace

QString TGifCommand::description() const {
    return QStringLiteral(
        "Makes an animated GIF of SOURCE from START to END milliseconds (the whole video by "
        "default), as the \"Video to GIF\" window does; the fields default to the window's stored "
        "ones and DEST to SOURCE with \".gif\". An existing DEST is a question no option "
        "answers.\nExit code 0 when the GIF was made; 1 when the tool refused or failed; 2 for a "
        "usage error or an unanswered question; 130 when stopped.");
}

void TGifCommand::DefineToolOptions(TCommandOptions& options) const {
    options.AddValue(kWidth, QStringLiteral("W"), QStringLiteral("Width of the GIF."));
    options.AddValue(kHeight, QStringLiteral("H"), QStringLiteral("Height of the GIF."));
    options.AddFlag(kKeepAspect, QStringLiteral("Keep the video's aspect ratio."));
    options.AddFlag(kNoKeepAspect, QStringLiteral("Do not keep the video's aspect ratio."));
    options.AddValue(kDelay, QStringLiteral("D"),
                     QStringLiteral("Delay between GIF frames, in 1/100 s."));
    options.AddValue(kFps, QStringLiteral("N"),
                     QStringLiteral("Frames taken per second of the video."));
    options.AddValue(kStart, QStringLiteral("MS"), QStringLiteral("Start, in milliseconds."));
    options.AddValue(kEnd, QStringLiteral("MS"), QStringLiteral("End, in milliseconds."));
}

QString TGifCommand::OptionsProblem(const TCommandOptions& options) const {
    for (const QString& name : {kStart, kEnd}) {
        // Only --start and --end are checked here, because only those are turned into numbers by
        // this command.
        if (options.isSet(name) && !IsStringNumeric(options.value(name)))
            return QStringLiteral("--%1 takes milliseconds.").arg(name);
    }
    return QString();
}

std::optional<TToolPlan> TGifCommand::Prepare(const TCommandOptions& options,
                                              TCommandSession& session,
                                              const TToolContext& context) {
    const QStringList arguments = options.sources();
    TGifRequest request;
    // The stored fields are loaded first, so that each option given below overrides only its own
    // field.
    request.Load(TSettingsFile(session.core().folders().settingsFile()));
    request.Source = QFileInfo(arguments.at(0)).absoluteFilePath();
    request.Destination = arguments.size() > 1
                              ? QFileInfo(arguments.at(1)).absoluteFilePath()
                              : TVideoToGifTool::ProposedDestination(request.Source);
    if (options.isSet(kWidth))
        request.Width = options.value(kWidth);
    if (options.isSet(kHeight))
        request.Height = options.value(kHeight);
    if (options.isSet(kDelay))
        request.Delay = options.value(kDelay);
    if (options.isSet(kFps))
        request.FramesPerSecond = options.value(kFps);
    if (options.isSet(kKeepAspect))
        request.KeepAspect = true;
    // When both aspect flags are given, --no-keep-aspect is applied last and wins.
    if (options.isSet(kNoKeepAspect))
        request.KeepAspect = false;
    request.StartMs = milliseconds(options, kStart, 0);
    // Without --end, the stretch runs to the source's duration as the tool measures it.
    request.EndMs = milliseconds(options, kEnd, TVideoToGifTool::SourceDurationMs(request.Source));
    TVideoToGifTool tool(context, session.prompt());
    return tool.Prepare(request);
}

} // namespace brivantor
