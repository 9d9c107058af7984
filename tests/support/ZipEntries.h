#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace brivantor::test {

// One entry of a zip archive as libzip reads it back.
struct TZipEntry {
    QString name;
    int method = -1; // ZIP_CM_*
    QByteArray data;
};

// Every entry in archive order; empty when the archive cannot be opened.
QList<TZipEntry> readZipEntries(const QString& path);

} // namespace brivantor::test
