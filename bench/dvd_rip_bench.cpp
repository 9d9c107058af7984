// DVD rip benchmark: a DVD batch of one job run by "Start" (from the start to the end of the run,
// the output test included), set against the job's own command lines run bare one after
// another. Each figure is the median of five rounds, the two sides alternated.
//
//   dvd_rip_bench [SECONDS]      (the title's length, default 60)
#include "app/AppCore.h"
#include "app/Branding.h"
#include "dvd/DVDJobBuilder.h"
#include "dvd/DVDRipperTab.h"
#include "dvd/DVDRun.h"
#include "platform/ConsoleProcess.h"
#include "platform/MediaInfoLibrary.h"
#include "platform/UserPrompt.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace brivantor;

namespace {

constexpr int kRounds = 5;

// Prints messages to stderr and answers every question with yes, so the rip never waits for a
// user.
class TSilentPrompt : public TUserPrompt {
public:
    void message(const QString&, const QString& text, TMessageIcon) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    bool question(const QString&, const QString&) override { return true; }
};

QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Both output channels are thrown away. Encoding may take up to ten minutes before counting as
// failed.
bool run(const QString& program, const QStringList& arguments, const QString& folder,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitCode() == 0;
}

// A PAL disc of one title of `seconds` seconds with one AC3 track.
QString makeDisc(const QString& folder, int seconds) {
    if (!run(tool("ffmpeg"),
             {"-v", "error", "-y", "-f", "lavfi", "-i",
              QStringLiteral("testsrc=size=720x576:rate=25:duration=%1").arg(seconds), "-f",
              "lavfi", "-i", QStringLiteral("sine=duration=%1").arg(seconds), "-target", "pal-dvd",
              "-aspect", "4:3", "-b:v", "3000k", "title.mpg"},
             folder))
        return {};
    QFile xml(folder + QStringLiteral("/dvd.xml"));
    if (!xml.open(QIODevice::WriteOnly))
        return {};
    // One title with one English audio track, encoded once at 3000k for the requested length.
    xml.write("<dvdauthor dest=\"disc\"><vmgm/><titleset><titles><video format=\"pal\" "
              "aspect=\"4:3\"/><audio lang=\"en\"/><pgc><vob file=\"title.mpg\"/></pgc>"
              "</titles></titleset></dvdauthor>");
    xml.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("PAL"));
    if (!run(tool("dvdauthor"), {"-x", "dvd.xml"}, folder, environment))
        return {};
    return folder + QStringLiteral("/disc");
}

// Members are destroyed in reverse order, so tab, dvd and core go before the prompt and branding
// they were handed.
struct TBench {
    TSilentPrompt prompt;
    TBranding branding;
    std::unique_ptr<TAppCore> core;
    std::unique_ptr<TDVDRun> dvd;
    std::unique_ptr<TDVDRipperTab> tab;
};

// Counts as a success only when the tab holds at least one title once readFinished has come.
bool readDisc(TBench& bench, const QString& disc) {
    bench.tab->SetDVDFolder(disc);
    QEventLoop loop;
    QObject::connect(bench.tab.get(), &TDVDRipperTab::readFinished, &loop, &QEventLoop::quit);
    if (!bench.tab->ReadDVDBtnClick())
        return false;
    loop.exec();
    return !bench.tab->Titles().empty();
}

// Deletes the output and the files the run checks, so no round finds files left by the round
// before.
void removeOutputs(const TDVDJob& job) {
    QFile::remove(job.OutputFile);
    for (const QString& file : job.FilesToCheck)
        QFile::remove(file);
}

// Timed from the start click to runEnded. Gives -1 if the start is refused or the monitor reports
// any failed output.
qint64 ripWithBatch(TBench& bench, const QString& outputFolder) {
    TDVDRunOptions options;
    options.OutputFolder = outputFolder;
    options.PlaySound = false;
    QEventLoop loop;
    QObject::connect(bench.dvd.get(), &TDVDRun::runEnded, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (!bench.dvd->DVDBatchStartBtnClick(options))
        return -1;
    loop.exec();
    const qint64 elapsed = timer.elapsed();
    return bench.dvd->monitor().lastReport().FailedOutputs.isEmpty() ? elapsed : -1;
}

// The job's lines with the same console process and priority, one after another.
qint64 ripBare(const TDVDJob& job) {
    TConsoleProcess process;
    int exitCode = 0;
    // The exit code comes from the finished signal; any nonzero code ends the bare run with -1.
    QObject::connect(&process, &TConsoleProcess::finished, [&](int code) { exitCode = code; });
    QElapsedTimer timer;
    timer.start();
    // EncoderPaths and CMDs are read by the same index, so each line runs with its own encoder. A
    // line starts only after the one before has finished.
    for (qsizetype index = 0; index < job.CMDs.size(); ++index) {
        process.setProgram(job.EncoderPaths.at(index));
        process.setCommandLine(job.CMDs.at(index));
        if (!process.run() || !process.waitForFinished(600000) || exitCode != 0)
            return -1;
    }
    return timer.elapsed();
}

qint64 median(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Settings are taken by value, so setting OutputFolder does not change the caller's copy.
void bench(TBench& bench, const QString& caption, const QString& name, ConversionSettings settings,
           const QString& outputFolder) {
    // The list is cleared first, so Job(0) below is the job added by this call.
    bench.dvd->jobs().Clear();
    settings.OutputFolder = outputFolder;
    bench.tab->SetOutputFileName(name);
    if (!bench.dvd->DVDAddtoBatchBtnClick(settings, TDVDJobChoices::Of(*bench.tab))) {
        std::printf("%s: the job was refused\n", qPrintable(caption));
        return;
    }
    // This reference is used in every round. The loop only removes files and runs, and never
    // changes the job list.
    const TDVDJob& job = bench.dvd->jobs().Job(0);
    QList<qint64> batch;
    QList<qint64> bare;
    for (int round = 0; round < kRounds; ++round) {
        removeOutputs(job);
        batch << ripWithBatch(bench, outputFolder);
        removeOutputs(job);
        bare << ripBare(job);
    }
    if (batch.contains(-1) || bare.contains(-1)) {
        std::printf("%s: a rip failed\n", qPrintable(caption));
        return;
    }
    const qint64 batchMs = median(batch);
    const qint64 bareMs = median(bare);
    std::printf("%s (%lld commands): batch %lld ms, bare lines %lld ms; batch/bare = %.3f\n",
                qPrintable(caption), static_cast<long long>(job.CMDs.size()),
                static_cast<long long>(batchMs), static_cast<long long>(bareMs),
                static_cast<double>(batchMs) / static_cast<double>(bareMs));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = app.arguments().size() > 1 ? app.arguments().at(1).toInt() : 60;
    QTemporaryDir folder;
    const QString disc = makeDisc(folder.path(), seconds);
    if (disc.isEmpty()) {
        std::printf("could not make the disc (ffmpeg and dvdauthor needed)\n");
        return 1;
    }
    TBench setup;
    // The branding file and media info library are looked for in "out" next to the executable's
    // folder.
    const QString programFolder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../out");
    if (!setup.branding.Load(TBranding::BrandingFilePath(programFolder))) {
        std::printf("no branding file in %s\n", qPrintable(programFolder));
        return 1;
    }
    const TFolderRoots roots{folder.filePath(QStringLiteral("data")),
                             folder.filePath(QStringLiteral("tmp")),
                             folder.filePath(QStringLiteral("docs"))};
    setup.core = std::make_unique<TAppCore>(
        setup.prompt, setup.branding,
        TAppCore::TSetup{programFolder, roots, TToolLocations::systemSearchPath()});
    // The data and temp folders are made by hand here; this setup never calls Create() on the
    // core.
    QDir().mkpath(setup.core->folders().FAppDataFolder);
    QDir().mkpath(setup.core->folders().FTempFolder);
    TMediaInfoLibrary::instance().load(programFolder);
    setup.dvd = std::make_unique<TDVDRun>(*setup.core, setup.prompt);
    // The tab reads the disc with the MPlayer found on PATH.
    setup.tab = std::make_unique<TDVDRipperTab>(setup.prompt, tool("mplayer"));
    if (!readDisc(setup, disc)) {
        std::printf("could not read the disc\n");
        return 1;
    }
    const QString out = folder.filePath(QStringLiteral("Out"));
    ConversionSettings avi;
    avi.VideoSizeListChange(0);
    bench(setup, QStringLiteral("Xvid/Mp3 AVI, one pass"), QStringLiteral("avi"), avi, out);
    // The MP4 settings start as a copy of the AVI ones, so the two jobs differ only in codec and
    // container.
    ConversionSettings mp4 = avi;
    mp4.VideoCodecIndex = vcMpeg4;
    mp4.ContainerIndex = ctMP4;
    bench(setup, QStringLiteral("Mpeg 4/Mp3 MP4 chain"), QStringLiteral("mp4"), mp4, out);
    std::printf("(title of %d s)\n", seconds);
    return 0;
}
