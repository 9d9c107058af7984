/*
 * Implements the "still" tool command, which turns an image and an audio file into a video. It
 * declares --image and --name as required on top of TToolCommand's options. It builds a
 * TStillVideoRequest from them and the audio source. TStillVideoTool then prepares the jobs with
 * the saved conversion settings. Checking, printing and running the plan are left to TToolCommand.
 */
#include "StillCommand.h"

#include "CommandOptions.h"
#include "CommandSession.h"
#include "settings/SettingsStore.h"
#include "tools/StillVideoTool.h"
#include "tools/ToolPlan.h"

#include <QFileInfo>

namespace brivantor {

namespace {

const QString kImage = QStringLiteral("image");
const QString kName = QStringLiteral("name");

} // namespace

QString TStillCommand::description() const {
    return QStringLiteral(
        "Makes a video of IMAGE as long as AUDIO, as the \"Image and Audio to Video\" window "
        "does, encoded with the settings of Settings.ini into NAME in the output folder.\nExit "
        "code 0 when the video was made; 1 when the tool refused or failed; 2 for a usage "
        "error; 130 when stopped.");
}

void TStillCommand::DefineToolOptions(TCommandOptions& options) const {
    options.AddValue(kImage, QStringLiteral("IMAGE"), QStringLiteral("The picture to show."));
    options.AddValue(kName, QStringLiteral("NAME"), QStringLiteral("Name of the output file."));
}

QStringList TStillCommand::requiredOptions() const {
    return {kImage, kName};
}

// Runs only after TToolCommand::UsageProblem has found both required options set. The audio and
// image paths are made absolute against the current folder, while the output name is passed as
// given. The tool's empty result tells the caller it refused.
std::optional<TToolPlan> TStillCommand::Prepare(const TCommandOptions& options,
                                                TCommandSession& session,
                                                const TToolContext& context) {
    TStillVideoRequest request;
    request.Audio = QFileInfo(options.sources().at(0)).absoluteFilePath();
    request.Image = QFileInfo(options.value(kImage)).absoluteFilePath();
    request.OutputName = options.value(kName);
    TStillVideoTool tool(context, session.prompt());
    return tool.Prepare(session.store().conversion(), request);
}

} // namespace brivantor
