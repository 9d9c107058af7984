/*
 * Shared helpers for the run tests. The job builders fill a TEncodeJob with a tool path, a command
 * line that starts with a space, and the source's name and length. The waits spin Qt's event loop,
 * and the log helpers count lines of the main log page. TMonitorBench builds an app core and a
 * batch monitor over a temporary folder, wires the monitor to its recording host, session and
 * progress list, and counts each runEnded signal. runToEnd and the tests' own waits tell that a
 * run has finished by that count rising.
 */
#include "ConvertRunTestSupport.h"

#include "TestSupport.h"
#include "log/AppLog.h"
#include "platform/ArgumentLine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace brivantor::test {

QString ffmpegPath() {
    return toolOnPath(QStringLiteral("ffmpeg"));
}

TEncodeJob ffmpegJob(const QString& source, const QString& output, int duration,
                     const QString& info) {
    TEncodeJob job;
    job.ProcessPath = ffmpegPath();
    job.ProcessType = TProcessType::ffmpeg;
    // Both paths go through TArgumentLine::quoted, so a name with spaces stays one argument; the
    // leading space matches the lines the other builders make.
    job.CommandLine = QStringLiteral(" -y -i ") + TArgumentLine::quoted(source) +
                      QStringLiteral(" -c:v mpeg4 -b:v 200k -c:a mp2 ") +
                      TArgumentLine::quoted(output);
    job.SourceFileName = source;
    job.SourceDuration = duration;
    job.EncodingInformation = info;
    job.EncodingOutputFilePath = output;
    return job;
}

TEncodeJob slowFfmpegJob(const QString& source, const QString& output, int seconds) {
    TEncodeJob job = ffmpegJob(source, output, seconds);
    // Keeps ffmpegJob's tool, row name and duration but swaps the line: with -re FFmpeg reads the
    // lavfi pattern at its frame rate, so seconds=3 takes about three seconds of wall time, and
    // -flush_packets 1 lets output bytes appear while it runs.
    job.CommandLine = QStringLiteral(" -y -re -f lavfi -i testsrc=size=160x120:rate=25:duration=") +
                      QString::number(seconds) +
                      QStringLiteral(" -c:v mpeg4 -b:v 200k -flush_packets 1 ") +
                      TArgumentLine::quoted(output);
    return job;
}

TEncodeJob shellJob(const QString& script, TProcessType type, const QString& source, int duration) {
    TEncodeJob job;
    job.ProcessPath = QStringLiteral("/bin/sh");
    job.ProcessType = type;
    // The script is wrapped in double quotes, so one inside it would close the argument early.
    job.CommandLine = QStringLiteral(" -c \"%1\"").arg(script);
    job.SourceFileName = source;
    job.SourceDuration = duration;
    job.EncodingInformation = QStringLiteral(" Encoding");
    return job;
}

std::vector<std::string> toStd(const QStringList& list) {
    std::vector<std::string> result;
    for (const QString& text : list)
        result.push_back(text.toStdString());
    return result;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    return QTest::qWaitFor(done, timeoutMs);
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int mainLogCount(const QString& text) {
    int count = 0;
    for (const QString& line : TAppLog::instance().page(TLogPage::MainLog)) {
        if (line.contains(text))
            ++count;
    }
    return count;
}

bool mainLogHas(const QString& text) {
    return mainLogCount(text) > 0;
}

QByteArray fileDigest(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty array, which never equals a SHA-256 digest, since those
    // are always 32 bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TMonitorBench::TMonitorBench(bool realTools) {
    const QString program = realTools ? outDir() : path(QStringLiteral("program"));
    QDir().mkpath(program);
    // Branding is loaded from the build's output folder in both modes; only the program folder and
    // the tool search path depend on realTools.
    EXPECT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
    const TFolderRoots roots{path(QStringLiteral("data")), path(QStringLiteral("tmp")),
                             path(QStringLiteral("docs"))};
    const QStringList searchPath = realTools ? TToolLocations::systemSearchPath() : QStringList();
    FCore = std::make_unique<TAppCore>(FPrompt, FBranding,
                                       TAppCore::TSetup{program, roots, searchPath});
    // The core derives these folders from the roots; they are made here so they exist before a
    // test starts a run.
    for (const QString& folder : {FCore->folders().FAppDataFolder, FCore->folders().FTempFolder})
        QDir().mkpath(folder);
    FMonitor = std::make_unique<TBatchMonitor>(*FCore, FPrompt, FList);
    FMonitor->setHost(&FHost);
    FMonitor->setSessionControl(&FSession);
    // No sound player unless a test provides one.
    FMonitor->setSoundSearchPath({});
    // The report is copied so it can still be read after the run, and the counter only ever rises.
    QObject::connect(FMonitor.get(), &TBatchMonitor::runEnded, [this](const TRunReport& report) {
        ++FRunsEnded;
        FReport = report;
    });
}

bool TMonitorBench::runToEnd(const TRunSettings& settings, int postEncodeAction, int timeoutMs) {
    // The count is taken before StartRun, so any end after this line counts, even one that comes
    // on the first pass of the event loop.
    const int before = FRunsEnded;
    if (!FMonitor->StartRun(settings, postEncodeAction))
        return false;
    return waitUntil([&] { return FRunsEnded > before; }, timeoutMs);
}

} // namespace brivantor::test
