#include "LogsCommand.h"

#include "ConsolePrompt.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "log/AppLog.h"
#include "log/LogBook.h"
#include "log/LogBundle.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace brivantor {

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

int usage() {
    std::fprintf(stderr, "usage: brivantor-cli logs --bundle [PATH]\n");
    return ExitUsage;
}

// PATH may name the archive or the folder it goes into; without PATH it goes on the desktop.
QString bundlePath(const QStringList& arguments, const QString& name) {
    if (arguments.size() < 2) {
        const QString desktop = TLogBundle::DesktopFolder();
        return desktop.isEmpty() ? QString() : QDir(desktop).filePath(name);
    }
    const QString path = arguments.at(1);
    return QFileInfo(path).isDir() ? QDir(path).filePath(name) : path;
}

} // namespace

int runLogsCommand(const QStringList& arguments, const QString& programFolder,
                   const TBranding& branding) {
    if (arguments.contains(QLatin1String("--help"))) {
        std::printf("usage: brivantor-cli logs --bundle [PATH]\n");
        return 0;
    }
    if (arguments.isEmpty() || arguments.at(0) != QLatin1String("--bundle") || arguments.size() > 2)
        return usage();
    TConsolePrompt prompt;
    const TAppCore core(
        prompt, branding,
        {programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    TLogBook book(TAppLog::instance(), core.folders().FLogFolder);
    book.LoadDownloadPage();

    const QString path = bundlePath(arguments, TLogBundle::BundleName(core.applicationTitle()));
    QString error = QStringLiteral("Cannot create the desktop folder");
    if (path.isEmpty() || !TLogBundle::Write(path, TLogBundleContent::FromLog(TAppLog::instance()),
                                             core.folders().settingsFile(), {}, error)) {
        std::fprintf(stderr,
                     "Cannot create error log. Please, errrr, report that to the author.\n%s\n",
                     error.toUtf8().constData());
        return ExitFailed;
    }
    std::printf("%s\n", QFileInfo(path).absoluteFilePath().toUtf8().constData());
    return 0;
}

} // namespace brivantor
