#include "run/MencoderChain.h"

#include "cmdline/CommandLineText.h"
#include "cmdline/FFmpegFragments.h"
#include "platform/PrivateFolder.h"
#include "settings/ConversionLists.h"

#include <QFile>
#include <QFileInfo>

namespace brivantor {

namespace {

using Text = TCommandLineText;

// The extension of the raw video stream the MP4 chain extracts, by video row.
QString rawVideoExtension(int videoRow) {
    switch (videoRow) {
    case vcH264:
        return QStringLiteral("_.h264");
    case vcMpeg4:
        return QStringLiteral("_.m4v");
    case vcXvid:
        return QStringLiteral("_.h263");
    default:
        return QStringLiteral("_.avi");
    }
}

// The audio extraction copies the audio MEncoder wrote when MP4 takes that codec (MP3, MP2).
// FFmpeg's MP4 muxer takes neither PCM nor WMA, and FLAC only as an experiment, so those are
// encoded to AAC, the codec MP4 always carries.
QString extractedAudioCodec(int audioRow) {
    return audioRow == acMp3 || audioRow == acMp2 ? QStringLiteral("-c:a copy ") : QString();
}

// The extension of the audio file the chain extracts, by audio row: the audio-only extension of
// the row after an underscore.
QString extractedAudioExtension(int audioRow) {
    const QString extension = TFFmpegFragments::AudioOnlyExtension(audioRow);
    return extension.isEmpty() ? QString() : QLatin1Char('_') + extension;
}

} // namespace

TMp4Repack TMencoderChain::Mp4Repack(const QString& encoded, int videoRow, int audioRow,
                                     bool withAudio, const QString& muxed) {
    TMp4Repack repack;
    repack.Video = Text::ChangeFileExt(encoded, rawVideoExtension(videoRow));
    repack.Muxed = muxed;
    if (withAudio) {
        repack.Audio = Text::ChangeFileExt(encoded, extractedAudioExtension(audioRow));
        repack.AudioLine = QStringLiteral(" -y -i ") + Text::Quoted(encoded) +
                           QStringLiteral(" -vn ") + extractedAudioCodec(audioRow) +
                           QStringLiteral("-f mp4 ") + QLatin1Char(' ') +
                           Text::Quoted(repack.Audio);
    }
    repack.VideoLine = QStringLiteral(" -of rawvideo -ovc copy -nosound ") + Text::Quoted(encoded) +
                       QStringLiteral(" -o ") + Text::Quoted(repack.Video);
    repack.MuxLine = QStringLiteral(" -add ") + Text::Quoted(repack.Video);
    if (withAudio)
        repack.MuxLine += QStringLiteral(" -add ") + Text::Quoted(repack.Audio);
    repack.MuxLine += QStringLiteral(" -new ") + Text::Quoted(muxed);
    repack.TempFiles << repack.Video;
    if (withAudio)
        repack.TempFiles << repack.Audio << Text::FolderOf(repack.Audio) + QLatin1Char('/');
    repack.TempFiles << encoded;
    return repack;
}

TOggReencode TMencoderChain::OggReencode(const QString& file, const QString& audioBitrate,
                                         const QString& listFile, const QString& renamer) {
    TOggReencode ogg;
    ogg.Temporary = Text::ChangeFileExt(file, QStringLiteral("_temp") + Text::Extension(file));
    ogg.ReencodeLine = QStringLiteral("-y -i ") + Text::Quoted(file) +
                       QStringLiteral(" -c:v copy -c:a libvorbis -ab ") + audioBitrate +
                       QStringLiteral("k ") + Text::Quoted(ogg.Temporary);
    ogg.ListText = file + QLatin1Char('\n') + ogg.Temporary + QLatin1Char('\n');
    ogg.RenameLine = Text::Quoted(renamer) + QLatin1Char(' ') + Text::Quoted(listFile);
    return ogg;
}

bool TMencoderChain::NeedsMp2Retag(int containerRow, int audioRow) {
    return audioRow == acMp2 && (containerRow == ctMKV || containerRow == ctMOV);
}

TOggReencode TMencoderChain::Mp2Retag(const QString& file, const QString& listFile,
                                      const QString& renamer) {
    TOggReencode retag;
    retag.Temporary = Text::ChangeFileExt(file, QStringLiteral("_temp") + Text::Extension(file));
    retag.ReencodeLine = QStringLiteral("-y -c:a mp2 -i ") + Text::Quoted(file) +
                         QStringLiteral(" -map 0 -c copy ") + Text::Quoted(retag.Temporary);
    retag.ListText = file + QLatin1Char('\n') + retag.Temporary + QLatin1Char('\n');
    retag.RenameLine = Text::Quoted(renamer) + QLatin1Char(' ') + Text::Quoted(listFile);
    return retag;
}

// The renaming tool deletes and renames the files the list names, so the list is written only
// into the program's private folder as it stands right now.
bool TMencoderChain::WriteListFile(const QString& path, const QString& text, QString& error) {
    if (!TPrivateFolder::Verify(QFileInfo(path).path())) {
        error = QFileInfo(path).path() + QStringLiteral(" is not this user's private folder");
        return false;
    }
    QFile list(path);
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = list.errorString();
        return false;
    }
    list.write("\xEF\xBB\xBF");
    list.write(text.toUtf8());
    if (!list.flush()) {
        error = list.errorString();
        return false;
    }
    return true;
}

} // namespace brivantor
