#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

// The two FFmpeg lines of a dub: the video stream alone copied into a temporary Matroska file,
// then that video and the new audio copied into the chosen container. Pure text.
class TDubBuilder {
public:
    enum TFormat : int { dfAVI = 0, dfMPEG, dfMP4, dfMOV, dfMKV, dfFLV, dfWMV, dfWEBM, df3GP };
    static constexpr int DefaultFormat = dfMKV;

    // "AVI", "MPEG", ... "3GP".
    static QStringList FormatNames();
    // The index of a format name (any case), -1 when unknown.
    static int FormatIndex(const QString& name);
    // " -f avi " ...; WMV is written by FFmpeg's "asf" muxer (it has no "wmv" one).
    static QString FormatArgument(int format);
    static QString Extension(int format);
    static QString CopyVideoCommand(const QString& video, const QString& tempFile);
    // `h264` adds the bitstream filter AVI needs to take H.264 out of Matroska.
    static QString MuxCommand(const QString& audio, const QString& tempFile, int format,
                              const QString& output, bool h264);
    // Why the container cannot hold the streams (MediaInfo format names such as "AVC",
    // "MPEG Video", "VP9", "Opus"); empty when it can or when nothing is known.
    static QString ContainerRefusal(int format, const QString& videoFormat,
                                    const QString& audioFormat);
};

} // namespace brivantor
