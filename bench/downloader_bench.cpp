// Downloader benchmarks, run by bench/downloader_bench.sh against its local media server.
//
//   downloader_bench inspect PROGRAM_FOLDER URL...    links added as "Add" does (queries of a
//                                                     link side by side), then the same queries
//                                                     one after another; times and results
//   downloader_bench download PROGRAM_FOLDER RATE URL...
//                          every link downloaded at once (one runner each) from a server that
//                          sends RATE bytes per second per connection: the throughput from
//                          "Download" to the end, over the transfers and while all of them run,
//                          the download tool's start-up and our own CPU
#include "app/AppCore.h"
#include "app/Branding.h"
#include "downloader/DownloadList.h"
#include "downloader/DownloadProcess.h"
#include "downloader/DownloadRun.h"
#include "downloader/DownloaderParsers.h"
#include "downloader/YouTubeVideoInfoExtractor.h"
#include "platform/ConsoleProcess.h"
#include "platform/UserPrompt.h"
#include "run/MyProcess.h"
#include "settings/ConversionSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sys/resource.h>

using namespace brivantor;

namespace {

class TQuietPrompt : public TUserPrompt {
public:
    void message(const QString&, const QString& text, TMessageIcon) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    bool question(const QString&, const QString&) override { return true; }
};

// Adds user and system CPU time of this process only (RUSAGE_SELF), so the download tool's own
// time is not in it; seconds and microseconds are summed apart and joined at the end.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The four queries of one link, one after another, read with the same parsers.
QString serialInspect(const QString& youtubedl, const QString& url) {
    // The extractor only builds the argument lines here. Format, file name and subtitle queries
    // run in that order, so outputs 0, 1 and 2 feed the matching parsers below.
    TYouTubeVideoInfoExtractor lines(url, youtubedl, QDir::tempPath(), {}, false);
    TConsoleProcess process;
    QStringList outputs;
    for (const QString& arguments :
         {lines.FormatArguments(), lines.FileNameArguments(), lines.SubtitleArguments()}) {
        process.setProgram(youtubedl);
        process.setCommandLine(arguments);
        process.run();
        process.waitForFinished(120000);
        // Each query's console lines are joined into one string and split again at the parser, so
        // a query's lines reach its parser unchanged.
        outputs << process.consoleOutput().join(QLatin1Char('\n'));
    }
    // The result has the same shape as the batch strings in inspect(): formats joined by '|', a
    // space, the file name, a space, subtitles joined by '|'. Only then can the two lists be
    // compared for equality.
    const TFormatTable table = ParseFormatTable(outputs.at(0).split(QLatin1Char('\n')));
    return table.FormatList.join(QLatin1Char('|')) + QLatin1Char(' ') +
           ParseFileName(outputs.at(1).split(QLatin1Char('\n'))) + QLatin1Char(' ') +
           ParseSubtitles(outputs.at(2).split(QLatin1Char('\n'))).join(QLatin1Char('|'));
}

// Returns 0 only when both methods give equal result lists. The comparison goes element by
// element, so it also needs the list's items in the same order as `urls`.
int inspect(TAppCore& core, const QStringList& urls) {
    TDownloadList list;
    TLinkAddSettings settings;
    settings.YoutubedlPath = core.tools().FYoutubedlPath;
    settings.TempFolder = core.folders().FTempFolder;
    settings.NoThumbnails = true; // the serial run has no thumbnail query either
    list.setSettings(settings);
    QElapsedTimer clock;
    clock.start();
    // The side-by-side figure is the time until BatchAdd returns, taken on the same clock that is
    // then restarted for the serial run.
    list.BatchAdd(urls, true);
    const double batch = static_cast<double>(clock.elapsed()) / 1000.0;
    QStringList batchResults;
    for (const TDownloadItem& item : list.items())
        batchResults << item.Formats.join(QLatin1Char('|')) + QLatin1Char(' ') +
                            item.OutputFileName + QLatin1Char(' ') +
                            item.Subtitles.join(QLatin1Char('|'));
    clock.restart();
    QStringList serialResults;
    for (const QString& url : urls)
        serialResults << serialInspect(settings.YoutubedlPath, url);
    const double serial = static_cast<double>(clock.elapsed()) / 1000.0;
    // The ratio is serial over batch, so above 1 means side by side was faster: serial 12 s
    // against batch 4 s prints 3.00.
    std::printf("links %lld: side by side %.2f s, one after another %.2f s, ratio %.2f, same "
                "results: %s\n",
                static_cast<long long>(urls.size()), batch, serial, serial / batch,
                batchResults == serialResults ? "yes" : "no");
    return batchResults == serialResults ? 0 : 1;
}

// Sizes of one download's file over the run, sampled every `SampleMs`, with the time of its first
// byte and of its last growth.
struct TFileSeries {
    QList<std::pair<double, qint64>> Samples;
    double FirstByte = -1;
    double LastGrowth = -1;

    // FirstByte is set once, at the first sample with a nonzero size. LastGrowth moves on the
    // first sample and whenever the size beats the previous sample. Samples (0.1, 0), (0.2, 500),
    // (0.3, 500) give FirstByte 0.2 and LastGrowth 0.2.
    void Add(double at, qint64 size) {
        if (size > 0 && FirstByte < 0)
            FirstByte = at;
        if (Samples.isEmpty() || size > Samples.last().second)
            LastGrowth = at;
        Samples.append({at, size});
    }
    // Returns the size of the last sample taken at or before `at`, or 0 if none was. It stops at
    // the first later sample, which works because samples are appended in clock order. Sizes are
    // read as steps, so they are only as fine as SampleMs.
    qint64 SizeAt(double at) const {
        qint64 size = 0;
        for (const auto& [time, bytes] : Samples) {
            if (time > at)
                break;
            size = bytes;
        }
        return size;
    }
};

// Watches the output folder while the downloads run: each file (the tool's ".part" file and the
// file it becomes are one download) and its size.
class TTransferWatch : public QObject {
public:
    // The 100 ms period also sets the shortest overlap that reportTransfers will measure (two
    // periods).
    static constexpr int SampleMs = 100;

    explicit TTransferWatch(const QString& folder) : FFolder(folder) {
        FClock.start();
        // Sampling runs off the timer, so samples are only taken while an event loop runs, as
        // during loop.exec() in download().
        connect(&FTimer, &QTimer::timeout, this, &TTransferWatch::Sample);
        FTimer.start(SampleMs);
    }
    void Sample() {
        const double at = static_cast<double>(FClock.elapsed()) / 1000.0;
        std::map<QString, qint64> sizes;
        QDirIterator files(FFolder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            QString name = files.fileName();
            // Stripping ".part" joins the partial file and the finished file under one key; if
            // both exist in one sample, their sizes add up.
            if (name.endsWith(QLatin1String(".part")))
                name.chop(5);
            sizes[name] += files.fileInfo().size();
        }
        // A file seen once keeps its series even after it vanishes; it just gets no new samples.
        for (const auto& [name, size] : sizes)
            FFiles[name].Add(at, size);
    }
    void Stop() {
        // A last sample is taken before stopping, so each series ends with the sizes left after
        // the run.
        Sample();
        FTimer.stop();
    }
    const std::map<QString, TFileSeries>& files() const { return FFiles; }

private:
    QString FFolder;
    QElapsedTimer FClock;
    QTimer FTimer;
    std::map<QString, TFileSeries> FFiles;
};

void reportTransfers(const TTransferWatch& watch, double wall, double rate, qint64 count) {
    double firstStart = 1e9, lastStart = 0, firstEnd = 1e9, lastEnd = 0;
    qint64 total = 0;
    for (const auto& [name, series] : watch.files()) {
        firstStart = std::min(firstStart, series.FirstByte);
        lastStart = std::max(lastStart, series.FirstByte);
        firstEnd = std::min(firstEnd, series.LastGrowth);
        lastEnd = std::max(lastEnd, series.LastGrowth);
        total += series.Samples.isEmpty() ? 0 : series.Samples.last().second;
    }
    // The server's ceiling for all transfers together: each connection gets `rate`, so rate 1e6
    // with 4 links allows 4e6 bytes/s.
    const double limit = rate * static_cast<double>(count);
    std::printf("  first bytes %.2f .. %.2f s after \"Download\" (the download tool's start-up); "
                "last byte %.2f s before the run's end\n",
                firstStart, lastStart, wall - lastEnd);
    // Counted from the earliest first byte of any file to the latest last growth of any file.
    const double transfer = lastEnd - firstStart;
    std::printf("  over the transfers (first byte to last, %.2f s): %.0f bytes/s = %.2f x %lld x "
                "limit\n",
                transfer, static_cast<double>(total) / transfer,
                static_cast<double>(total) / transfer / limit, static_cast<long long>(count));
    // Every download is running only between the last first byte (lastStart) and the earliest last
    // growth (firstEnd). If that window is at most two sample periods, it is too short to measure:
    // lastStart 3.1 and firstEnd 3.25 fail, since 3.25 <= 3.3.
    if (firstEnd <= lastStart + 2 * TTransferWatch::SampleMs / 1000.0) {
        std::printf("  the downloads never all ran at once\n");
        return;
    }
    qint64 inWindow = 0;
    for (const auto& [name, series] : watch.files())
        inWindow += series.SizeAt(firstEnd) - series.SizeAt(lastStart);
    const double window = firstEnd - lastStart;
    std::printf("  while all %lld ran (%.2f s): %.0f bytes/s = %.2f x %lld x limit\n",
                static_cast<long long>(count), window, static_cast<double>(inWindow) / window,
                static_cast<double>(inWindow) / window / limit, static_cast<long long>(count));
}

int download(TAppCore& core, TUserPrompt& prompt, double rate, const QStringList& urls) {
    TDownloadList list;
    TLinkAddSettings settings;
    settings.YoutubedlPath = core.tools().FYoutubedlPath;
    settings.TempFolder = core.folders().FTempFolder;
    settings.NoThumbnails = true;
    list.setSettings(settings);
    list.BatchAdd(urls, true);
    QTemporaryDir output;
    ConversionSettings conversion;
    conversion.OutputFolder = output.path();
    TDownloadRunOptions options;
    // One runner per link, so all links can download at the same time.
    options.DownloadCount = static_cast<int>(urls.size());
    options.NoDoubleDownload = false;
    options.PlaySound = false;
    TDownloadRun run(core, prompt);
    const QList<TDownloadItem> items = list.items();
    QEventLoop loop;
    // Connected before the run starts, so runEnded cannot come before anyone listens for it.
    QObject::connect(&run, &TDownloadRun::runEnded, &loop, &QEventLoop::quit);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    // Created right after the clock starts, so the watch's times line up with `wall` closely
    // enough to subtract them.
    TTransferWatch watch(output.path());
    // When our runners had started every tool, and when the last tool had ended: what lies
    // outside these is ours, what lies inside the tools'.
    double lastToolStarted = 0;
    double lastToolEnded = 0;
    // Every runner writes the same two variables, so after the run they hold the latest start and
    // the latest exit across all runners.
    for (int index = 0; index < TDownloadRun::RunnerCount; ++index) {
        TMyProcess& runner = run.runner(index).runner();
        QObject::connect(&runner, &TMyProcess::jobStarted,
                         [&] { lastToolStarted = static_cast<double>(clock.elapsed()) / 1000.0; });
        QObject::connect(&runner, &TMyProcess::jobExited,
                         [&] { lastToolEnded = static_cast<double>(clock.elapsed()) / 1000.0; });
    }
    if (!run.StartDownloadBtnClick(items, options, conversion))
        return 1;
    loop.exec();
    const double wall = static_cast<double>(clock.elapsed()) / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    // The watch is stopped after wall and CPU are read, so its last directory scan is not in the
    // figures.
    watch.Stop();
    qint64 bytes = 0;
    // Each series got at least one sample through Add when it was created, so last() always has a
    // value.
    for (const auto& [name, series] : watch.files())
        bytes += series.Samples.last().second;
    const qint64 count = urls.size();
    // With 4 links, rate 1e6 and 40e6 bytes in 12.5 s this prints 3200000 bytes/s = 0.80 x 4 x
    // limit.
    std::printf("downloads %lld: %lld bytes; from \"Download\" to the end %.2f s = %.0f bytes/s "
                "= %.2f x %lld x limit; own CPU %.3f s = %.2f %% of one core\n",
                static_cast<long long>(count), static_cast<long long>(bytes), wall,
                static_cast<double>(bytes) / wall,
                static_cast<double>(bytes) / wall / (rate * static_cast<double>(count)),
                static_cast<long long>(count), cpu, 100.0 * cpu / wall);
    std::printf("  every tool started %.3f s after \"Download\"; the run ended %.3f s after the "
                "last tool\n",
                lastToolStarted, wall - lastToolEnded);
    reportTransfers(watch, wall, rate, count);
    // Exit code 1 when the monitor's last report lists any failed output.
    return run.monitor().lastReport().FailedOutputs.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program name is dropped, so index 0 is the mode, 1 the program folder and the rest
    // follow.
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: downloader_bench inspect PROGRAM_FOLDER URL...\n"
                             "       downloader_bench download PROGRAM_FOLDER RATE URL...\n");
        return 2;
    }
    TBranding branding;
    if (!branding.Load(TBranding::BrandingFilePath(arguments.at(1)))) {
        std::fprintf(stderr, "%s\n", qPrintable(branding.errorText()));
        return 1;
    }
    TQuietPrompt prompt;
    // The data, temp and docs roots are placed in a temporary folder, which is removed when main
    // returns.
    QTemporaryDir home;
    TAppCore core(prompt, branding,
                  {arguments.at(1),
                   {home.filePath(QStringLiteral("data")), home.filePath(QStringLiteral("tmp")),
                    home.filePath(QStringLiteral("docs"))},
                   TToolLocations::systemSearchPath()});
    if (!core.Create())
        return 1;
    // Any mode other than "inspect" goes on to the download checks.
    if (arguments.at(0) == QLatin1String("inspect"))
        return inspect(core, arguments.mid(2));
    bool isRate = false;
    const double rate = arguments.at(2).toDouble(&isRate);
    // RATE must parse as a number above zero, and at least one URL must follow it.
    if (!isRate || rate <= 0 || arguments.size() < 4) {
        std::fprintf(stderr, "usage: downloader_bench download PROGRAM_FOLDER RATE URL...\n");
        return 2;
    }
    return download(core, prompt, rate, arguments.mid(3));
}
