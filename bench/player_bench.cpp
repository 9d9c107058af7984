// Player benchmark: the time to the first frame against MPlayer run bare with the same line,
// Brivantor's own CPU while a 25 fps clip plays, and its memory over an hour of status lines.
//
//   player_bench [SECONDS]      (default: 10; needs DISPLAY for the window, else "-vo null")
#include "platform/ArgumentLine.h"
#include "player/Player.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace brivantor;

namespace {

// Five rounds per side; the median is the third sorted value.
constexpr int kRounds = 5;
// An hour of status lines at 25 frames a second.
constexpr int kHourOfLines = 90000;

// CPU time of this process only, so MPlayer's own decoding time is not in it.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads the VmRSS line: "VmRSS:   52340 kB" gives 52340 after the label and unit are cut off.
// Returns 0 if the file or line is missing.
long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A keyframe every 25 frames, one per second. The path is returned even if ffmpeg fails.
QString makeClip(const QString& path, int seconds) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc=size=640x360:rate=25:duration=%1").arg(seconds),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=duration=%1").arg(seconds), QStringLiteral("-shortest"),
                  QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-g"),
                  QStringLiteral("25"), path});
    ffmpeg.waitForFinished(120000);
    return path;
}

// Milliseconds from start to the first status line of MPlayer run bare.
double bareFirstFrame(const QString& mplayer, const QString& line) {
    QProcess bare;
    QElapsedTimer clock;
    clock.start();
    // If the line cannot be split, MPlayer starts with no arguments.
    bare.start(mplayer, TArgumentLine::split(line).value_or(QStringList()));
    QByteArray output;
    // Stops at the first status line marker, or after 10 s with no new output. The time includes
    // the read that brought the marker.
    while (!output.contains(" V: ") && !output.contains("\nV: ") && bare.waitForReadyRead(10000))
        output += bare.readAllStandardOutput();
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    // Sends MPlayer's quit command on stdin, and kills it only if it is still running 3 s later.
    bare.write("quit\n");
    if (!bare.waitForFinished(3000))
        bare.kill();
    bare.waitForFinished(3000);
    return elapsed;
}

// Milliseconds from `StartPlaying` to the first parsed position; with `playSeconds` > 0 the
// player then plays that long and Brivantor's CPU share of one core is returned too.
double playerFirstFrame(TPlayer& player, int playSeconds, double* cpuShare) {
    QEventLoop loop;
    QElapsedTimer clock;
    double firstFrame = -1;
    QTimer poll;
    poll.setInterval(1);
    // Polls every millisecond for "V:" in the player's kept output, so the figure can be up to one
    // poll late. If nothing comes within 10 s, firstFrame stays -1.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (player.MplayerOutput().contains(QLatin1String("V:"))) {
            firstFrame = double(clock.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    clock.start();
    player.StartPlaying();
    poll.start();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    poll.stop();
    // CPU share over wall time: 0.5 s of CPU during 10 s of play gives 0.05, printed as 5 %.
    if (playSeconds > 0 && cpuShare) {
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTimer::singleShot(playSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        *cpuShare = (cpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) / 1e9);
    }
    QEventLoop end;
    QObject::connect(&player, &TPlayer::ended, &end, &QEventLoop::quit);
    player.Stop();
    // Waits for ended only while the player still runs, so a player that has already stopped
    // cannot leave this loop waiting.
    if (player.IsRunning())
        end.exec();
    return firstFrame;
}

// A stand-in MPlayer that prints an hour of status lines as fast as it can.
QString writeFeed(const QString& folder) {
    // A script prints the status lines with awk; COUNT is replaced by kHourOfLines. Each line ends
    // with a carriage return and no line break, so the player gets one long unbroken stream.
    const QString path = QDir(folder).filePath(QStringLiteral("feed.sh"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    QByteArray text = "#!/bin/sh\nawk 'BEGIN { for (i = 0; i < COUNT; i++) printf \"A:%6.1f "
                      "V:%6.1f A-V:  0.000 ct:  0.000 %d/%d  0%%  0%%  0.1%% 0 0 \\033[J\\r\", "
                      "i / 25, i / 25, i, i }'\n";
    script.write(text.replace("COUNT", QByteArray::number(kHourOfLines)));
    script.close();
    // Made executable, so the player can start the script as its program.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

void hourOfStatusLines(const QString& folder, const QString& clip) {
    TPlayer player(0, writeFeed(folder));
    TPlayerOptions options;
    options.FileName = clip;
    options.VideoOutput = QStringLiteral("null");
    player.setOptions(options);
    // Output is kept, so the memory figures include what the player stores from the stream.
    player.setKeepMplayerOutput(true);
    const long before = residentKilobytes();
    QEventLoop loop;
    long peak = before;
    // Resident size is sampled every 20 ms while the loop runs, to catch a peak between start and
    // end.
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, &loop,
                     [&] { peak = std::max(peak, residentKilobytes()); });
    QObject::connect(&player, &TPlayer::ended, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    player.StartPlaying();
    sample.start(20);
    loop.exec();
    const long after = residentKilobytes();
    std::printf("hour of status lines: %d lines in %.2f s, position %d s, resident %ld -> %ld kB "
                "(peak %ld kB), kept output %lld lines\n",
                kHourOfLines, double(clock.elapsed()) / 1000.0, player.MplayerProgress(), before,
                after, std::max(peak, after),
                static_cast<long long>(player.MplayerConsoleOutput().size()));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    // Without DISPLAY, the offscreen platform is chosen. This must happen before QGuiApplication
    // is built, as the platform is picked then.
    const bool windowed = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!windowed)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int playSeconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    const QString mplayer = QStandardPaths::findExecutable(QStringLiteral("mplayer"));
    QTemporaryDir folder;
    // The clip and EndTime run five seconds past the play time, so the clip does not end before
    // the CPU measurement does.
    const QString clip = makeClip(folder.filePath(QStringLiteral("clip.avi")), playSeconds + 5);

    QWindow window;
    window.resize(640, 360);
    if (windowed)
        window.show();
    // The window id goes to the player only when a window is shown; otherwise 0 is passed and
    // video goes to "null".
    TPlayer player(windowed ? window.winId() : 0, mplayer);
    TPlayerOptions options;
    options.FileName = clip;
    options.EndTime = playSeconds + 5;
    options.AudioOutput = QStringLiteral("null");
    options.VideoOutput = windowed ? QStringLiteral("gl,x11") : QStringLiteral("null");
    player.setOptions(options);

    std::vector<double> bare;
    std::vector<double> ours;
    // Alternated rounds. The bare run uses the player's own command line, so both sides start
    // MPlayer with the same arguments.
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(playerFirstFrame(player, 0, nullptr));
        bare.push_back(bareFirstFrame(mplayer, player.GetCommandLine()));
    }
    std::printf("first frame (%s), median of %d: Brivantor %.1f ms, bare MPlayer %.1f ms, "
                "ratio %.2f\n",
                qPrintable(options.VideoOutput), kRounds, median(ours), median(bare),
                median(ours) / median(bare));
    double share = 0;
    // The first frame time is ignored here; only the CPU share filled in while playing is printed.
    playerFirstFrame(player, playSeconds, &share);
    std::printf("Brivantor CPU while a 25 fps clip plays %d s: %.2f %% of one core\n", playSeconds,
                share * 100.0);
    hourOfStatusLines(folder.path(), clip);
    return 0;
}
