/*
 * Runs one file through the preview player from the command line and reports what happens on
 * standard output. The arguments become a TPlayOptions, which are checked, and the settings
 * session is started. The file is probed into the source list, and a TPlayer is set up with the
 * preview's options. `play` then drives it in a local event loop. Output begins with a "line" for
 * the MPlayer command line. TPlayRun then adds a "tick" line every 500 ms and a "command" line for
 * each timed command, and an "exit" line ends it. The exit codes match the ones `description`
 * documents.
 */
#include "PlayCommand.h"

#include "CommandOptions.h"
#include "CommandSession.h"
#include "ConsolePrompt.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "cmdline/CommandLineText.h"
#include "platform/InterruptWatcher.h"
#include "platform/MediaInfoLibrary.h"
#include "player/Player.h"
#include "player/PlayerCommandLine.h"
#include "player/PlayerOptionsFactory.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "sources/SourceList.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <memory>

namespace brivantor {

namespace {

constexpr int kCouldNotPlay = 1;
constexpr int kUsage = 2;
// 128 plus SIGINT's number 2, the exit status shells show for a process ended by Ctrl+C.
constexpr int kInterrupted = 130;
constexpr int kTickMs = 500;
constexpr int kDefaultVolume = 20;

const QString kNullOutput = QStringLiteral("null");

// Each line is flushed at once, so a reader on a pipe sees the ticks as they come and not when the
// buffer fills.
void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void printError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

int usage() {
    printError(QStringLiteral("usage: brivantor-cli play FILE [--seconds N] [--vo gl,x11|null] "
                              "[--at T:pause|seek:S|volume:V|audio+|audio-|sub+|sub-|stop ...]"));
    return kUsage;
}

// One "--at T:COMMAND".
struct TTimedCommand {
    // Seconds after the clock starts at MPlayer's first status line; parseTimedCommand never lets
    // this be negative.
    double at = 0;
    QString command;
};

struct TPlayOptions {
    QString file;
    // -1 means no limit; parseOptions only ever stores a value of 0 or more.
    double seconds = -1;
    QString videoOutput = QStringLiteral("gl,x11");
    QList<TTimedCommand> commands;
};

// The six plain commands must match exactly. "seek" and "volume" need a value after the colon, and
// it must be non-empty and come back unchanged from TPlayerCommandLine::DigitsOr. So "seek:30"
// passes, while "seek:" and "volume" do not.
bool isKnownCommand(const QString& command) {
    static const QStringList plain{QStringLiteral("pause"),  QStringLiteral("audio+"),
                                   QStringLiteral("audio-"), QStringLiteral("sub+"),
                                   QStringLiteral("sub-"),   QStringLiteral("stop")};
    if (plain.contains(command))
        return true;
    const QString name = command.section(QLatin1Char(':'), 0, 0);
    const QString value = command.section(QLatin1Char(':'), 1);
    return (name == QLatin1String("seek") || name == QLatin1String("volume")) &&
           TPlayerCommandLine::DigitsOr(value, {}) == value && !value.isEmpty();
}

// Splits at the first colon only, so "2.5:seek:30" gives at 2.5 and the command "seek:30". A text
// with no colon or a leading colon fails the colon > 0 test, whatever the rest parses to.
bool parseTimedCommand(const QString& text, TTimedCommand& timed) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool ok = false;
    timed.at = text.left(colon).toDouble(&ok);
    timed.command = text.mid(colon + 1);
    return colon > 0 && ok && timed.at >= 0 && isKnownCommand(timed.command);
}

// A flag whose value is missing, such as a trailing "--seconds", is not matched by its branch. It
// falls through to the "--" test and fails as a usage error. So does an unknown flag or a second
// file name. Success needs exactly one file.
bool parseOptions(const QStringList& arguments, TPlayOptions& options) {
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        const bool hasValue = at + 1 < arguments.size();
        if (argument == QLatin1String("--seconds") && hasValue) {
            bool ok = false;
            options.seconds = arguments.at(++at).toDouble(&ok);
            if (!ok || options.seconds < 0)
                return false;
        } else if (argument == QLatin1String("--vo") && hasValue) {
            options.videoOutput = arguments.at(++at);
            // A --vo value is refused when TPlayerCommandLine::OutputChain makes nothing of it.
            if (TPlayerCommandLine::OutputChain(options.videoOutput, {}).isEmpty())
                return false;
        } else if (argument == QLatin1String("--at") && hasValue) {
            TTimedCommand timed;
            if (!parseTimedCommand(arguments.at(++at), timed))
                return false;
            options.commands << timed;
        } else if (argument.startsWith(QLatin1String("--")) || !options.file.isEmpty()) {
            return false;
        } else {
            options.file = argument;
        }
    }
    return !options.file.isEmpty();
}

// The font-cache phase is reported as "playing", as is any other status not named in the switch.
QString stateName(TPlayerStatus status) {
    switch (status) {
    case TPlayerStatus::psPaused:
        return QStringLiteral("paused");
    case TPlayerStatus::psStopped:
        return QStringLiteral("stopped");
    case TPlayerStatus::psPlaying:
    case TPlayerStatus::psFontCache:
        break;
    }
    return QStringLiteral("playing");
}

// Runs the commands against a started player and reports each; keeps the delays and the volume
// as the preview window does. Time counts from MPlayer's first status line, so a slow start of the
// player delays the commands with it instead of sending them before it takes any.
class TPlayRun {
public:
    // The delays start from the probed entry's own values and the volume from the caller. Each
    // accepted delay or volume command then moves them the way the player did.
    TPlayRun(TPlayer& player, const TFileInfoItem& entry, int volume)
        : FPlayer(player), FAudioDelay(static_cast<double>(entry.AudioDelay)),
          FSubtitleDelay(static_cast<double>(entry.SubtitleDelay)), FVolume(volume) {}

    void startClock() { FClock.start(); }

    // Seconds with one decimal; "0.0" until startClock has run, so a command or tick before
    // MPlayer's first status line reads as time zero.
    QString elapsed() const {
        return QString::number(FClock.isValid() ? FClock.elapsed() / 1000.0 : 0.0, 'f', 1);
    }

    // Prints, for example, "tick 3.5 paused 42", the last field being whatever MplayerProgress
    // returns.
    void tick() {
        printOut(QStringLiteral("tick %1 %2 %3")
                     .arg(elapsed(), stateName(FPlayer.MplayerStatus()))
                     .arg(FPlayer.MplayerProgress()));
    }

    void run(const QString& command) {
        const QString result = apply(command);
        printOut(QStringLiteral("command %1 %2 %3").arg(elapsed(), command, result));
    }

private:
    // Keeps the running delay on a tenth: adding steps to 0.2 can give 0.30000000000000004, and
    // this turns it back into 0.3.
    static double tenths(double value) { return std::round(value * 10.0) / 10.0; }

    // The stored delay only moves when the player accepted the step, so a refused "audio+" leaves
    // the reported value where it was.
    QString delayResult(bool accepted, double& value, double step) {
        if (!accepted)
            return QStringLiteral("refused");
        value = tenths(value + step);
        return QStringLiteral("ok ") + TCommandLineText::Number(value);
    }

    // The value after the colon is read as an integer; for the plain commands there is none and it
    // comes out as 0, which their branches ignore.
    QString apply(const QString& command) {
        const QString name = command.section(QLatin1Char(':'), 0, 0);
        const int value = command.section(QLatin1Char(':'), 1).toInt();
        const QString ok = QStringLiteral("ok");
        const QString refused = QStringLiteral("refused");
        if (name == QLatin1String("pause")) {
            // Whether the player was running is taken before the call. A stop or pause sent to an
            // ended player thus prints "refused" while the call is still made.
            const bool running = FPlayer.IsRunning();
            FPlayer.Pause();
            return running ? ok + QLatin1Char(' ') + stateName(FPlayer.MplayerStatus()) : refused;
        }
        if (name == QLatin1String("stop")) {
            const bool running = FPlayer.IsRunning();
            FPlayer.Stop();
            return running ? ok : refused;
        }
        if (name == QLatin1String("seek"))
            return FPlayer.Seek(value) ? ok : refused;
        if (name == QLatin1String("volume")) {
            // Out-of-range volumes are clamped before being sent and stored, so "volume:150" sends
            // and reports 100.
            if (!FPlayer.SetVolume(qBound(0, value, 100)))
                return refused;
            FVolume = qBound(0, value, 100);
            return ok + QLatin1Char(' ') + QString::number(FVolume);
        }
        if (name == QLatin1String("audio+"))
            return delayResult(FPlayer.AudioDelayUp(1), FAudioDelay, TPlayer::DelayStep);
        if (name == QLatin1String("audio-"))
            return delayResult(FPlayer.AudioDelayDown(1), FAudioDelay, -TPlayer::DelayStep);
        if (name == QLatin1String("sub+"))
            return delayResult(FPlayer.SubtitleDelayUp(1), FSubtitleDelay, TPlayer::DelayStep);
        // Any name not matched above ends here; isKnownCommand lets only "sub-" reach this point.
        return delayResult(FPlayer.SubtitleDelaYDown(1), FSubtitleDelay, -TPlayer::DelayStep);
    }

    TPlayer& FPlayer;
    QElapsedTimer FClock;
    double FAudioDelay = 0;
    double FSubtitleDelay = 0;
    int FVolume = kDefaultVolume;
};

// The window MPlayer draws into; none for "--vo null".
std::unique_ptr<QWindow> makeWindow(const QString& videoOutput) {
    if (videoOutput == kNullOutput)
        return nullptr;
    auto window = std::make_unique<QWindow>();
    window->setTitle(QStringLiteral("Preview"));
    window->resize(640, 360);
    window->show();
    return window;
}

// Runs an event loop until the player emits `ended`, the only handler that quits it. A play
// failure or an interrupt only records the exit code, and an interrupt also stops the player; both
// then rely on `ended` to finish the loop. The handlers capture locals by reference, which stays
// valid because the loop uses them as context.
int play(TPlayer& player, const TPlayOptions& options, const TFileInfoItem& entry, int volume) {
    TPlayRun run(player, entry, volume);
    QEventLoop loop;
    int exitCode = 0;
    QObject::connect(&player, &TPlayer::playFailed, &loop, [&](const QString& message) {
        printError(message);
        exitCode = kCouldNotPlay;
    });
    QObject::connect(&player, &TPlayer::ended, &loop, [&] {
        run.tick();
        loop.quit();
    });
    TInterruptWatcher interrupts;
    QObject::connect(&interrupts, &TInterruptWatcher::interrupted, &loop, [&] {
        exitCode = kInterrupted;
        player.Stop();
    });
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] { run.tick(); });
    // Ticks, timed commands and the --seconds stop are all scheduled from the first status line
    // and not from StartPlaying. Each single-shot has the loop as context, so one whose time has
    // not come when `play` returns is discarded. For example, "--at 10:stop" on a five-second clip
    // never runs.
    QObject::connect(&player, &TPlayer::playbackStarted, &loop, [&] {
        run.startClock();
        ticks.start(kTickMs);
        for (const TTimedCommand& timed : options.commands)
            QTimer::singleShot(std::lround(timed.at * 1000), &loop,
                               [&run, command = timed.command] { run.run(command); });
        if (options.seconds >= 0)
            QTimer::singleShot(std::lround(options.seconds * 1000), &loop, [&] { player.Stop(); });
    });
    loop.exec();
    return exitCode;
}

} // namespace

// With "--vo" given as the last argument there is no value to compare, so a window is assumed. For
// example, ["clip.mkv", "--vo", "null"] gives false and ["clip.mkv"] gives true.
bool playNeedsWindow(const QStringList& arguments) {
    // Its help is text only, and the window system must not print its own warnings over it.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return false;
    const qsizetype vo = arguments.indexOf(QStringLiteral("--vo"));
    return vo < 0 || vo + 1 >= arguments.size() || arguments.at(vo + 1) != kNullOutput;
}

// Checks run from cheapest to costliest. First come the arguments. Next, whether the platform can
// embed the chosen output. Only then is the session started and the file probed.
int runPlayCommand(const QStringList& arguments, const QString& programFolder,
                   const TBranding& branding) {
    TPlayOptions options;
    if (!parseOptions(arguments, options))
        return usage();
    QString refusal;
    if (!TPlayer::CanEmbed(QGuiApplication::platformName(), options.videoOutput, refusal)) {
        printError(refusal);
        return kCouldNotPlay;
    }
    TCommandSession session(TCliContext{programFolder, branding}, TConsolePrompt::TAnswer::Ask);
    if (!session.Start())
        return kCouldNotPlay;
    TAppCore& core = session.core();
    const TSettingsStore& store = session.store();
    session.AddSources({options.file});
    const TSourceList& list = session.sources();
    // A file that probing did not accept leaves the list empty; that counts as could-not-play, not
    // as a usage error.
    if (list.count() == 0)
        return kCouldNotPlay;
    const TFileInfoItem& entry = *list.item(0);
    // The saved player volume comes from the "Options" section's "Player" key of the settings
    // file, with 20 when it is absent.
    const int volume =
        TSettingsFile(core.folders().settingsFile())
            .readInteger(QStringLiteral("Options"), QStringLiteral("Player"), kDefaultVolume);

    const std::unique_ptr<QWindow> window = makeWindow(options.videoOutput);
    // With "--vo null" no window exists and 0 is passed as the window id.
    TPlayer player(window ? window->winId() : 0, core.tools().FMPlayerPath);
    TPlayerOptions playerOptions = TPlayerOptionsFactory::ForPreview(
        entry, 0, store.conversion(), store.program(), volume, entry.SelectedMEncoderAudio());
    playerOptions.VideoOutput = options.videoOutput;
    player.setOptions(playerOptions);
    player.setSubtitleSource(&entry, store.conversion().EncoderIndex,
                             store.conversion().EnableSubtitles);
    player.setKeepMplayerOutput(true);
    if (!player.StartPlaying()) {
        printError(player.errorText());
        // A failed start still prints an "exit" line, so a reader of standard output always gets
        // one. When the session fails earlier, or the source list is empty, only the exit code
        // reports it.
        printOut(QStringLiteral("exit %1").arg(kCouldNotPlay));
        return kCouldNotPlay;
    }
    printOut(QStringLiteral("line ") + player.GetCommandLine());
    const int exitCode = play(player, options, entry, volume);
    printOut(QStringLiteral("exit %1").arg(exitCode));
    return exitCode;
}

QString TPlayCommand::description() const {
    return QStringLiteral(
        "Plays FILE as the preview would, with Settings.ini and the probed source, printing one "
        "\"tick ELAPSED STATE POSITION\" line every 500 ms, a line for each --at command and its "
        "result, and the exit. ELAPSED, --at and --seconds count from MPlayer's first status "
        "line. --at may be given more than once.\nExit code 0 when MPlayer "
        "played; 1 when it could not; 2 for a usage error; 130 when interrupted.");
}

void TPlayCommand::DefineOptions(TCommandOptions& options) const {
    options.AddValue(QStringLiteral("seconds"), QStringLiteral("N"),
                     QStringLiteral("Stop N seconds after playing starts."));
    options.AddValue(QStringLiteral("vo"), QStringLiteral("VO"),
                     QStringLiteral("MPlayer's video output (\"null\": no window)."));
    options.AddValue(QStringLiteral("at"), QStringLiteral("T:COMMAND"),
                     QStringLiteral("Send COMMAND T seconds after playing starts."));
    options.TakeSources();
}

// Rebuilds the flat argument list that runPlayCommand parses, with sources first and then each
// flag with its value. Every --at is passed in the order given. A second source is thus still
// rejected as a usage error there.
int TPlayCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    QStringList arguments = options.sources();
    for (const QString& name : {QStringLiteral("seconds"), QStringLiteral("vo")}) {
        if (options.isSet(name))
            arguments << QStringLiteral("--") + name << options.value(name);
    }
    for (const QString& command : options.values(QStringLiteral("at")))
        arguments << QStringLiteral("--at") << command;
    return runPlayCommand(arguments, context.programFolder, context.branding);
}

} // namespace brivantor
