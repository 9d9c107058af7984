#pragma once

#include "app/AppCore.h"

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

struct TRunResult {
    int exitCode = -1;
    QString output; // standard output and standard error, merged
};
// Runs a program directly (no shell) and waits for it.
TRunResult runProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory = {}, int timeoutMs = 120000);

// Writes a text file (UTF-8) and returns its path.
QString writeTextFile(const QString& path, const QString& text);
QString readTextFile(const QString& path);

// Small media made with FFmpeg's lavfi sources. Each returns the file path, or fails the test.
// `extraArguments` go right before the output name.
QString makeMedia(const QString& path, const QStringList& inputsAndOptions);
// A test-pattern video with a sine tone, `seconds` long.
QString makeClip(const QString& path, double seconds,
                 const QString& size = QStringLiteral("160x120"));

// Per-user folders ("data", "tmp", "docs") inside `root`, so a test never touches the real home.
TFolderRoots temporaryRoots(const QString& root);
// A core for the build's program folder, with its per-user folders inside `root`.
std::unique_ptr<TAppCore> makeBuiltCore(TUserPrompt& prompt, const TBranding& branding,
                                        const QString& root);

} // namespace brivantor::test
