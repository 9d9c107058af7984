/*
 * Turns each --disc group of the command line into a DVD job by driving a TDVDRipperTab just as a
 * user would drive the page, then adding the page's choices to a TDVDRun. AddJobs checks every
 * group's options first, and only then starts the session, applies the profile and looks for the
 * MPlayer program. Each job then goes through AddJob, which gets its page from ReadDisc. ReadDisc
 * caches one page per folder in FTabs, so a folder named by several jobs is read once. A job that
 * cannot be added is reported on stderr and clears allTaken, and the remaining jobs are still
 * tried.
 */
#include "DvdJobSetup.h"

#include "CliOutput.h"
#include "DownloaderSetup.h"
#include "ExitCode.h"
#include "app/AppCore.h"
#include "dvd/DVDJobBuilder.h"
#include "dvd/DVDRipperTab.h"
#include "dvd/DVDRun.h"
#include "platform/InterruptWatcher.h"
#include "settings/SettingsStore.h"

#include <QEventLoop>
#include <optional>

namespace brivantor {

namespace {

const QString kDisc = QStringLiteral("disc");
const QString kTitle = QStringLiteral("title");
const QString kAudioTrack = QStringLiteral("audio-track");
const QString kDisableAudio = QStringLiteral("disable-audio");
const QString kSubtitleTrack = QStringLiteral("subtitle-track");
const QString kDisableSubtitle = QStringLiteral("disable-subtitle");
const QString kStartChapter = QStringLiteral("start-chapter");
const QString kEndChapter = QStringLiteral("end-chapter");
const QString kOutput = QStringLiteral("output");

const QStringList kJobOptions{kTitle,           kAudioTrack,   kDisableAudio, kSubtitleTrack,
                              kDisableSubtitle, kStartChapter, kEndChapter,   kOutput};
// The options whose values must be whole numbers from 1; the two disable flags carry no value.
const QStringList kNumbers{kTitle, kAudioTrack, kSubtitleTrack, kStartChapter, kEndChapter};

// The first value of `name` in the group, or nullopt when the group lacks it; a flag gives a value
// here too, so has_value() tells whether it was given.
std::optional<QString> valueIn(const TCommandOptions::TOptionGroup& job, const QString& name) {
    for (const QPair<QString, QString>& option : job) {
        if (option.first == name)
            return option.second;
    }
    return std::nullopt;
}

// The number an option gives, counted from 1; 0 when it is not given.
int numberIn(const TCommandOptions::TOptionGroup& job, const QString& name) {
    // An absent option reads as "0", so callers can treat 0 as "not given"; checkJobs has already
    // refused any given value below 1.
    return valueIn(job, name).value_or(QStringLiteral("0")).toInt();
}

// The problem with the jobs' options for a usage error; empty when they can be used.
QString checkJobs(const QList<TCommandOptions::TOptionGroup>& jobs) {
    if (jobs.isEmpty())
        return QStringLiteral("Give at least one --disc FOLDER.");
    for (const TCommandOptions::TOptionGroup& job : jobs) {
        for (const QString& name : kNumbers) {
            const std::optional<QString> value = valueIn(job, name);
            bool ok = false;
            // Refuses "0" (toInt gives 0) and "abc" (ok is false, toInt gives 0); "3" passes.
            if (value && (value->toInt(&ok) < 1 || !ok))
                return QStringLiteral("--%1 takes a number from 1.").arg(name);
        }
        if (valueIn(job, kAudioTrack) && valueIn(job, kDisableAudio))
            return QStringLiteral("--audio-track and --disable-audio cannot be given together.");
        if (valueIn(job, kSubtitleTrack) && valueIn(job, kDisableSubtitle))
            return QStringLiteral(
                "--subtitle-track and --disable-subtitle cannot be given together.");
    }
    // An empty string means every group passed.
    return {};
}

// Says that the disc offers no item `number` of `what`; false.
bool notOnDisc(const QString& what, int number, qsizetype count, const QString& folder) {
    TCliOutput::ErrorLine(QStringLiteral("%1 %2 is not on \"%3\" (it has %4).")
                              .arg(what)
                              .arg(number)
                              .arg(folder)
                              .arg(count));
    // Returning false lets AddJob report the problem and refuse the job in one return statement.
    return false;
}

} // namespace

TDvdJobSetup::TDvdJobSetup(const TCliContext& context, TConsolePrompt::TAnswer answer)
    : FSession(context, answer) {}

TDvdJobSetup::~TDvdJobSetup() = default;

QString TDvdJobSetup::Synopsis() {
    return QStringLiteral(
        "[--profile NAME] [--yes|--no] --disc FOLDER [--title N] [--audio-track N|"
        "--disable-audio] [--subtitle-track N|--disable-subtitle] [--start-chapter N] "
        "[--end-chapter N] [--output NAME] [--disc FOLDER ...]");
}

QString TDvdJobSetup::JobsHelp() {
    return QStringLiteral(
        "Each --disc begins a job; the options after it, up to the next --disc, choose its "
        "title, tracks, chapters and output name as the DVD page does (counted from 1; by "
        "default the first title, its first audio and subtitle tracks, all its chapters and the "
        "name the page proposes). The conversion settings are those of Settings.ini and the "
        "profile.");
}

void TDvdJobSetup::DefineOptions(TCommandOptions& options) {
    options.AddValue(kDisc, QStringLiteral("FOLDER"),
                     QStringLiteral("Begin a job on the DVD folder FOLDER (or its VIDEO_TS)."));
    options.AddValue(kTitle, QStringLiteral("N"), QStringLiteral("Rip title N (default 1)."));
    options.AddValue(kAudioTrack, QStringLiteral("N"),
                     QStringLiteral("Rip audio track N (default 1)."));
    options.AddFlag(kDisableAudio, QStringLiteral("Rip no audio."));
    options.AddValue(kSubtitleTrack, QStringLiteral("N"),
                     QStringLiteral("Burn in subtitle track N (default 1)."));
    options.AddFlag(kDisableSubtitle, QStringLiteral("Burn in no subtitle."));
    options.AddValue(kStartChapter, QStringLiteral("N"),
                     QStringLiteral("Rip from chapter N on (default 1)."));
    options.AddValue(kEndChapter, QStringLiteral("N"),
                     QStringLiteral("Rip up to chapter N (default the last)."));
    options.AddValue(kOutput, QStringLiteral("NAME"),
                     QStringLiteral("Name the output NAME in the output folder."));
    options.AddProfileOption();
    options.AddAnswerOptions();
}

int TDvdJobSetup::AddJobs(const TCliCommand& command, const TCommandOptions& options, TDVDRun& run,
                          bool& allTaken) {
    QString problem;
    // Groups splits the options at each --disc, and any problem it finds is reported before the
    // per-job checks run.
    const QList<TCommandOptions::TOptionGroup> jobs = options.Groups(kDisc, kJobOptions, problem);
    if (problem.isEmpty())
        problem = checkJobs(jobs);
    if (!problem.isEmpty())
        return TDownloaderSetup::UsageError(command, problem);
    // Every usage error is caught above, before the session starts, so a bad command line never
    // starts the core.
    if (!FSession.Start())
        return ExitFailed;
    if (!FSession.ApplyProfile(options.profile()))
        return ExitUsage;
    if (!TToolLocations::isUsableProgram(core().tools().FMPlayerPath)) {
        TCliOutput::ErrorLine(QStringLiteral("Cannot find Mplayer.exe!"));
        return ExitFailed;
    }
    // allTaken starts true, and any job that is not added turns it false.
    allTaken = true;
    for (const TCommandOptions::TOptionGroup& job : jobs) {
        bool stopped = false;
        // AddJob is called before the && so that every job is tried even after one has failed.
        allTaken = AddJob(job, run, stopped) && allTaken;
        if (stopped)
            return ExitStopped;
        // A question that neither --yes nor --no answered ends the command with the usage code
        // after that job.
        if (prompt().unansweredQuestion())
            return ExitUsage;
    }
    // -1 tells the caller to go on and run the jobs.
    return -1;
}

TDVDRipperTab* TDvdJobSetup::ReadDisc(const QString& folder, bool& stopped) {
    // operator[] inserts an empty pointer for a new folder, so the check below tells a first read
    // from a repeated one.
    std::shared_ptr<TDVDRipperTab>& tab = FTabs[folder];
    if (tab)
        return tab->Titles().empty() ? nullptr : tab.get();
    tab = std::make_shared<TDVDRipperTab>(prompt(), core().tools().FMPlayerPath);
    tab->SetDVDFolder(folder);
    if (!tab->ReadDVDBtnClick())
        return nullptr;
    // The read finishes asynchronously: this loop runs until the page emits readFinished. The
    // watcher lives only for the read, so Ctrl+C during the read stops the reading and marks the
    // job stopped.
    QEventLoop loop;
    TInterruptWatcher interrupts;
    QObject::connect(&interrupts, &TInterruptWatcher::interrupted, &loop, [&] {
        stopped = true;
        tab->StopReading();
    });
    QObject::connect(tab.get(), &TDVDRipperTab::readFinished, &loop, &QEventLoop::quit);
    loop.exec();
    if (stopped)
        return nullptr;
    // The page said that it found no titles.
    if (tab->Titles().empty())
        return nullptr;
    return tab.get();
}

// The job's choices go through the page's own handlers, so the output name it proposes follows
// them; an end chapter before the start is left for "Add to DVD jobs list" to refuse.
bool TDvdJobSetup::AddJob(const TCommandOptions::TOptionGroup& job, TDVDRun& run, bool& stopped) {
    const QString folder = valueIn(job, kDisc).value_or(QString());
    // ReadDisc reports its own problems, so a null page just refuses the job.
    TDVDRipperTab* tab = ReadDisc(folder, stopped);
    if (tab == nullptr)
        return false;
    // A missing --title reads as 0 here and becomes title 1.
    const int title = qMax(1, numberIn(job, kTitle));
    if (title > static_cast<int>(tab->Titles().size()))
        return notOnDisc(QStringLiteral("Title"), title, tab->Titles().size(), folder);
    // The title is chosen before the track and chapter counts are read below, so those counts come
    // from the page as it stands after the choice.
    tab->TitlesListChange(title - 1);
    const int audio = numberIn(job, kAudioTrack);
    const int subtitle = numberIn(job, kSubtitleTrack);
    if (audio > tab->DVDAudioTracksList().Items.size())
        return notOnDisc(QStringLiteral("Audio track"), audio,
                         tab->DVDAudioTracksList().Items.size(), folder);
    if (subtitle > tab->DVDSubtitleTracksList().Items.size())
        return notOnDisc(QStringLiteral("Subtitle track"), subtitle,
                         tab->DVDSubtitleTracksList().Items.size(), folder);
    // A track that was not given (0) is left as the page chose it after the title change.
    if (audio > 0)
        tab->DVDAudioTracksListChange(audio - 1);
    if (subtitle > 0)
        tab->DVDSubtitleTracksListChange(subtitle - 1);
    // Each disable flag is passed to the page on every job, whether or not it was given.
    tab->DisableAudioBtnClick(valueIn(job, kDisableAudio).has_value());
    tab->DisableSubBtnClick(valueIn(job, kDisableSubtitle).has_value());
    const qsizetype chapters = tab->StartChapterList().Items.size();
    const int start = numberIn(job, kStartChapter);
    const int end = numberIn(job, kEndChapter);
    // Both chapter numbers are checked against the start list's count; with 12 chapters,
    // --end-chapter 13 gives "Chapter 13 is not on ... (it has 12)".
    for (const int chapter : {start, end}) {
        if (chapter > chapters)
            return notOnDisc(QStringLiteral("Chapter"), chapter, chapters, folder);
    }
    // For example, --start-chapter 5 --end-chapter 3 counts as backwards, and then neither list
    // handler is called.
    const bool backwards = start > 0 && end > 0 && end < start;
    if (start > 0 && !backwards)
        tab->StartChaperListChange(start - 1);
    if (end > 0 && !backwards)
        tab->EndChapterListChange(end - 1);
    if (const std::optional<QString> output = valueIn(job, kOutput))
        tab->SetOutputFileName(*output);
    TDVDJobChoices choices = TDVDJobChoices::Of(*tab);
    // The backwards pair is written into the choices after Of has read them from the page, as 4
    // and 2 for chapters 5 and 3, so that the add step sees it.
    if (backwards) {
        choices.StartChapter = start - 1;
        choices.EndChapter = end - 1;
    }
    return run.DVDAddtoBatchBtnClick(FSession.store().conversion(), choices);
}

} // namespace brivantor
