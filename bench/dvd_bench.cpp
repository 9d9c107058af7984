// DVD reading benchmark: reading a disc of N titles through the reader, set against the same
// MPlayer queries (the count, then one per title) run bare one after another. Each figure is the
// median of five rounds.
//
//   dvd_bench [N ...]      (default: 3 12)
#include "dvd/DVDReader.h"
#include "dvd/DVDTitleCountExtractor.h"
#include "dvd/DVDTitleInfoExtractor.h"
#include "platform/ConsoleProcess.h"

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

// Five rounds per side; the median then is the third value after sorting.
constexpr int kRounds = 5;

// Returns an empty string when the tool is not found on PATH.
QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Standard output is thrown away and errors go to our stderr. Succeeds only if the tool ends
// within two minutes with exit code 0.
bool run(const QString& program, const QStringList& arguments, const QString& folder,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

// A PAL disc of `titles` titles of one second each, with one AC3 track.
QString makeDisc(const QString& folder, int titles) {
    if (!run(tool("ffmpeg"),
             {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=720x576:rate=25:duration=1",
              "-f", "lavfi", "-i", "sine=duration=1", "-target", "pal-dvd", "-aspect", "4:3",
              "-b:v", "1000k", "title.mpg"},
             folder))
        return {};
    QString pgcs;
    // Every title is a program chain pointing at the same one-second file, so a disc of N titles
    // costs one encode: titles=3 gives three pgc elements.
    for (int title = 0; title < titles; ++title)
        pgcs += QStringLiteral("<pgc><vob file=\"title.mpg\"/></pgc>");
    QFile xml(folder + QStringLiteral("/dvd.xml"));
    if (!xml.open(QIODevice::WriteOnly))
        return {};
    xml.write(QStringLiteral("<dvdauthor dest=\"disc\"><vmgm/><titleset><titles>"
                             "<video format=\"pal\" aspect=\"4:3\"/>%1</titles></titleset>"
                             "</dvdauthor>")
                  .arg(pgcs)
                  .toUtf8());
    xml.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("PAL"));
    // dvdauthor runs in `folder`, so "dvd.xml", "title.mpg" and dest "disc" all resolve inside it.
    if (!run(tool("dvdauthor"), {"-x", "dvd.xml"}, folder, environment))
        return {};
    return folder + QStringLiteral("/disc");
}

qint64 readWithReader(const QString& disc, int expectedTitles) {
    TDVDReader reader;
    QEventLoop loop;
    QObject::connect(&reader, &TDVDReader::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (!reader.Start(disc, tool("mplayer")))
        return -1;
    loop.exec();
    const qint64 elapsed = timer.elapsed();
    // A read that finds a different number of titles counts as a failure, not as a fast time.
    return static_cast<int>(reader.TakeTitles().size()) == expectedTitles ? elapsed : -1;
}

qint64 readBare(const QString& disc, int titles) {
    TConsoleProcess mplayer;
    mplayer.setProgram(tool("mplayer"));
    QElapsedTimer timer;
    timer.start();
    // The same lines the extractors build: the count query, then one query per title numbered from
    // 1 up to `titles`.
    QStringList lines{TDVDTitleCountExtractor::CommandLine(disc)};
    for (int title = 1; title <= titles; ++title)
        lines << TDVDTitleInfoExtractor::CommandLine(disc, title);
    for (const QString& line : lines) {
        mplayer.setCommandLine(line);
        // One process object runs the lines one after another. Their output is not parsed, so this
        // side times the MPlayer runs alone.
        if (!mplayer.run() || !mplayer.waitForFinished(60000))
            return -1;
    }
    return timer.elapsed();
}

// Takes a copy and sorts it. For an even count it picks the upper of the two middle values.
qint64 median(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void bench(int titles) {
    QTemporaryDir folder;
    const QString disc = makeDisc(folder.path(), titles);
    if (disc.isEmpty()) {
        std::printf("N=%d: could not make the disc (ffmpeg and dvdauthor needed)\n", titles);
        return;
    }
    QList<qint64> reader;
    QList<qint64> bare;
    // Alternated, so a slower stretch of the machine weighs on both alike.
    for (int round = 0; round < kRounds; ++round) {
        // Alternated, so a slower stretch of the machine weighs on both sides alike.
        reader << readWithReader(disc, titles);
        bare << readBare(disc, titles);
    }
    if (reader.contains(-1) || bare.contains(-1)) {
        std::printf("N=%d: a read failed\n", titles);
        return;
    }
    const qint64 readerMs = median(reader);
    const qint64 bareMs = median(bare);
    // With reader 1100 ms and bare 1000 ms this prints 1.100, the reader's share of time over the
    // bare queries.
    std::printf("reading a disc of %d titles: reader %lld ms, bare queries one after another "
                "%lld ms; reader/bare = %.3f\n",
                titles, static_cast<long long>(readerMs), static_cast<long long>(bareMs),
                static_cast<double>(readerMs) / static_cast<double>(bareMs));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (const QString& argument : app.arguments().mid(1))
        counts << argument.toInt();
    if (counts.isEmpty())
        counts = {3, 12};
    for (const int count : counts)
        bench(count);
    return 0;
}
