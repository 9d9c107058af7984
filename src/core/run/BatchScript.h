#pragma once

#include "run/EncodeJob.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brivantor {

// The shell script of a batch: every job's program and arguments, runner after runner, each
// argument quoted for a POSIX shell so the script runs the same argv the runner would run.
class TBatchScript {
public:
    // One argument in single quotes (a quote inside becomes '\'').
    static QString ShellQuote(const QString& argument);
    // The program and arguments a job runs: `ProcessPath` and the split `CommandLine`, or the
    // split command alone when `ProcessPath` is empty; nullopt when the line cannot be split.
    static std::optional<QStringList> JobArguments(const TEncodeJob& job);
    // The job as one shell command line.
    static std::optional<QString> ShellCommand(const TEncodeJob& job);
    // The whole script: a "#!/bin/sh" line, then for each runner with jobs a comment naming it
    // ("# Process 0") and its jobs in order.
    static QString Text(const QList<QList<TEncodeJob>>& runners);
    // Writes the script and makes it executable; false with `errorText` set when that failed.
    static bool Write(const QString& path, const QList<QList<TEncodeJob>>& runners,
                      QString& errorText);
    // The script of a batch in the application data folder: "Script/(Mencoder)STAMP.sh" for
    // MEncoder (`encoderIndex` 0), "Script/(FFMpeg)STAMP.sh" for FFmpeg.
    static QString DefaultPath(const QString& appDataFolder, int encoderIndex,
                               const QString& stamp);
};

} // namespace brivantor
