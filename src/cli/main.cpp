// brivantor-cli: the same core without windows.
#include "CommandsCommand.h"
#include "ConsolePrompt.h"
#include "ConvertCommand.h"
#include "LogsCommand.h"
#include "PlayCommand.h"
#include "ProbeCommand.h"
#include "ProfilesCommand.h"
#include "app/AppCore.h"
#include "app/Branding.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string_view>

using namespace brivantor;

namespace {

// Writes the text plus a newline to standard output, converted by qPrintable to the local 8-bit
// encoding.
void printLine(const QString& text) {
    std::printf("%s\n", qPrintable(text));
}

// The usage text goes to standard error, and the usage exit code is 2.
int usage() {
    std::fprintf(stderr,
                 "usage: brivantor-cli --version\n"
                 "       brivantor-cli tools\n"
                 "       brivantor-cli probe [--json] FILE|LIST.txt ...\n"
                 "       brivantor-cli profiles\n"
                 "       brivantor-cli commands [--profile NAME] [--yes|--no] [--script FILE] "
                 "FILE|LIST.txt ...\n"
                 "       brivantor-cli convert [--profile NAME] [--yes|--no] FILE|LIST.txt ...\n"
                 "       brivantor-cli play FILE [--seconds N] [--vo gl,x11|null] "
                 "[--at T:pause|seek:S|volume:V|audio+|audio-|sub+|sub-|stop ...]\n"
                 "       brivantor-cli logs --bundle [PATH]\n");
    return 2;
}

int printVersion(const TBranding& branding) {
    printLine(branding.applicationTitle() + QLatin1Char(' ') + branding.globalVars().Version);
    return 0;
}

// Same start-up and listing as the tools command: Create shows any fatal message through the
// console prompt, every checked tool is still printed, and exit 1 reports that start-up marked the
// program for ending.
int printTools(const TBranding& branding, const QString& programFolder) {
    TConsolePrompt prompt;
    TAppCore core(prompt, branding,
                  {programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    core.Create();
    for (const TToolLocation& tool : core.tools().checkedTools()) {
        const QString where =
            tool.found ? tool.path : QStringLiteral("(missing: ") + tool.reason + QLatin1Char(')');
        printLine(tool.label + QStringLiteral(": ") + where);
    }
    return core.terminating() ? 1 : 0;
}

// "play" draws into a window, which needs the window system; every other command runs without.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    // The command is read from raw argv because no Qt application exists yet, and the choice of
    // application class depends on it.
    const bool play = argc > 1 && std::string_view(argv[1]) == "play";
    QStringList arguments;
    for (int index = 2; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    // Only a play run accepted by playNeedsWindow gets a GUI application; everything else, e.g.
    // probe a.mkv, gets the core application and never touches the window system.
    if (play && playNeedsWindow(arguments)) {
        // Without a display the window system cannot start; the offscreen platform lets "play"
        // say so instead of aborting.
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc is passed by reference because Qt keeps using it for the whole lifetime of the
        // application.
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    // Drops the program path, so brivantor-cli probe a.mkv yields the list probe, a.mkv.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString programFolder = QCoreApplication::applicationDirPath();
    TBranding branding;
    // Branding is loaded before dispatch, so even --version ends with exit 1 when the branding
    // file beside the executable cannot be read.
    if (!branding.Load(TBranding::BrandingFilePath(programFolder))) {
        std::fprintf(stderr, "%s\n", qPrintable(branding.errorText()));
        return 1;
    }
    QCoreApplication::setApplicationName(branding.applicationTitle());
    // Each sub-command receives only the arguments after its own name, e.g. just a.mkv in the
    // example above.
    const QString command = arguments.at(0);
    if (command == QLatin1String("--version") || command == QLatin1String("version"))
        return printVersion(branding);
    if (command == QLatin1String("tools"))
        return printTools(branding, programFolder);
    if (command == QLatin1String("probe"))
        return runProbeCommand(arguments.mid(1), programFolder, branding);
    if (command == QLatin1String("profiles"))
        return runProfilesCommand(branding, programFolder);
    if (command == QLatin1String("commands"))
        return runCommandsCommand(arguments.mid(1), programFolder, branding);
    if (command == QLatin1String("convert"))
        return runConvertCommand(arguments.mid(1), programFolder, branding);
    if (command == QLatin1String("play"))
        return runPlayCommand(arguments.mid(1), programFolder, branding);
    if (command == QLatin1String("logs"))
        return runLogsCommand(arguments.mid(1), programFolder, branding);
    // An unknown command prints the usage text and exits with 2.
    return usage();
}
