/*
 * Keeps one process-wide last save folder in a function-local static. proposed falls back from it
 * to the documents folder and then to home, skipping any candidate that is empty or no longer a
 * directory.
 */
#include "platform/SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brivantor {

namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString TSaveFolder::proposed(const QString& fileName) {
    QString folder = lastFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(fileName);
}

void TSaveFolder::remember(const QString& path) {
    // For example, after remember("/tmp/a/log.txt"), proposed("x.txt") gives "/tmp/a/x.txt" for as
    // long as /tmp/a exists.
    lastFolder() = QFileInfo(path).absolutePath();
}

void TSaveFolder::reset() {
    lastFolder().clear();
}

} // namespace brivantor
