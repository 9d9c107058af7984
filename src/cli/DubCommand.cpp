/*
 * Implements the `dub` command on top of TToolCommand, which supplies the surrounding flow. This
 * file defines the extra options, names AUDIO and NAME as required and checks the format name. It
 * then turns the options into a TDubRequest and hands it to TDubTool, whose Prepare yields the
 * tool plan.
 */
#include "DubCommand.h"

#include "CommandOptions.h"
#include "CommandSession.h"
#include "settings/SettingsStore.h"
#include "tools/DubBuilder.h"
#include "tools/DubTool.h"
#include "tools/ToolPlan.h"

#include <QFileInfo>

namespace brivantor {

namespace {

const QString kAudio = QStringLiteral("audio");
const QString kName = QStringLiteral("name");
const QString kFormat = QStringLiteral("format");

// With no --format, the default format is used; an unknown name maps to a negative index, which
// OptionsProblem reports.
int formatOf(const TCommandOptions& options) {
    return options.isSet(kFormat) ? TDubBuilder::FormatIndex(options.value(kFormat))
                                  : TDubBuilder::DefaultFormat;
}

} // namespace

QString TDubCommand::description() const {
    return QStringLiteral(
        "Puts AUDIO under VIDEO's picture, as the \"Dub Video\" window does, and writes it as "
        "FORMAT into NAME in the output folder.\nExit code 0 when the video was made; 1 when "
        "the tool refused or failed; 2 for a usage error; 130 when stopped.");
}

void TDubCommand::DefineToolOptions(TCommandOptions& options) const {
    options.AddValue(kAudio, QStringLiteral("AUDIO"), QStringLiteral("The new sound."));
    options.AddValue(kName, QStringLiteral("NAME"), QStringLiteral("Name of the output file."));
    options.AddValue(kFormat, QStringLiteral("FORMAT"), QStringLiteral("Container to write."));
}

QStringList TDubCommand::requiredOptions() const {
    return {kAudio, kName};
}

QString TDubCommand::OptionsProblem(const TCommandOptions& options) const {
    // The only extra check is the format name; missing AUDIO or NAME is covered by
    // requiredOptions.
    return formatOf(options) < 0
               ? QStringLiteral("Unknown format '%1'.").arg(options.value(kFormat))
               : QString();
}

std::optional<TToolPlan> TDubCommand::Prepare(const TCommandOptions& options,
                                              TCommandSession& session,
                                              const TToolContext& context) {
    TDubRequest request;
    // Reads the first source as the video, so at least one is expected; both input paths are made
    // absolute before they reach the tool.
    request.Video = QFileInfo(options.sources().at(0)).absoluteFilePath();
    request.Audio = QFileInfo(options.value(kAudio)).absoluteFilePath();
    // The name stays as given, since it names a file in the output folder.
    request.OutputName = options.value(kName);
    request.Format = formatOf(options);
    TDubTool tool(context, session.prompt());
    // The tool uses the conversion settings; its optional result is returned unchanged.
    return tool.Prepare(session.store().conversion(), request);
}

} // namespace brivantor
