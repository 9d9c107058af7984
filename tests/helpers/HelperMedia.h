#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace brivantor::test {

// Reading back what the helper programs wrote: file bytes, list files, and FFprobe/FFmpeg views
// of media files.

QByteArray fileBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// A list file for the renaming tools: the lines in UTF-8 joined by `lineEnd` (also after the last
// line when `endLastLine`), with a byte-order mark in front when asked.
QString writeListFile(const QString& path, const QStringList& lines, bool byteOrderMark,
                      const QString& lineEnd, bool endLastLine = true);

struct TProbedStream {
    QString type;  // "video", "audio", ...
    QString codec; // "h264", "aac", ...
    double duration = 0;
    int frames = 0;
};
std::vector<TProbedStream> probeStreams(const QString& path);
QString probeFormatName(const QString& path);

// MD5 of every decoded frame of the first stream matching `streamSelector` ("v:0", "a:0"), in
// presentation order; equal lists mean the same pictures in the same order.
QStringList decodedFrameHashes(const QString& path, const QString& streamSelector);

// Entries of `folder` whose names begin with "." (left-over temporary files).
QStringList hiddenEntries(const QString& folder);

} // namespace brivantor::test
