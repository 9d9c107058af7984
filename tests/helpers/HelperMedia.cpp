/*
 * Provides test helpers that read and write raw files and inspect media by running FFprobe and
 * FFmpeg as separate processes through runProgram. fileBytes and writeBytes are the byte-level
 * primitives, and writeListFile builds its bytes in memory before handing them to writeBytes.
 * probeStreams and probeFormatName share the anonymous probeJson, which asks FFprobe for JSON and
 * returns its root object. decodedFrameHashes parses FFmpeg's framemd5 output, and hiddenEntries
 * lists dot-named leftovers in a folder.
 */
#include "HelperMedia.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace brivantor::test {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields an empty array, so a caller comparing bytes sees a
    // mismatch rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE in a void function only returns from this helper on failure; the calling test
    // goes on unless it checks for a fatal failure. Truncate makes a shorter write replace longer
    // earlier content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QString writeListFile(const QString& path, const QStringList& lines, bool byteOrderMark,
                      const QString& lineEnd, bool endLastLine) {
    // These three bytes are the UTF-8 byte-order mark, placed before any text.
    QByteArray bytes = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += lines.join(lineEnd).toUtf8();
    // An empty list writes no line end, so {} with a mark gives only the three mark bytes, while
    // {"a","b"} with "\r\n" gives a\r\nb\r\n.
    if (endLastLine && !lines.isEmpty())
        bytes += lineEnd.toUtf8();
    writeBytes(path, bytes);
    return path;
}

namespace {

QJsonObject probeJson(const QString& path, const QString& entries) {
    const TRunResult result =
        runProgram(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                    entries, QStringLiteral("-of"), QStringLiteral("json"), path});
    // EXPECT rather than ASSERT: a failed probe is recorded, but the caller still gets an object,
    // empty when the output is not JSON, so later checks fail on values.
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    return QJsonDocument::fromJson(result.output.toUtf8()).object();
}

} // namespace

std::vector<TProbedStream> probeStreams(const QString& path) {
    const QJsonObject root =
        probeJson(path, QStringLiteral("stream=codec_type,codec_name,duration,nb_frames"));
    std::vector<TProbedStream> streams;
    for (const QJsonValue& value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        // FFprobe's JSON gives duration and nb_frames as strings, hence toString before
        // converting; an absent field becomes 0.
        streams.push_back({stream.value(QStringLiteral("codec_type")).toString(),
                           stream.value(QStringLiteral("codec_name")).toString(),
                           stream.value(QStringLiteral("duration")).toString().toDouble(),
                           stream.value(QStringLiteral("nb_frames")).toString().toInt()});
    }
    return streams;
}

QString probeFormatName(const QString& path) {
    return probeJson(path, QStringLiteral("format=format_name"))
        .value(QStringLiteral("format"))
        .toObject()
        .value(QStringLiteral("format_name"))
        .toString();
}

QStringList decodedFrameHashes(const QString& path, const QString& streamSelector) {
    const TRunResult result =
        runProgram(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                    QStringLiteral("-map"), QStringLiteral("0:") + streamSelector,
                    QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-")});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    QStringList hashes;
    // Lines starting with '#' are framemd5 header comments; every other line ends in the frame's
    // hash after its last comma, which section(',', -1) picks.
    for (const QString& line : result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1Char('#')))
            hashes << line.section(QLatin1Char(','), -1).trimmed();
    }
    return hashes;
}

QStringList hiddenEntries(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^\\.")));
}

} // namespace brivantor::test
