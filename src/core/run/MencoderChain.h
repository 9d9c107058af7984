#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

// The MP4 repackaging of a file MEncoder wrote as AVI: its audio extracted with FFmpeg, its raw
// video with MEncoder, both muxed into MP4 with MP4Box.
struct TMp4Repack {
    QString Video;     // the raw video stream
    QString Audio;     // the extracted audio; empty without audio
    QString Muxed;     // the MP4 file
    QString AudioLine; // FFmpeg's; empty without audio
    QString VideoLine; // MEncoder's
    QString MuxLine;   // MP4Box's
    // What is deleted after the batch: the raw video, the audio and its folder, the AVI.
    QStringList TempFiles;
};

// The Ogg Vorbis finish of a file MEncoder wrote with PCM audio: FFmpeg re-encodes the audio into
// a copy, and the renaming tool puts the copy in the file's place. The MP2 retag finish is made
// the same way.
struct TOggReencode {
    QString Temporary;    // the re-encoded copy, "_temp" before the file's extension
    QString ReencodeLine; // FFmpeg's
    QString ListText;     // the renaming tool's list: the file, then the copy
    QString RenameLine;   // the whole command, the quoted tool first
};

// The steps that finish what MEncoder writes, shared by the converter's chains and the DVD rip
// jobs. Pure: the caller names the files and writes the list.
class TMencoderChain {
public:
    static TMp4Repack Mp4Repack(const QString& encoded, int videoRow, int audioRow, bool withAudio,
                                const QString& muxed);
    static TOggReencode OggReencode(const QString& file, const QString& audioBitrate,
                                    const QString& listFile, const QString& renamer);
    // MEncoder's lavf muxer tags the MPEG Layer II audio of its twolame encoder as Layer I in
    // Matroska ("A_MPEG/L1") and QuickTime (".mp1"), so players that trust the tag fail; such a
    // file gets the retag finish.
    static bool NeedsMp2Retag(int containerRow, int audioRow);
    // FFmpeg copies every stream into the copy, reading the audio (and so writing it) as MPEG
    // Layer II, which its frames are.
    static TOggReencode Mp2Retag(const QString& file, const QString& listFile,
                                 const QString& renamer);
    // Writes a renaming list (UTF-8 with its byte-order mark); false with `error` set when the
    // file cannot be written.
    static bool WriteListFile(const QString& path, const QString& text, QString& error);
};

} // namespace brivantor
