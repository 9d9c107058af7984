#pragma once

// Small real media for the probe and source-list tests, made once per suite with FFmpeg.
#include "TestSupport.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace brivantor::test {

// A Matroska file: a video, two audio tracks with the given languages and, when asked, an
// embedded SubRip track in English.
inline QString makeTwoAudioMkv(const QString& folder, const QString& name, const QString& first,
                               const QString& second, bool withSubtitle) {
    const QString srt = writeTextFile(folder + QStringLiteral("/embedded-source.srt"),
                                      QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\nHi\n\n"));
    QStringList arguments{
        QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("testsrc=size=96x64:rate=10:duration=2"),
        QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=2"),
        QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("sine=frequency=660:duration=2")};
    if (withSubtitle)
        arguments << QStringLiteral("-i") << srt;
    arguments << QStringLiteral("-map") << QStringLiteral("0") << QStringLiteral("-map")
              << QStringLiteral("1") << QStringLiteral("-map") << QStringLiteral("2");
    if (withSubtitle)
        arguments << QStringLiteral("-map") << QStringLiteral("3") << QStringLiteral("-c:s")
                  << QStringLiteral("srt") << QStringLiteral("-metadata:s:s:0")
                  << QStringLiteral("language=eng");
    arguments << QStringLiteral("-c:v") << QStringLiteral("mpeg4") << QStringLiteral("-c:a")
              << QStringLiteral("aac") << QStringLiteral("-metadata:s:a:0")
              << QStringLiteral("language=") + first << QStringLiteral("-metadata:s:a:1")
              << QStringLiteral("language=") + second;
    return makeMedia(folder + QLatin1Char('/') + name, arguments);
}

// A Matroska file with a video and two SubRip tracks: the first without a language tag, the
// second in German.
inline QString makeUntaggedSubtitleMkv(const QString& path) {
    const QString srt = writeTextFile(path + QStringLiteral(".source.srt"),
                                      QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\nHi\n\n"));
    return makeMedia(path, {QStringLiteral("-f"),
                            QStringLiteral("lavfi"),
                            QStringLiteral("-i"),
                            QStringLiteral("testsrc=size=96x64:rate=10:duration=2"),
                            QStringLiteral("-i"),
                            srt,
                            QStringLiteral("-i"),
                            srt,
                            QStringLiteral("-map"),
                            QStringLiteral("0"),
                            QStringLiteral("-map"),
                            QStringLiteral("1"),
                            QStringLiteral("-map"),
                            QStringLiteral("2"),
                            QStringLiteral("-c:v"),
                            QStringLiteral("mpeg4"),
                            QStringLiteral("-c:s"),
                            QStringLiteral("srt"),
                            QStringLiteral("-metadata:s:s:1"),
                            QStringLiteral("language=ger")});
}

// An MP3 file with a tone and nothing else.
inline QString makeAudioOnly(const QString& path, double seconds = 2) {
    return makeMedia(path, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                            QStringLiteral("-c:a"), QStringLiteral("libmp3lame")});
}

// An MPEG-2 elementary stream: FFmpeg cannot tell its duration, MediaInfo can.
inline QString makeElementaryVideo(const QString& path, double seconds) {
    return makeMedia(path, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc=size=96x64:rate=25:duration=%1").arg(seconds)});
}

// Bytes that no tool reads as media.
inline QString makeGarbage(const QString& path) {
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(static_cast<char>((i * 7919 + 13) % 251));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace brivantor::test
