/*
 * Prints the branding title and version on one line, joined by a single space.
 */
#include "VersionCommand.h"

#include "CliOutput.h"
#include "ExitCode.h"
#include "app/Branding.h"

namespace brivantor {

QString TVersionCommand::description() const {
    return QStringLiteral("Prints the program's title and version. Also 'brivantor-cli "
                          "--version'.\nExit code 0; 1 when the branding file cannot be read.");
}

int TVersionCommand::Run(const TCommandOptions&, const TCliContext& context) {
    TCliOutput::Line(context.branding.applicationTitle() + QLatin1Char(' ') +
                     context.branding.globalVars().Version);
    // Nothing here can fail, so this method always returns ExitOk.
    return ExitOk;
}

} // namespace brivantor
