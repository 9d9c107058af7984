/*
 * Helpers the test suites share: finding built programs, tools and test data, running a program
 * with a time limit, reading process state from /proc, small file reads and writes, making media
 * with FFmpeg through a cache shared across test processes, and building an application core whose
 * folders and links stay inside the test's tree. makeMedia hashes the FFmpeg recipe into a cache
 * name. It builds the file once under a private name, renames it into place, then copies it to the
 * requested path. The media and file helpers report trouble as gtest failures and still return a
 * value.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace brivantor::test {

QString outDir() {
    return QStringLiteral(BRIVANTOR_OUT_DIR);
}

QString builtProgram(const QString& name) {
    return outDir() + QLatin1Char('/') + name;
}

QString toolOnPath(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

QString testDataFile(const QString& name) {
    return QStringLiteral(BRIVANTOR_TEST_DATA_DIR) + QLatin1Char('/') + name;
}

TRunResult runProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory, int timeoutMs,
                      const QProcessEnvironment& environment) {
    QProcess process;
    // Merged channels put standard error into the same buffer as standard output, so result.output
    // keeps both in the order they came.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // A default-constructed environment is empty, so the default argument leaves the child with
    // this process's own environment.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    TRunResult result;
    // When the program cannot start, exitCode stays -1 and output holds QProcess's error text; no
    // test failure is recorded here.
    if (!process.waitForStarted(timeoutMs)) {
        result.output = process.errorString();
        return result;
    }
    // Closing standard input gives the child end-of-file at once, so a program that reads its
    // input does not sit waiting until the timeout.
    process.closeWriteChannel();
    const bool ended = process.waitForFinished(timeoutMs);
    // The hanging program is killed and reaped before its output is read, so whatever it wrote so
    // far still comes back with the failure.
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    result.output = QString::fromUtf8(process.readAll());
    if (!ended) {
        ADD_FAILURE() << program.toStdString() << " still ran after " << timeoutMs << " ms";
        return result;
    }
    // After a crash exitCode() carries no meaning, so a CrashExit is reported as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QStringList streamKinds(const QString& path) {
    const TRunResult result =
        runProgram(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                    QStringLiteral("stream=codec_type"), QStringLiteral("-of"),
                    QStringLiteral("csv=p=0"), path});
    // With csv=p=0 each stream prints one line holding its kind. A clip with video and audio gives
    // ["video","audio"]; SkipEmptyParts drops the empty piece after the last line break.
    return result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QProcessEnvironment isolatedHome(const QString& root) {
    const QDir folder(root);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each variable is pointed at its own subfolder of root, which is created first.
    const std::pair<const char*, const char*> places[] = {{"HOME", "home"},
                                                          {"XDG_DATA_HOME", "data"},
                                                          {"XDG_CONFIG_HOME", "config"},
                                                          {"XDG_CACHE_HOME", "cache"},
                                                          {"TMPDIR", "tmp"}};
    for (const auto& [variable, name] : places) {
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
        environment.insert(QLatin1String(variable), path);
    }
    QDir().mkpath(folder.filePath(QStringLiteral("home/Documents")));
    return environment;
}

namespace {

// The fields of /proc/<pid>/stat after the command name (state, ppid, ...); empty when the
// process is gone. The name may hold blanks, so the fields start after its last ')'.
QStringList statFields(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(stat.readAll());
    // For "1234 (a b) S 1 ..." the last ')' is followed by a blank, so +2 starts at "S": field 0
    // is the state and field 1 the parent pid.
    return text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
}

} // namespace

QList<qint64> childProcesses(qint64 parent) {
    QList<qint64> children;
    // Entries whose name is not a number are not processes and are skipped.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        const QStringList fields = statFields(pid);
        // The size check also covers a process that vanished between the listing and the read,
        // because it yields an empty list.
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children << pid;
    }
    return children;
}

bool processEnded(qint64 pid) {
    const QStringList fields = statFields(pid);
    // A missing /proc entry means the process has been reaped; state "Z" means it exited but has
    // not been waited for yet.
    return fields.isEmpty() || fields.first() == QLatin1String("Z");
}

QStringList processesHolding(const QString& text) {
    QStringList found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // /proc cmdline separates arguments with NUL bytes. Turning them into blanks lets a text
        // that spans several arguments match, such as "-o file".
        const QByteArray line = cmdline.readAll().replace('\0', ' ');
        if (line.contains(text.toUtf8()))
            found << QString::fromUtf8(line);
    }
    return found;
}

QString writeTextFile(const QString& path, const QString& text) {
    QFile file(path);
    // Truncate keeps a shorter text from leaving the tail of an earlier, longer file behind it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
    return path;
}

QString readTextFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as an empty string, just like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

namespace {

QByteArray fileDigest(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return hash.result();
}

// What decides the bytes FFmpeg writes: the program (by place, size and date), every argument,
// the contents of input files in place of their names (which differ from run to run), and the
// extension FFmpeg picks the output format by.
QString recipeKey(const QString& ffmpeg, const QStringList& inputsAndOptions,
                  const QString& suffix) {
    // Including the program's path, size and modification time means a different or rebuilt FFmpeg
    // gives new keys instead of reusing old output.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QFileInfo program(ffmpeg);
    hash.addData(QStringLiteral("%1|%2|%3|%4\n")
                     .arg(program.canonicalFilePath())
                     .arg(program.size())
                     .arg(program.lastModified().toMSecsSinceEpoch())
                     .arg(suffix)
                     .toUtf8());
    for (const QString& argument : inputsAndOptions) {
        // Files are keyed by content, so inputs with the same bytes in different temporary paths
        // share one entry. The NUL after each argument keeps ["ab","c"] apart from ["a","bc"].
        if (QFileInfo(argument).isFile())
            hash.addData(QByteArray("file:") + fileDigest(argument).toHex());
        else
            hash.addData(argument.toUtf8());
        hash.addData(QByteArray(1, '\0'));
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Makes the recipe under a name of this process's own, then renames it into place: several
// test processes making the same recipe at once each publish a whole file.
bool makeCachedMedia(const QString& ffmpeg, const QStringList& inputsAndOptions,
                     const QString& cached) {
    const QString suffix = QFileInfo(cached).suffix();
    // The real suffix is repeated at the end because FFmpeg picks the format from it: clip.mp4 is
    // made as clip.mp4.part-<pid>-<ms>.mp4.
    const QString partial = cached +
                            QStringLiteral(".part-%1-%2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(QDateTime::currentMSecsSinceEpoch()) +
                            (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    // -y lets FFmpeg write without asking, and -loglevel error limits the output to error lines,
    // which go into the failure message.
    QStringList arguments{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                          QStringLiteral("error"), QStringLiteral("-y")};
    arguments << inputsAndOptions << partial;
    const TRunResult result = runProgram(ffmpeg, arguments);
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    // The partial file is deleted on every failure, so broken output never ends up in the cache.
    if (result.exitCode != 0 || !QFileInfo(partial).isFile()) {
        QFile::remove(partial);
        return false;
    }
    // rename(2) replaces a copy another process published meanwhile in one step.
    const bool published = std::rename(QFile::encodeName(partial).constData(),
                                       QFile::encodeName(cached).constData()) == 0;
    EXPECT_TRUE(published) << cached.toStdString();
    if (!published)
        QFile::remove(partial);
    return published;
}

} // namespace

QString makeMedia(const QString& path, const QStringList& inputsAndOptions) {
    const QString ffmpeg = toolOnPath(QStringLiteral("ffmpeg"));
    EXPECT_FALSE(ffmpeg.isEmpty()) << "FFmpeg is not installed";
    const QString suffix = QFileInfo(path).suffix();
    const QDir cache(QStringLiteral(BRIVANTOR_TEST_MEDIA_CACHE));
    EXPECT_TRUE(cache.mkpath(QStringLiteral("."))) << cache.path().toStdString();
    const QString cached =
        cache.filePath(recipeKey(ffmpeg, inputsAndOptions, suffix) +
                       (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    // A cache hit skips FFmpeg. When making fails, the failure is already recorded and the path
    // comes back with nothing copied.
    if (!QFileInfo(cached).isFile() && !makeCachedMedia(ffmpeg, inputsAndOptions, cached))
        return path;
    // QFile::copy refuses to overwrite an existing file, so any earlier file at the path is
    // removed first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(cached, path)) << cached.toStdString() << " -> " << path.toStdString();
    return path;
}

QString makeClip(const QString& path, double seconds, const QString& size) {
    // Two fixed decimals keep the recipe text, and with it the cache key, the same for equal
    // lengths: 2 becomes "2.00".
    const QString length = QString::number(seconds, 'f', 2);
    // Both sources run for the same length; -shortest ends the output when the first input ends.
    return makeMedia(path, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size, length),
                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:duration=%1").arg(length),
                            QStringLiteral("-shortest")});
}

TBranding withLocalLinks(const TBranding& branding, const QString& homePage) {
    TBranding local = branding;
    TGlobalVars links = branding.globalVars();
    // All six help links of the copy are set to homePage; the original branding is left as it was.
    for (QString* link : {&links.HelpHomePageLink, &links.HelpMoreFreeToolsLink,
                          &links.HelpSupportLink, &links.HelpContectLink,
                          &links.HelpCheckForUpdatesLink, &links.HelpHowTosTutorialVideosLink})
        *link = homePage;
    local.setGlobalVars(links);
    return local;
}

TFolderRoots temporaryRoots(const QString& root) {
    const QDir folder(root);
    return {folder.filePath(QStringLiteral("data")), folder.filePath(QStringLiteral("tmp")),
            folder.filePath(QStringLiteral("docs"))};
}

std::unique_ptr<TAppCore> makeBuiltCore(TUserPrompt& prompt, const TBranding& branding,
                                        const QString& root) {
    // The links go to withLocalLinks' default page, the program folder is the build output, and
    // tools are found on the system search path.
    return std::make_unique<TAppCore>(
        prompt, withLocalLinks(branding),
        TAppCore::TSetup{outDir(), temporaryRoots(root), TToolLocations::systemSearchPath()});
}

} // namespace brivantor::test
