// Source list benchmark: how fast files are probed and listed, set against the two probe tools
// run bare, and what a list of 10,000 sources costs in time and memory.
//
//   sources_bench [N ...]      (default: 50 500)
#include "platform/ArgumentLine.h"
#include "platform/ConsoleProcess.h"
#include "platform/MediaInfoLibrary.h"
#include "platform/UserPrompt.h"
#include "sources/FileInfoExtractor.h"
#include "sources/FileInfoItem.h"
#include "sources/FolderTreeSearch.h"
#include "sources/SourceAdder.h"
#include "sources/SourceList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace brivantor;

namespace {

// Stands in for the user while files are added: each message goes to standard error, and each
// question is answered with true, so a run needs nobody at the keyboard.
class TSilentPrompt : public TUserPrompt {
public:
    void message(const QString&, const QString& text, TMessageIcon) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    bool question(const QString&, const QString&) override { return true; }
};

// ru_maxrss is the peak resident size of the whole process so far, in kilobytes on Linux; being a
// peak it only grows, so the difference of two readings shows only how far a later step pushed
// past the highest earlier mark, and it is zero if an earlier benchmark already went higher.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Searches PATH for the program; the result is an empty string when it is not found.
QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// One small clip (video and a tone, 2 s), copied `count` times.
QStringList makeFiles(const QString& folder, int count) {
    const QString clip = folder + QStringLiteral("/clip.mp4");
    QProcess ffmpeg;
    // ffmpeg builds the clip from two lavfi sources, a 160x120 test pattern at 25 frames per
    // second and a sine tone, both 2 s long, and -shortest ends the output at the shorter of the
    // two.
    ffmpeg.start(tool("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                  QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc=size=160x120:rate=25:duration=2"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=2"),
                  QStringLiteral("-shortest"), clip});
    ffmpeg.waitForFinished(60000);
    QStringList files;
    // Names are padded to four digits, so i = 7 gives "source 0007.mp4"; the blank in each name
    // sends paths with spaces through the probe.
    for (int i = 0; i < count; ++i) {
        const QString copy =
            folder + QStringLiteral("/source %1.mp4").arg(i, 4, 10, QLatin1Char('0'));
        QFile::copy(clip, copy);
        files << copy;
    }
    return files;
}

// Runs one tool on a file the way the probe does and waits for it.
void runBare(TConsoleProcess& process, const QString& commandLine) {
    // Waits only when the process started.
    process.setCommandLine(commandLine);
    if (process.run())
        process.waitForFinished(60000);
}

// Example: 500 files in 2000 ms give 500 * 1000 / 2000 = 250 files/s; a zero time gives 0 instead
// of a division by zero.
double perSecond(int files, qint64 ms) {
    return ms > 0 ? files * 1000.0 / static_cast<double>(ms) : 0;
}

// Times the same files three ways: through the adder into a list, then with the two probe tools
// run bare, first one after the other and then both at once, so the printed ratios show what the
// list adds on top of the tool runs.
void benchAdding(int count) {
    QTemporaryDir folder;
    const QStringList files = makeFiles(folder.path(), count);

    TSilentPrompt prompt;
    TSourceList list;
    TFileInfoExtractor probe(tool("ffmpeg"), tool("mplayer"));
    // The adder gets this flag by reference; it stays false, so nothing here asks the adder to
    // stop early.
    bool stop = false;
    TSourceAdder adder(list, probe, prompt, stop);
    QElapsedTimer timer;
    timer.start();
    // listMs covers everything AddFiles does for these files, the probe runs included.
    adder.AddFiles(files);
    const qint64 listMs = timer.elapsed();

    TConsoleProcess ffmpeg;
    TConsoleProcess mplayer;
    ffmpeg.setProgram(tool("ffmpeg"));
    mplayer.setProgram(tool("mplayer"));
    timer.restart();
    // One after the other: mplayer starts only once ffmpeg has finished with the same file.
    for (const QString& file : files) {
        runBare(ffmpeg, TFileInfoExtractor::FFmpegCommandLine(file));
        runBare(mplayer, TFileInfoExtractor::MPlayerCommandLine(file));
    }
    const qint64 sequentialMs = timer.elapsed();

    timer.restart();
    // Both tools start before either is waited for, so each file costs about as long as the slower
    // of the two.
    for (const QString& file : files) {
        ffmpeg.setCommandLine(TFileInfoExtractor::FFmpegCommandLine(file));
        mplayer.setCommandLine(TFileInfoExtractor::MPlayerCommandLine(file));
        ffmpeg.run();
        mplayer.run();
        ffmpeg.waitForFinished(60000);
        mplayer.waitForFinished(60000);
    }
    const qint64 parallelMs = timer.elapsed();

    std::printf("adding N=%d: listed %d in %lld ms = %.1f files/s\n", count, list.count(),
                static_cast<long long>(listMs), perSecond(count, listMs));
    // A ratio above 1 means the list took longer than the bare tool runs.
    std::printf("  bare, one tool after the other: %lld ms = %.1f files/s; list/bare = %.2f\n",
                static_cast<long long>(sequentialMs), perSecond(count, sequentialMs),
                static_cast<double>(listMs) / static_cast<double>(sequentialMs));
    std::printf("  bare, both tools at once (as the probe runs them): %lld ms = %.1f files/s; "
                "list/bare = %.2f\n",
                static_cast<long long>(parallelMs), perSecond(count, parallelMs),
                static_cast<double>(listMs) / static_cast<double>(parallelMs));
}

// Builds a source without probing anything: a path unique to the index, two audio tracks with
// their ids and extensions, one subtitle, and a length of 1320, which is 22 * 60 and matches the
// "00:22:00" text appended with it.
std::unique_ptr<TFileInfoItem> syntheticItem(int i) {
    auto item = std::make_unique<TFileInfoItem>();
    item->FilePath = QStringLiteral("/home/user/Videos/Series/Season 1/episode %1.mkv").arg(i);
    item->FFMmpegVideoID = 0;
    item->MEncoderVideoID = 0;
    item->AudioTracks = {QStringLiteral("ENG, AAC (LC), 48000 HZ, STEREO, FLTP, 125 KB/S"),
                         QStringLiteral("GER, AC3, 48000 HZ, 5.1(SIDE), FLTP, 384 KB/S")};
    item->AudioIDs = {1, 2};
    item->AudioMencoderIDs = {0, 1};
    item->AudioExtensions = {QStringLiteral(".m4a"), QStringLiteral(".ac3")};
    item->AudioIndex = 0;
    item->SubtitleTracks = {QStringLiteral("ENG, SUBTITLE (SUBRIP)")};
    item->SubtitleTrackIndexes = {0};
    item->SubtitleTrackIndex = 0;
    item->EndPosition = item->ConstDuration = 1320;
    return item;
}

void benchListing(int count) {
    // Read before the list exists, so the difference printed later is the rise in peak memory
    // while the list is built and used.
    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    TSourceList list;
    for (int i = 0; i < count; ++i)
        list.Append(syntheticItem(i), QStringLiteral("00:22:00"));
    const qint64 appendMs = timer.elapsed();
    timer.restart();
    qsizetype characters = 0;
    // Reads every cell as text and sums the lengths, so the text of each cell is built and the
    // total is printed.
    for (int row = 0; row < list.count(); ++row) {
        for (int column = 0; column < TSourceList::ColumnCount; ++column)
            characters += list.data(list.index(row, column)).toString().size();
    }
    const qint64 readMs = timer.elapsed();
    // Every row index, so each move and the removal act on the whole list at once.
    QList<int> all;
    for (int row = 0; row < count; ++row)
        all << row;
    timer.restart();
    list.MoveUp(all);
    list.MoveDown(all);
    const qint64 moveMs = timer.elapsed();
    timer.restart();
    list.Remove(all);
    const qint64 removeMs = timer.elapsed();
    // Example: a peak rise of 20000 KiB over 10000 sources prints 2.0 KiB per source.
    std::printf("listing %d sources: append %lld ms, read every cell %lld ms (%lld chars), "
                "move all up and down %lld ms, remove all %lld ms; peak memory +%ld KiB "
                "(%.1f KiB per source)\n",
                count, static_cast<long long>(appendMs), static_cast<long long>(readMs),
                static_cast<long long>(characters), static_cast<long long>(moveMs),
                static_cast<long long>(removeMs), peakKilobytes() - before,
                static_cast<double>(peakKilobytes() - before) / count);
}

// Lays out count empty files, 500 per folder, so 10000 files fill d0 to d19; i % 4 is nonzero for
// three indexes in four, so 7500 of them end in .mkv and the rest (f0, f4, f8, ...) end in .txt.
void benchTreeSearch(int count) {
    QTemporaryDir folder;
    for (int i = 0; i < count; ++i) {
        const QString sub = folder.path() + QStringLiteral("/d%1").arg(i / 500);
        QDir().mkpath(sub);
        QFile file(sub + QStringLiteral("/f%1.%2").arg(i).arg(i % 4 ? QStringLiteral("mkv")
                                                                    : QStringLiteral("txt")));
        // Opening for writing creates the empty file; the QFile closes it when it goes out of
        // scope at the end of the loop body.
        file.open(QIODevice::WriteOnly);
    }
    int found = 0;
    // The first callback pumps pending events and returns true, the second counts each path it is
    // handed, the third ignores its path.
    TFolderTreeSearch search({[] {
                                  QCoreApplication::processEvents();
                                  return true;
                              },
                              [&found](const QString&) { ++found; }, [](const QString&) {}});
    QElapsedTimer timer;
    timer.start();
    search.Run(folder.path());
    std::printf("folder tree of %d files: %d sources found in %lld ms\n", count, found,
                static_cast<long long>(timer.elapsed()));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The media info library is loaded before any source is probed.
    TMediaInfoLibrary::instance().load(QString());
    QList<int> counts;
    // Each argument after the program name is one count; text that is not a number becomes 0.
    for (const QString& argument : app.arguments().mid(1))
        counts << argument.toInt();
    if (counts.isEmpty())
        counts = {50, 500};
    for (const int count : counts)
        benchAdding(count);
    // These two sizes are fixed and do not follow the arguments.
    benchListing(10000);
    benchTreeSearch(10000);
    return 0;
}
