/*
 * Turns the watermark command's options into a watermark request and hands it to the watermark
 * tool, which checks it against the saved conversion settings and returns the jobs or refuses. The
 * base class uses DefineToolOptions, requiredOptions and OptionsProblem for the command line and
 * Prepare for the jobs.
 */
#include "WatermarkCommand.h"

#include "CommandOptions.h"
#include "CommandSession.h"
#include "app/TimeHelpers.h"
#include "settings/SettingsStore.h"
#include "tools/ToolPlan.h"
#include "tools/WatermarkTool.h"

#include <QFileInfo>

namespace brivantor {

namespace {

// These option names are shared by the declaration, the required list and the lookups in Prepare,
// so all three must use the same spelling.
const QString kImage = QStringLiteral("image");
const QString kName = QStringLiteral("name");
const QString kPosition = QStringLiteral("position");

} // namespace

QString TWatermarkCommand::description() const {
    return QStringLiteral(
        "Lays IMAGE over VIDEO at POSITION (0 to 8 the nine places of the \"Watermark\" window, "
        "9 Custom at 0:0) and encodes it with the settings of Settings.ini into NAME in the "
        "output folder.\nExit code 0 when the video was made; 1 when the tool refused or "
        "failed; 2 for a usage error; 130 when stopped.");
}

void TWatermarkCommand::DefineToolOptions(TCommandOptions& options) const {
    options.AddValue(kImage, QStringLiteral("IMAGE"), QStringLiteral("The image to lay over."));
    options.AddValue(kName, QStringLiteral("NAME"), QStringLiteral("Name of the output file."));
    options.AddValue(kPosition, QStringLiteral("0..9"), QStringLiteral("Where the image goes."));
}

QStringList TWatermarkCommand::requiredOptions() const {
    return {kImage, kName, kPosition};
}

QString TWatermarkCommand::OptionsProblem(const TCommandOptions& options) const {
    // Only the numeric form is checked here; the 0..9 range is not tested in this method.
    return IsStringNumeric(options.value(kPosition)) ? QString()
                                                     : QStringLiteral("--position takes 0 to 9.");
}

std::optional<TToolPlan> TWatermarkCommand::Prepare(const TCommandOptions& options,
                                                    TCommandSession& session,
                                                    const TToolContext& context) {
    TWatermarkRequest request;
    // Both paths are made absolute against the current directory before the tool sees them; NAME
    // is passed on exactly as typed.
    request.Video = QFileInfo(options.sources().at(0)).absoluteFilePath();
    request.Image = QFileInfo(options.value(kImage)).absoluteFilePath();
    request.OutputName = options.value(kName);
    // toInt gives 0 for text it cannot read, so this relies on OptionsProblem having accepted the
    // value as numeric.
    request.Position = options.value(kPosition).toInt();
    TWatermarkTool tool(context, session.prompt());
    // An empty optional means the tool refused and has already given its reason through the
    // prompt.
    return tool.Prepare(session.store().conversion(), request);
}

} // namespace brivantor
