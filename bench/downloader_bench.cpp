// Downloader benchmarks, run by bench/downloader_bench.sh against its local media server.
//
//   downloader_bench inspect PROGRAM_FOLDER URL...    links added as "Add" does (queries of a
//                                                     link side by side), then the same queries
//                                                     one after another; times and results
//   downloader_bench download PROGRAM_FOLDER URL...   every link downloaded at once (one runner
//                                                     each); bytes per second and our own CPU
#include "app/AppCore.h"
#include "app/Branding.h"
#include "downloader/DownloadList.h"
#include "downloader/DownloadRun.h"
#include "downloader/DownloaderParsers.h"
#include "downloader/YouTubeVideoInfoExtractor.h"
#include "platform/ConsoleProcess.h"
#include "platform/UserPrompt.h"
#include "settings/ConversionSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <cstdio>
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

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The four queries of one link, one after another, read with the same parsers.
QString serialInspect(const QString& youtubedl, const QString& url) {
    TYouTubeVideoInfoExtractor lines(url, youtubedl, QDir::tempPath(), {}, false);
    TConsoleProcess process;
    QStringList outputs;
    for (const QString& arguments :
         {lines.FormatArguments(), lines.FileNameArguments(), lines.SubtitleArguments()}) {
        process.setProgram(youtubedl);
        process.setCommandLine(arguments);
        process.run();
        process.waitForFinished(120000);
        outputs << process.consoleOutput().join(QLatin1Char('\n'));
    }
    const TFormatTable table = ParseFormatTable(outputs.at(0).split(QLatin1Char('\n')));
    return table.FormatList.join(QLatin1Char('|')) + QLatin1Char(' ') +
           ParseFileName(outputs.at(1).split(QLatin1Char('\n'))) + QLatin1Char(' ') +
           ParseSubtitles(outputs.at(2).split(QLatin1Char('\n'))).join(QLatin1Char('|'));
}

int inspect(TAppCore& core, const QStringList& urls) {
    TDownloadList list;
    TLinkAddSettings settings;
    settings.YoutubedlPath = core.tools().FYoutubedlPath;
    settings.TempFolder = core.folders().FTempFolder;
    settings.NoThumbnails = true; // the serial run has no thumbnail query either
    list.setSettings(settings);
    QElapsedTimer clock;
    clock.start();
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
    std::printf("links %lld: side by side %.2f s, one after another %.2f s, ratio %.2f, same "
                "results: %s\n",
                static_cast<long long>(urls.size()), batch, serial, serial / batch,
                batchResults == serialResults ? "yes" : "no");
    return batchResults == serialResults ? 0 : 1;
}

qint64 bytesIn(const QString& folder) {
    qint64 total = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        total += files.fileInfo().size();
    }
    return total;
}

int download(TAppCore& core, TUserPrompt& prompt, const QStringList& urls) {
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
    options.DownloadCount = static_cast<int>(urls.size());
    options.NoDoubleDownload = false;
    options.PlaySound = false;
    TDownloadRun run(core, prompt);
    const QList<TDownloadItem> items = list.items();
    QEventLoop loop;
    QObject::connect(&run, &TDownloadRun::runEnded, &loop, &QEventLoop::quit);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    if (!run.StartDownloadBtnClick(items, options, conversion))
        return 1;
    loop.exec();
    const double wall = static_cast<double>(clock.elapsed()) / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    const qint64 bytes = bytesIn(output.path());
    std::printf("downloads %lld: %lld bytes in %.2f s = %.0f bytes/s; own CPU %.3f s = %.2f %% of "
                "one core\n",
                static_cast<long long>(urls.size()), static_cast<long long>(bytes), wall,
                static_cast<double>(bytes) / wall, cpu, 100.0 * cpu / wall);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: downloader_bench inspect|download PROGRAM_FOLDER URL...\n");
        return 2;
    }
    TBranding branding;
    if (!branding.Load(TBranding::BrandingFilePath(arguments.at(1)))) {
        std::fprintf(stderr, "%s\n", qPrintable(branding.errorText()));
        return 1;
    }
    TQuietPrompt prompt;
    QTemporaryDir home;
    TAppCore core(prompt, branding,
                  {arguments.at(1),
                   {home.filePath(QStringLiteral("data")), home.filePath(QStringLiteral("tmp")),
                    home.filePath(QStringLiteral("docs"))},
                   TToolLocations::systemSearchPath()});
    if (!core.Create())
        return 1;
    const QStringList urls = arguments.mid(2);
    return arguments.at(0) == QLatin1String("inspect") ? inspect(core, urls)
                                                       : download(core, prompt, urls);
}
