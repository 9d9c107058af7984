/*
 * Turns a batch's jobs into a POSIX shell script. Each job's argument list is rebuilt and every
 * argument single-quoted, and the lines are gathered runner by runner. Text calls ShellCommand,
 * which calls JobArguments and ShellQuote. Write saves that text and marks it executable.
 */
#include "run/BatchScript.h"

#include "cmdline/CommandLineText.h"
#include "platform/ArgumentLine.h"

#include <QFile>
#include <QSaveFile>

namespace brivantor {

QString TBatchScript::ShellQuote(const QString& argument) {
    QString quoted = argument;
    // A quote cannot appear inside single quotes, so the quoting is closed, an escaped quote added
    // and the quoting reopened: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

std::optional<QStringList> TBatchScript::JobArguments(const TEncodeJob& job) {
    // With no program path, the command line already begins with the program, so it is split as a
    // whole command.
    if (job.ProcessPath.isEmpty())
        return TArgumentLine::splitCommand(job.CommandLine);
    std::optional<QStringList> arguments = TArgumentLine::split(job.CommandLine);
    // A failed split passes on as nullopt, which Text turns into a "# cannot be split" comment
    // line.
    if (arguments)
        arguments->prepend(job.ProcessPath);
    return arguments;
}

std::optional<QString> TBatchScript::ShellCommand(const TEncodeJob& job) {
    const std::optional<QStringList> arguments = JobArguments(job);
    if (!arguments)
        return std::nullopt;
    QStringList quoted;
    for (const QString& argument : *arguments)
        quoted << ShellQuote(argument);
    return quoted.join(QLatin1Char(' '));
}

QString TBatchScript::Text(const QList<QList<TEncodeJob>>& runners) {
    QString text = QStringLiteral("#!/bin/sh\n");
    for (qsizetype runner = 0; runner < runners.size(); ++runner) {
        if (runners.at(runner).isEmpty())
            continue;
        text += QStringLiteral("# Process ") + QString::number(runner) + QLatin1Char('\n');
        for (const TEncodeJob& job : runners.at(runner)) {
            const std::optional<QString> command = ShellCommand(job);
            // Building refuses lines that cannot be split, so this only guards the script.
            text += command ? *command : QStringLiteral("# cannot be split: ") + job.CommandLine;
            text += QLatin1Char('\n');
        }
    }
    return text;
}

bool TBatchScript::Write(const QString& path, const QList<QList<TEncodeJob>>& runners,
                         QString& errorText) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier script in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        errorText = file.errorString();
        return false;
    }
    file.write(Text(runners).toUtf8());
    if (!file.commit()) {
        errorText = file.errorString();
        return false;
    }
    // The execute bits are added to the permissions the committed file already has. A failure to
    // set them is not reported.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return true;
}

QString TBatchScript::DefaultPath(const QString& appDataFolder, int encoderIndex,
                                  const QString& stamp) {
    // Any index other than 0 gets the FFmpeg prefix.
    const QString prefix =
        encoderIndex == 0 ? QStringLiteral("(Mencoder)") : QStringLiteral("(FFMpeg)");
    return TCommandLineText::Join(appDataFolder, QStringLiteral("Script/") + prefix + stamp +
                                                     QStringLiteral(".sh"));
}

} // namespace brivantor
