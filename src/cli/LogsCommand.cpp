/*
 * Implements logs --bundle. It builds a TAppCore from the system folders only to learn where the
 * log and settings files are and what the application is called. It then loads the download log
 * into a TLogBook and writes a support bundle with TLogBundle::Write. The bundle goes to the path
 * given, into the folder given, or onto the desktop, and the final path is printed.
 */
#include "LogsCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "ConsolePrompt.h"
#include "ExitCode.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "log/AppLog.h"
#include "log/LogBook.h"
#include "log/LogBundle.h"

#include <QDir>
#include <QFileInfo>

namespace brivantor {

namespace {

// PATH may name the archive or the folder it goes into; without PATH it goes on the desktop.
QString bundlePath(const QStringList& arguments, const QString& name) {
    if (arguments.isEmpty()) {
        const QString desktop = TLogBundle::DesktopFolder();
        // With no desktop folder the path is empty, and Run reports that as a failure.
        return desktop.isEmpty() ? QString() : QDir(desktop).filePath(name);
    }
    const QString path = arguments.first();
    // For example, given an existing folder /tmp, the bundle goes to /tmp/<bundle name>; any other
    // path is used as the archive's own name.
    return QFileInfo(path).isDir() ? QDir(path).filePath(name) : path;
}

} // namespace

QString TLogsCommand::description() const {
    return QStringLiteral(
        "Writes the support bundle (the logs, the settings and the download log, without a "
        "screenshot) to PATH, a file or a folder, or to the desktop, and prints where it went.\n"
        "Exit code 0 when it was written; 1 when it could not be.");
}

void TLogsCommand::DefineOptions(TCommandOptions& options) const {
    options.AddFlag(QStringLiteral("bundle"), QStringLiteral("Write the support bundle."));
    // The command does nothing without --bundle, so the flag is required.
    options.Require(QStringLiteral("bundle"));
    options.TakeOptionalArgument();
}

int TLogsCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    TConsolePrompt prompt;
    const TAppCore core(
        prompt, context.branding,
        {context.programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    TLogBook book(TAppLog::instance(), core.folders().FLogFolder);
    // The download log is loaded before the bundle is written.
    book.LoadDownloadPage();

    const QString path =
        bundlePath(options.sources(), TLogBundle::BundleName(core.applicationTitle()));
    // This message is preset for the empty-path case, because Write is then never called and never
    // sets `error`.
    QString error = QStringLiteral("Cannot create the desktop folder");
    if (path.isEmpty() || !TLogBundle::Write(path, TLogBundleContent::FromLog(TAppLog::instance()),
                                             core.folders().settingsFile(), {}, error)) {
        TCliOutput::ErrorLine(
            QStringLiteral("Cannot create error log. Please, errrr, report that to the author.\n") +
            error);
        return ExitFailed;
    }
    // The absolute path is printed, so a relative PATH still says where the bundle went.
    TCliOutput::Line(QFileInfo(path).absoluteFilePath());
    return ExitOk;
}

} // namespace brivantor
