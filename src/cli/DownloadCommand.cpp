/*
 * Implements the `download` command, which reads the format and subtitle choices, starts the
 * downloader setup and adds each link (or each line of a list file) to a download list. It then
 * applies the choices to every entry and either prints every command or runs the downloads under a
 * TConvertProgress display and waits for them to end. The `allTaken` flag gathers each partial
 * failure along the way (an unreadable list file, a refused link, an entry left out), so the exit
 * code is 1 even when every download that ran succeeded. A stop is checked after adding and after
 * the wait, and either one gives ExitStopped.
 */
#include "DownloadCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "ConvertProgress.h"
#include "DownloaderSetup.h"
#include "ExitCode.h"
#include "RunWait.h"
#include "app/AppCore.h"
#include "downloader/DownloadList.h"
#include "downloader/DownloadRun.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace brivantor {

namespace {

const QString kPrint = QStringLiteral("print");
const QString kPlaylist = QStringLiteral("playlist");
const QString kFormat = QStringLiteral("format");
const QString kFormatCode = QStringLiteral("format-code");
const QString kSubtitle = QStringLiteral("subtitle");

// The format and subtitle the user chose for every entry; none chosen keeps each entry's own.
struct TDownloadChoices {
    // -1 means no --format was given; only readChoices sets it, and only from that option.
    int formatIndex = -1;
    QString formatCode;
    QString subtitle;
};

// The choices of the options; returns the problem for a usage error, empty when all is well.
QString readChoices(const TCommandOptions& options, TDownloadChoices& choices) {
    if (options.isSet(kFormat)) {
        bool ok = false;
        // A value that is not a number (ok is false), such as "abc", and a negative one such as
        // "-1" both end as a usage error.
        choices.formatIndex = options.value(kFormat).toInt(&ok);
        if (!ok || choices.formatIndex < 0)
            return QStringLiteral("--format takes a format index, 0 or more.");
    }
    choices.formatCode = options.value(kFormatCode);
    // An empty code counts as not chosen, so only a real index together with a real code is
    // refused.
    if (choices.formatIndex >= 0 && !choices.formatCode.isEmpty())
        return QStringLiteral("--format and --format-code cannot be given together.");
    choices.subtitle = options.value(kSubtitle);
    return QString();
}

// The links of the arguments, a ".txt" list file read one link a line.
QStringList linksOf(const QStringList& arguments, bool& allRead) {
    QStringList links;
    for (const QString& argument : arguments) {
        // Anything that is not an existing ".txt" file is passed on as a link, so a misspelt
        // "list.txt" becomes a link that the adding then refuses.
        if (!argument.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ||
            !QFileInfo(argument).isFile()) {
            links << argument;
            continue;
        }
        QFile file(argument);
        // An unreadable list file is reported and clears allRead, and the remaining arguments are
        // still read.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            TCliOutput::ErrorLine(QStringLiteral("Cannot read list file ") + argument);
            allRead = false;
            continue;
        }
        // A trailing newline leaves an empty last item; the caller skips it after trimmed().
        links << QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }
    return links;
}

// Applies the format and subtitle choices; false when an entry does not offer them.
bool applyChoices(TDownloadList& list, const TDownloadChoices& choices) {
    bool allTaken = true;
    for (int entry = 0; entry < list.count(); ++entry) {
        const TDownloadItem& item = list.items().at(entry);
        // With no choice given, an entry keeps its own format, and an entry whose own FormatIndex
        // is below 0 is left out as well.
        int format = item.FormatIndex;
        if (choices.formatIndex >= 0)
            format = choices.formatIndex < item.Formats.size() ? choices.formatIndex : -1;
        else if (!choices.formatCode.isEmpty())
            format = static_cast<int>(item.FormatIntegers.indexOf(choices.formatCode));
        int subtitle = item.SubIndex;
        if (!choices.subtitle.isEmpty())
            subtitle = static_cast<int>(item.Subtitles.indexOf(choices.subtitle.toUpper()));
        // When a subtitle was chosen, an index below 1 is refused, so a match at index 0 is
        // treated like no match.
        if (format < 0 || (subtitle < 1 && !choices.subtitle.isEmpty())) {
            TCliOutput::ErrorLine(QStringLiteral("The chosen format or subtitle is not "
                                                 "offered by ") +
                                  item.Link);
            // After Remove, the next entry moves down into this index; the post-decrement followed
            // by the loop's ++entry checks it next. For example, removing entry 2 of 5 makes the
            // old entry 3 the new entry 2, which is checked next.
            list.Remove(entry--);
            allTaken = false;
            continue;
        }
        list.SetFormatIndex(entry, format);
        list.SetSubIndex(entry, subtitle);
    }
    return allTaken;
}

// Pairs each runner's Programs and CommandLines by index, walking the command lines.
void printCommands(const TDownloadRun& run) {
    for (const TRunnerCommands& runner : run.RunnerCommands()) {
        for (qsizetype index = 0; index < runner.CommandLines.size(); ++index)
            TCliOutput::Command(runner.Programs.at(index), runner.CommandLines.at(index));
    }
}

// Builds the run options from Settings.ini values, except that sound and the post-encode action
// are always off here.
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

QString TDownloadCommand::description() const {
    return QStringLiteral(
        "Adds the links as the Video Downloader tab does (--playlist: every video of a playlist "
        "or user page) and downloads them as \"Download\" does with the settings of "
        "Settings.ini, showing the progress as convert does. --format and --format-code choose "
        "each entry's format by its index or the tool's code, --subtitle its subtitles; an "
        "entry that does not offer them is left out. --print prints every command, runner by "
        "runner, and runs nothing. A .txt file is read as a list of links, one a line. With "
        "--user the password is read from the first line of standard input and never stands on "
        "a command line. Ctrl+C, SIGTERM or SIGHUP stops the adding or the downloads as \"Stop\" "
        "does.\nExit code 0 when every "
        "link was added and every download succeeded; 1 when a link was not added, an entry was "
        "left out or a download failed; 2 for a usage error or a question that neither --yes "
        "nor --no answered; 130 when stopped.");
}

void TDownloadCommand::DefineOptions(TCommandOptions& options) const {
    options.AddFlag(kPrint, QStringLiteral("Print every command, runner by runner; run nothing."));
    options.AddFlag(
        kPlaylist, QStringLiteral("Read each link as a playlist or user page and add its videos."));
    options.AddValue(
        kFormat, QStringLiteral("INDEX"),
        QStringLiteral("Download the format at INDEX of each entry (0 is the first)."));
    options.AddValue(kFormatCode, QStringLiteral("CODE"),
                     QStringLiteral("Download the format the tool calls CODE."));
    options.AddValue(kSubtitle, QStringLiteral("LANG"),
                     QStringLiteral("Download the subtitles in the language LANG."));
    TDownloaderSetup::AddCredentialOptions(options);
    options.AddAnswerOptions();
    options.TakeSources();
}

int TDownloadCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    TDownloadChoices choices;
    const QString problem = readChoices(options, choices);
    if (!problem.isEmpty())
        return TDownloaderSetup::UsageError(*this, problem);
    TDownloaderSetup setup(context, options.answer());
    TDownloadList list;
    // Begin yields an exit code when the credentials or the start-up fail; otherwise the list is
    // set up and adding can begin.
    if (const std::optional<int> exitCode = setup.Begin(*this, options, list))
        return *exitCode;

    bool allTaken = true;
    list.BeginAdding();
    for (const QString& line : linksOf(options.sources(), allTaken)) {
        const QString link = line.trimmed();
        if (link.isEmpty() || setup.stopped())
            continue;
        const int before = list.count();
        // Counts taken before this link, so that only the refusals this link caused are printed
        // and judged.
        const qsizetype refusedBefore = list.refused().size();
        bool listed = true;
        if (options.isSet(kPlaylist))
            listed = list.AddPlaylist(link, true);
        else
            list.AddDownloadLink(link);
        // Each refused link once, with its reason, as inspect prints it.
        for (qsizetype index = refusedBefore; index < list.refused().size(); ++index) {
            const TRefusedLink& refused = list.refused().at(index);
            TCliOutput::ErrorLine(QStringLiteral("Unable to add ") + refused.Link +
                                  QStringLiteral(". (") + refused.Reason + QLatin1Char(')'));
        }
        if (!listed)
            TCliOutput::ErrorLine(QStringLiteral("Could not get any links from playlist ") + link);
        // A link that added nothing (when no stop came), or that caused any refusal, marks the run
        // as not all taken; for example, a playlist adding 10 videos and refusing 1 still counts.
        if ((list.count() == before && !setup.stopped()) || list.refused().size() > refusedBefore)
            allTaken = false;
    }
    // A stop during adding ends the command with 130 before the choices are applied or anything
    // runs.
    if (setup.stopped())
        return ExitStopped;
    // applyChoices stands first in the && so that it always runs and leaves out unfit entries,
    // even when allTaken is already false.
    allTaken = applyChoices(list, choices) && allTaken;
    if (list.count() == 0)
        return ExitFailed;

    const TDownloadRunOptions runSettings = runOptions(setup);
    TDownloadRun run(setup.core(), setup.prompt());
    if (options.isSet(kPrint)) {
        // A false result gives 2 when a question went unanswered by --yes/--no, and 1 otherwise.
        if (!run.BuildCommands(list.items(), runSettings, setup.store().conversion(), false))
            return setup.prompt().unansweredQuestion() ? ExitUsage : ExitFailed;
        printCommands(run);
        return allTaken ? ExitOk : ExitFailed;
    }
    // Redraws a block in place when stdout is a terminal, and writes plain lines otherwise.
    TConvertProgress progress(run.monitor(), stdout, ::isatty(STDOUT_FILENO) == 1);
    run.setHost(&progress);
    if (!run.StartDownloadBtnClick(list.items(), runSettings, setup.store().conversion()))
        return setup.prompt().unansweredQuestion() ? ExitUsage : ExitFailed;
    const bool completed = WaitForRun(run, run.monitor(), progress, setup.stopped());
    // Detaches the host before `progress` goes out of scope at the end of Run.
    run.setHost(nullptr);
    // Temporary files are deleted whether the run completed or was stopped.
    setup.core().DeleteTempFiles();
    if (!completed)
        return ExitStopped;
    // Exit 0 needs an empty list of failed outputs in the last report and every link and choice
    // taken.
    return run.monitor().lastReport().FailedOutputs.isEmpty() && allTaken ? ExitOk : ExitFailed;
}

} // namespace brivantor
