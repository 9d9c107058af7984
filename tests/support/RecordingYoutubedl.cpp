/*
 * Writes a shell script named youtube-dl that saves the arguments of each call to a fresh file
 * under the calls folder and then runs the built brivantor-ytdl with the same arguments. calls()
 * reads those files back, oldest first. The constructor makes both folders and the script, so it
 * must run before the script is handed to any code.
 */
#include "RecordingYoutubedl.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace brivantor::test {

TRecordingYoutubedl::TRecordingYoutubedl(const QString& folder) : FFolder(folder) {
    QDir().mkpath(binFolder());
    // The script's mktemp creates its record inside this folder but does not create the folder, so
    // the folder has to exist before the first call.
    QDir().mkpath(QDir(FFolder).filePath(QStringLiteral("calls")));
    // printf '%s\n' writes one argument per line, and exec replaces the shell, so the exit code
    // and output the caller sees are those of brivantor-ytdl.
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "record=$(mktemp '%1/calls/call-XXXXXX')\n"
                                          "printf '%s\\n' \"$@\" > \"$record\"\n"
                                          "exec '%2' \"$@\"\n")
                               .arg(FFolder, builtProgram(QStringLiteral("brivantor-ytdl")));
    writeTextFile(program(), script);
    // The script is only runnable with an execute bit: read, write and execute for the owner, read
    // and execute for the group, nothing for others.
    EXPECT_TRUE(QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadGroup |
                                                     QFile::ExeGroup));
}

QString TRecordingYoutubedl::program() const {
    return QDir(binFolder()).filePath(QStringLiteral("youtube-dl"));
}

QString TRecordingYoutubedl::binFolder() const {
    return QDir(FFolder).filePath(QStringLiteral("bin"));
}

QList<QStringList> TRecordingYoutubedl::calls() const {
    const QDir records(QDir(FFolder).filePath(QStringLiteral("calls")));
    QList<QStringList> result;
    // Sorting by modification time, reversed, puts the oldest record first, so the list follows
    // the order of the calls.
    for (const QString& name : records.entryList(QDir::Files, QDir::Time | QDir::Reversed)) {
        QStringList arguments = readTextFile(records.filePath(name)).split(QLatin1Char('\n'));
        // printf ends the last argument with a line break, so the split leaves an empty last
        // piece: "a\nb\n" gives ["a","b",""], trimmed to ["a","b"].
        if (!arguments.isEmpty() && arguments.last().isEmpty())
            arguments.removeLast();
        result << arguments;
    }
    return result;
}

} // namespace brivantor::test
