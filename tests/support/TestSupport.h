#pragma once

#include "app/AppCore.h"

#include <QList>
#include <QLocale>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace brivantor::test {

// The folder that holds the built programs and data files (brivantor, helpers, vcinfo.dll).
QString outDir();
// Path of a program in the build's output folder.
QString builtProgram(const QString& name);
// Absolute path of a tool on PATH, or empty.
QString toolOnPath(const QString& name);
// A file the tests ship in tests/data (fonts/, ...).
QString testDataFile(const QString& name);

struct TRunResult {
    int exitCode = -1; // -1 when the program crashed, could not start or was ended for hanging
    QString output;    // standard output and standard error, merged
};
// Runs a program directly (no shell) and waits for it. A program still running after
// `timeoutMs` is killed and fails the test. An empty `environment` means ours.
TRunResult runProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory = {}, int timeoutMs = 120000,
                      const QProcessEnvironment& environment = {});

// The kinds of a media file's streams, in order, as FFprobe names them ("video", "audio").
QStringList streamKinds(const QString& path);

// The environment for one of our programs that must not touch the user's files: HOME,
// XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and TMPDIR point to "home", "data", "config",
// "cache" and "tmp" inside `root`, which are made (with "home/Documents"). Settings then live
// in "data/Brivantor".
QProcessEnvironment isolatedHome(const QString& root);

// The processes whose parent is `parent`, read from /proc.
QList<qint64> childProcesses(qint64 parent);
// True when the process is gone, or a zombie waiting for whoever adopted it.
bool processEnded(qint64 pid);
// The command lines, read from /proc, of every process on the machine whose command line holds
// `text`.
QStringList processesHolding(const QString& text);

// Sets the application's default locale for the life of the object, then puts back the one
// before, so texts made with `QLocale()` do not depend on the machine's language.
class TDefaultLocale {
public:
    explicit TDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~TDefaultLocale() { QLocale::setDefault(FBefore); }
    TDefaultLocale(const TDefaultLocale&) = delete;
    TDefaultLocale& operator=(const TDefaultLocale&) = delete;

private:
    QLocale FBefore;
};

// Writes a text file (UTF-8) and returns its path.
QString writeTextFile(const QString& path, const QString& text);
QString readTextFile(const QString& path);

// Small media made with FFmpeg's lavfi sources. Each returns the file path, or fails the test.
// `inputsAndOptions` go right before the output name. Each recipe (the arguments, the contents
// of the input files they name, the output's extension and the FFmpeg program) is made once per
// build tree and copied from there, so the test processes of one run share it.
QString makeMedia(const QString& path, const QStringList& inputsAndOptions);
// A test-pattern video with a sine tone, `seconds` long.
QString makeClip(const QString& path, double seconds,
                 const QString& size = QStringLiteral("160x120"));

// Per-user folders ("data", "tmp", "docs") inside `root`, so a test never touches the real home.
TFolderRoots temporaryRoots(const QString& root);
// The branding with every web link at `homePage`; by default a closed port of this machine, so
// the start-up update check of a window under test never leaves it.
TBranding withLocalLinks(const TBranding& branding,
                         const QString& homePage = QStringLiteral("http://127.0.0.1:9/"));
// A core for the build's program folder (its links made local), with its per-user folders inside
// `root`.
std::unique_ptr<TAppCore> makeBuiltCore(TUserPrompt& prompt, const TBranding& branding,
                                        const QString& root);

} // namespace brivantor::test
