#include "DownloadCommand.h"

#include "ConvertProgress.h"
#include "DownloaderSetup.h"
#include "InterruptWatcher.h"
#include "downloader/DownloadList.h"
#include "downloader/DownloadRun.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace brivantor {

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitStopped = 130;
constexpr int StopWaitMs = 30000;

struct TDownloadOptions {
    bool print = false;
    bool playlist = false;
    int formatIndex = -1;
    QString formatCode;
    QString subtitle;
    TConsolePrompt::TAnswer answer = TConsolePrompt::TAnswer::Ask;
    QStringList links;
};

int usage() {
    TDownloaderSetup::PrintError(QStringLiteral(
        "usage: brivantor-cli download [--print] [--playlist] [--format INDEX|--format-code CODE] "
        "[--subtitle LANG] [--user U --password-stdin] [--yes|--no] URL|LIST.txt ..."));
    return ExitUsage;
}

bool takeValue(const QStringList& arguments, qsizetype& at, QString& value) {
    if (++at >= arguments.size())
        return false;
    value = arguments.at(at);
    return true;
}

bool parseOptions(const QStringList& arguments, TDownloadOptions& options) {
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        QString value;
        if (argument == QLatin1String("--print")) {
            options.print = true;
        } else if (argument == QLatin1String("--playlist")) {
            options.playlist = true;
        } else if (argument == QLatin1String("--yes")) {
            options.answer = TConsolePrompt::TAnswer::Yes;
        } else if (argument == QLatin1String("--no")) {
            options.answer = TConsolePrompt::TAnswer::No;
        } else if (argument == QLatin1String("--format")) {
            bool ok = false;
            if (!takeValue(arguments, at, value) || (options.formatIndex = value.toInt(&ok), !ok) ||
                options.formatIndex < 0)
                return false;
        } else if (argument == QLatin1String("--format-code")) {
            if (!takeValue(arguments, at, options.formatCode))
                return false;
        } else if (argument == QLatin1String("--subtitle")) {
            if (!takeValue(arguments, at, options.subtitle))
                return false;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return false;
        } else {
            options.links << argument;
        }
    }
    return !options.links.isEmpty() && (options.formatIndex < 0 || options.formatCode.isEmpty());
}

// The links of the arguments, a ".txt" list file read one link a line.
QStringList linksOf(const QStringList& arguments, bool& allRead) {
    QStringList links;
    for (const QString& argument : arguments) {
        if (!argument.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ||
            !QFileInfo(argument).isFile()) {
            links << argument;
            continue;
        }
        QFile file(argument);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            TDownloaderSetup::PrintError(QStringLiteral("Cannot read list file ") + argument);
            allRead = false;
            continue;
        }
        links << QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }
    return links;
}

// Applies the format and subtitle choices; false when an entry does not offer them.
bool applyChoices(TDownloadList& list, const TDownloadOptions& options) {
    bool allTaken = true;
    for (int entry = 0; entry < list.count(); ++entry) {
        const TDownloadItem& item = list.items().at(entry);
        int format = item.FormatIndex;
        if (options.formatIndex >= 0)
            format = options.formatIndex < item.Formats.size() ? options.formatIndex : -1;
        else if (!options.formatCode.isEmpty())
            format = static_cast<int>(item.FormatIntegers.indexOf(options.formatCode));
        int subtitle = item.SubIndex;
        if (!options.subtitle.isEmpty())
            subtitle = static_cast<int>(item.Subtitles.indexOf(options.subtitle.toUpper()));
        if (format < 0 || (subtitle < 1 && !options.subtitle.isEmpty())) {
            TDownloaderSetup::PrintError(QStringLiteral("The chosen format or subtitle is not "
                                                        "offered by ") +
                                         item.Link);
            list.Remove(entry--);
            allTaken = false;
            continue;
        }
        list.SetFormatIndex(entry, format);
        list.SetSubIndex(entry, subtitle);
    }
    return allTaken;
}

QString commandText(const QString& program, const QString& line) {
    return program.isEmpty() ? line : QLatin1Char('"') + program + QStringLiteral("\" ") + line;
}

void printCommands(const TDownloadRun& run) {
    for (const TRunnerCommands& runner : run.RunnerCommands()) {
        for (qsizetype index = 0; index < runner.CommandLines.size(); ++index)
            TDownloaderSetup::PrintOut(
                commandText(runner.Programs.at(index), runner.CommandLines.at(index)));
    }
}

bool waitForRun(TDownloadRun& run, TConvertProgress& progress) {
    QEventLoop loop;
    TInterruptWatcher interrupts;
    bool stopped = false;
    QObject::connect(&interrupts, &TInterruptWatcher::interrupted, &loop, [&] {
        if (stopped)
            return;
        stopped = true;
        progress.WriteLine(QStringLiteral("Stopping..."));
        run.StopRun();
    });
    QObject::connect(&run, &TDownloadRun::runEnded, &loop, &QEventLoop::quit);
    if (run.running())
        loop.exec();
    run.monitor().WaitForEncoders(StopWaitMs);
    return !stopped && run.monitor().lastReport().Completed;
}

TDownloadRunOptions runOptions(TDownloaderSetup& setup) {
    const ProgramSettings& program = setup.store().program();
    TDownloadRunOptions options;
    options.DownloadCount = program.DownloadCount;
    options.NoDoubleDownload = program.NoDoubleDownload;
    options.PlaySound = false;
    options.DashAudio = program.DashAudio;
    options.ConvertDownloaded = setup.store().windowState().ConvertDownloaded;
    options.PostEncodeAction = peNothing;
    options.Credentials = setup.credentials();
    return options;
}

} // namespace

int runDownloadCommand(const QStringList& arguments, const QString& programFolder,
                       const TBranding& branding) {
    QStringList rest = arguments;
    TDownloadOptions options;
    TUserPass credentials;
    if (!TDownloaderSetup::TakeCredentials(rest, credentials) || !parseOptions(rest, options))
        return usage();
    TDownloaderSetup setup(programFolder, branding, options.answer);
    setup.setCredentials(credentials);
    if (!setup.Create())
        return ExitFailed;
    TDownloadList list;
    setup.SetUp(list);

    bool allTaken = true;
    for (const QString& line : linksOf(options.links, allTaken)) {
        const QString link = line.trimmed();
        if (link.isEmpty())
            continue;
        const int before = list.count();
        if (options.playlist)
            list.AddPlaylist(link, true);
        else
            list.AddDownloadLink(link);
        if (list.count() == before) {
            TDownloaderSetup::PrintError(QStringLiteral("Unable to add ") + link);
            allTaken = false;
        }
    }
    allTaken = applyChoices(list, options) && allTaken;
    if (list.count() == 0)
        return ExitFailed;

    const TDownloadRunOptions runSettings = runOptions(setup);
    TDownloadRun run(setup.core(), setup.prompt());
    if (options.print) {
        if (!run.BuildCommands(list.items(), runSettings, setup.store().conversion(), false))
            return setup.prompt().unansweredQuestion() ? ExitUsage : ExitFailed;
        printCommands(run);
        return allTaken ? 0 : ExitFailed;
    }
    TConvertProgress progress(run.monitor(), stdout, ::isatty(STDOUT_FILENO) == 1);
    run.setHost(&progress);
    if (!run.StartDownloadBtnClick(list.items(), runSettings, setup.store().conversion()))
        return setup.prompt().unansweredQuestion() ? ExitUsage : ExitFailed;
    const bool completed = waitForRun(run, progress);
    run.setHost(nullptr);
    setup.core().DeleteTempFiles();
    if (!completed)
        return ExitStopped;
    return run.monitor().lastReport().FailedOutputs.isEmpty() && allTaken ? 0 : ExitFailed;
}

} // namespace brivantor
