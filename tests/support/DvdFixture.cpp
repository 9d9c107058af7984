/*
 * Builds a small PAL DVD folder once and hands tests its path or a copy of it. FFmpeg makes three
 * program streams from test patterns and tones, spumux adds a subpicture to the first, and
 * dvdauthor writes them into the disc folder. dvdFolder guards this with a lock file and a marker,
 * so parallel test processes build it at most once per generation. A failed step stops the chain
 * and leaves the marker unwritten, so the next call starts over.
 */
#include "DvdFixture.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace brivantor::test {

namespace {

// 25 frames a GOP: dvdauthor moves a chapter mark to the next GOP start, so whole-second GOPs
// keep the marks on the whole seconds the tests expect.
QStringList palDvdVideo(int seconds) {
    // With 3 seconds at 25 frames this gives 75 frames, three whole GOPs under the -g 25 of
    // palDvdTarget.
    return {"-f", "lavfi", "-i",
            QStringLiteral("testsrc=size=720x576:rate=25:duration=%1").arg(seconds)};
}

QStringList tone(int hertz, int seconds) {
    return {"-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=%1:duration=%2").arg(hertz).arg(seconds)};
}

QStringList palDvdTarget() {
    return {"-target", "pal-dvd", "-aspect", "4:3", "-g", "25", "-b:v", "1000k"};
}

bool runFfmpeg(const QStringList& arguments) {
    const TRunResult result =
        runProgram(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments);
    // Fails the test with FFmpeg's messages and also returns false so the caller's && chain stops.
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    return result.exitCode == 0;
}

// spumux reads the program stream on standard input and writes the muxed one on standard output.
bool runSpumux(const QDir& work, const QString& input, const QString& output) {
    QProcess spumux;
    spumux.setWorkingDirectory(work.path());
    spumux.setStandardInputFile(work.filePath(input));
    spumux.setStandardOutputFile(work.filePath(output));
    spumux.start(QStringLiteral("spumux"),
                 {QStringLiteral("-s"), QStringLiteral("0"), QStringLiteral("sub.xml")});
    const bool ended = spumux.waitForFinished(60000);
    const QString errors = QString::fromUtf8(spumux.readAllStandardError());
    EXPECT_TRUE(ended && spumux.exitStatus() == QProcess::NormalExit && spumux.exitCode() == 0)
        << errors.toStdString();
    return ended && spumux.exitCode() == 0;
}

bool makeTitleStreams(const QDir& work) {
    // Title 1 maps video, then the English tone, then the German one, so the English track comes
    // first. Title 2 gets its single French track as MP2 at 192k. Title 3 drops audio with -an.
    return runFfmpeg(palDvdVideo(TDvdFacts::Title1Seconds) +
                     tone(TDvdFacts::EnglishHz, TDvdFacts::Title1Seconds) +
                     tone(TDvdFacts::GermanHz, TDvdFacts::Title1Seconds) +
                     QStringList{"-map", "0:v", "-map", "1:a", "-map", "2:a"} + palDvdTarget() +
                     QStringList{work.filePath("t1.mpg")}) &&
           runFfmpeg(palDvdVideo(TDvdFacts::Title2Seconds) +
                     tone(TDvdFacts::FrenchHz, TDvdFacts::Title2Seconds) +
                     QStringList{"-map", "0:v", "-map", "1:a"} + palDvdTarget() +
                     QStringList{"-c:a", "mp2", "-b:a", "192k", work.filePath("t2.mpg")}) &&
           runFfmpeg(palDvdVideo(TDvdFacts::Title3Seconds) + palDvdTarget() +
                     QStringList{"-an", work.filePath("t3.mpg")});
}

bool addSubpicture(const QDir& work) {
    // spumux makes black transparent; an image of a single colour would show nothing.
    if (!runFfmpeg({"-f", "lavfi", "-i",
                    "color=c=black:s=720x576,drawbox=x=160:y=420:w=400:h=80:color=white:t=fill",
                    "-frames:v", "1", "-pix_fmt", "rgb24", work.filePath("sub.png")}))
        return false;
    // The length is padded to two digits: Title1Seconds 3 gives end "00:00:03.00", so the box
    // shows for the whole title.
    writeTextFile(work.filePath("sub.xml"),
                  QStringLiteral("<subpictures format=\"PAL\">\n <stream>\n"
                                 "  <spu start=\"00:00:00.00\" end=\"00:00:%1.00\" "
                                 "image=\"sub.png\" transparent=\"000000\" force=\"yes\"/>\n"
                                 " </stream>\n</subpictures>\n")
                      .arg(TDvdFacts::Title1Seconds, 2, 10, QLatin1Char('0')));
    // The muxed t1s.mpg is the file that author's XML names for title 1.
    return runSpumux(work, QStringLiteral("t1.mpg"), QStringLiteral("t1s.mpg"));
}

// Each title in a titleset of its own: audio formats are set per titleset.
bool author(const QDir& work, const QString& disc) {
    writeTextFile(work.filePath("dvd.xml"),
                  QStringLiteral("<dvdauthor dest=\"%1\">\n <vmgm/>\n"
                                 " <titleset><titles><video format=\"pal\" aspect=\"4:3\"/>"
                                 "<audio lang=\"en\"/><audio lang=\"de\"/><subpicture lang=\"en\"/>"
                                 "<pgc><vob file=\"t1s.mpg\" chapters=\"0,0:01,0:02\"/></pgc>"
                                 "</titles></titleset>\n"
                                 " <titleset><titles><video format=\"pal\" aspect=\"4:3\"/>"
                                 "<audio lang=\"fr\"/><pgc><vob file=\"t2.mpg\"/></pgc>"
                                 "</titles></titleset>\n"
                                 " <titleset><titles><video format=\"pal\" aspect=\"4:3\"/>"
                                 "<pgc><vob file=\"t3.mpg\"/></pgc></titles></titleset>\n"
                                 "</dvdauthor>\n")
                      .arg(disc.toHtmlEscaped()));
    // Starts from the whole environment, so PATH and the rest stay, and adds VIDEO_FORMAT over it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("PAL"));
    const TRunResult result =
        runProgram(QStringLiteral("dvdauthor"), {QStringLiteral("-x"), QStringLiteral("dvd.xml")},
                   work.path(), 120000, environment);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    // Exit code 0 alone is not taken as success; the disc must also hold VIDEO_TS/VIDEO_TS.IFO.
    return result.exitCode == 0 &&
           QFile::exists(QDir(disc).filePath(QStringLiteral("VIDEO_TS/VIDEO_TS.IFO")));
}

bool makeDisc(const QString& disc) {
    // A missing tool fails the test with a plain message, but the build still runs and fails in a
    // later step.
    EXPECT_FALSE(toolOnPath(QStringLiteral("dvdauthor")).isEmpty()) << "dvdauthor is missing";
    EXPECT_FALSE(toolOnPath(QStringLiteral("spumux")).isEmpty()) << "spumux is missing";
    // The work folder and its intermediate streams go away when this returns; only the authored
    // disc stays.
    QTemporaryDir work;
    const QDir folder(work.path());
    return makeTitleStreams(folder) && addSubpicture(folder) && author(folder, disc);
}

bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    QDirIterator entries(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString source = entries.next();
        // The source path with the from prefix swapped for to: from "/a", source
        // "/a/VIDEO_TS/x.IFO" and to "/b" give "/b/VIDEO_TS/x.IFO".
        const QString target = to + source.mid(from.size());
        const bool copied =
            entries.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(source, target);
        if (!copied)
            return false;
    }
    return true;
}

} // namespace

QString dvdFolder() {
    // The folder comes from the build, so every test process of one build tree shares it.
    static const QString folder = QStringLiteral(BRIVANTOR_TEST_DVD_DIR);
    static const QByteArray generation = "dvd 2";
    const QString disc = folder + QStringLiteral("/disc");
    QLockFile lock(folder + QStringLiteral(".lock"));
    // Stale time 0 means the lock is never taken as stale, so a process waits however long another
    // takes to build the disc.
    lock.setStaleLockTime(0);
    EXPECT_TRUE(lock.lock());
    QFile marker(QDir(folder).filePath(QStringLiteral("ready")));
    // A marker holding the current generation means the disc is done; the lock is released when
    // lock leaves scope.
    if (marker.open(QIODevice::ReadOnly) && marker.readAll() == generation)
        return disc;
    marker.close();
    // No marker, or one from another generation: the folder is wiped and the disc is built again.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // HasFailure also catches EXPECT failures inside steps that still returned true, so such a
    // disc gets no marker.
    if (makeDisc(disc) && !::testing::Test::HasFailure() && marker.open(QIODevice::WriteOnly))
        marker.write(generation);
    return disc;
}

QString copyDvdFolder(const QString& path) {
    const QString disc = dvdFolder();
    // Cleared first because QFile::copy does not overwrite an existing file, so a copy from an
    // earlier run would make copyTree fail.
    QDir(path).removeRecursively();
    EXPECT_TRUE(copyTree(disc, path)) << disc.toStdString() << " -> " << path.toStdString();
    return path;
}

QString makeNotDvdFolder(const QString& path) {
    // VIDEO_TS exists but holds no IFO.
    EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/VIDEO_TS"))) << path.toStdString();
    writeTextFile(path + QStringLiteral("/readme.txt"), QStringLiteral("Not a disc.\n"));
    return path;
}

} // namespace brivantor::test
