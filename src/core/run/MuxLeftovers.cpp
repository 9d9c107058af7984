/*
 * Finds and deletes the hidden temporary files an MP4Box mux leaves beside its output. MuxOutput
 * reads the output path from the job's command line, Find lists the matching names in that path's
 * folder, and Remove deletes each one with a log line.
 */
#include "run/MuxLeftovers.h"

#include "log/AppLog.h"
#include "platform/ArgumentLine.h"
#include "run/EncodeJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brivantor {

namespace {

// mkstemp's six characters after the muxer's prefix.
constexpr int kUniqueLength = 6;

} // namespace

QString TMuxLeftovers::MuxOutput(const TEncodeJob& job) {
    // Only MP4Box jobs have a mux output; any other kind gives empty, so Find and Remove then do
    // nothing.
    if (job.ProcessType != TProcessType::mp4box)
        return {};
    const std::optional<QStringList> arguments = TArgumentLine::split(job.CommandLine);
    if (!arguments)
        return {};
    // The last "-new" counts; one that ends the argument list names nothing and gives empty.
    const qsizetype option = arguments->lastIndexOf(QStringLiteral("-new"));
    if (option < 0 || option + 1 >= arguments->size())
        return {};
    return arguments->at(option + 1);
}

QStringList TMuxLeftovers::Find(const TEncodeJob& job) {
    const QString output = MuxOutput(job);
    if (output.isEmpty())
        return {};
    const QFileInfo info(output);
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    QStringList found;
    const QDir folder = info.absoluteDir();
    // Dot-named files count as hidden on Unix-like systems, so QDir::Hidden is needed to list them
    // at all.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // For "movie.mp4" the prefix is ".movie.mp4." (11 characters), so a match has exactly 17,
        // such as ".movie.mp4.a1B2c3"; the length check keeps out longer names sharing the prefix.
        if (name.size() == prefix.size() + kUniqueLength && name.startsWith(prefix))
            found << folder.filePath(name);
    }
    return found;
}

void TMuxLeftovers::Remove(const TEncodeJob& job) {
    for (const QString& path : Find(job)) {
        QFile file(path);
        if (file.remove())
            AddToLog(TAppLog::MainChannel, QStringLiteral("Deleted the muxer's temporary file ") +
                                               path + QLatin1Char('.'));
        else
            AddToLog(TAppLog::MainChannel, QStringLiteral("Cannot delete the muxer's temporary "
                                                          "file ") +
                                               path + QStringLiteral(": ") + file.errorString());
    }
}

} // namespace brivantor
