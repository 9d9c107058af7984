/*
 * Builds FFmpeg argument text for dubbing a video with a separate audio file. One command copies
 * only the video stream into a temporary file; a second muxes the audio and that temporary file
 * into the chosen container. Formats are addressed by index, and FormatNames, FormatArgument and
 * Extension keep the same order, so one index gives the container's name, its -f argument and its
 * file extension. ContainerRefusal returns a message when a known stream format cannot go into
 * MPEG or WEBM.
 */
#include "tools/DubBuilder.h"

#include "cmdline/CommandLineText.h"

namespace brivantor {

QStringList TDubBuilder::FormatNames() {
    return {QStringLiteral("AVI"), QStringLiteral("MPEG"), QStringLiteral("MP4"),
            QStringLiteral("MOV"), QStringLiteral("MKV"),  QStringLiteral("FLV"),
            QStringLiteral("WMV"), QStringLiteral("WEBM"), QStringLiteral("3GP")};
}

int TDubBuilder::FormatIndex(const QString& name) {
    // The name is upper-cased first, so "mkv" finds "MKV" at 4; an unknown name gives -1.
    return static_cast<int>(FormatNames().indexOf(name.toUpper()));
}

QString TDubBuilder::FormatArgument(int format) {
    // Each argument has a space on both sides so it can be spliced between others. MKV maps to
    // matroska and WMV to asf, which are FFmpeg's muxer names.
    static const QStringList arguments = {
        QStringLiteral(" -f avi "), QStringLiteral(" -f mpeg "),     QStringLiteral(" -f mp4 "),
        QStringLiteral(" -f mov "), QStringLiteral(" -f matroska "), QStringLiteral(" -f flv "),
        QStringLiteral(" -f asf "), QStringLiteral(" -f webm "),     QStringLiteral(" -f 3gp ")};
    // An index outside the table gives an empty string, so the command then carries no -f.
    return format >= 0 && format < arguments.size() ? arguments.at(format) : QString();
}

QString TDubBuilder::Extension(int format) {
    static const QStringList extensions = {
        QStringLiteral(".avi"), QStringLiteral(".mpeg"), QStringLiteral(".mp4"),
        QStringLiteral(".mov"), QStringLiteral(".mkv"),  QStringLiteral(".flv"),
        QStringLiteral(".wmv"), QStringLiteral(".webm"), QStringLiteral(".3gp")};
    return format >= 0 && format < extensions.size() ? extensions.at(format) : QString();
}

QString TDubBuilder::CopyVideoCommand(const QString& video, const QString& tempFile) {
    using Text = TCommandLineText;
    // -y overwrites the temporary file, -an drops the audio, and -c:v copy keeps the video as it
    // is without re-encoding.
    return QStringLiteral(" -y -i ") + Text::Quoted(video) + QStringLiteral(" -an -c:v copy ") +
           Text::Quoted(tempFile);
}

QString TDubBuilder::MuxCommand(const QString& audio, const QString& tempFile, int format,
                                const QString& output, bool h264) {
    using Text = TCommandLineText;
    // The h264_mp4toannexb filter converts an H.264 stream to Annex B form; it is added only when
    // the video is H.264 and the container is AVI.
    const QString bitstream =
        h264 && format == dfAVI ? QStringLiteral(" -bsf:v h264_mp4toannexb") : QString();
    // The audio is input 0 and the temporary video is input 1; both streams are copied, not
    // re-encoded.
    return QStringLiteral(" -y -i ") + Text::Quoted(audio) + QStringLiteral(" -i ") +
           Text::Quoted(tempFile) + QStringLiteral(" -c:v copy -c:a copy") + bitstream +
           FormatArgument(format) + QLatin1Char(' ') + Text::Quoted(output);
}

QString TDubBuilder::ContainerRefusal(int format, const QString& videoFormat,
                                      const QString& audioFormat) {
    // An empty format counts as unknown and is never refused; for MPEG, only "MPEG Video" passes.
    if (format == dfMPEG && !videoFormat.isEmpty() && videoFormat != QLatin1String("MPEG Video"))
        return QStringLiteral("The MPEG format holds only MPEG-1 or MPEG-2 video, and the video "
                              "is ") +
               videoFormat + QStringLiteral(". Choose another format.");
    // Only MPEG and WEBM are checked; any other container gives an empty string.
    if (format != dfWEBM)
        return {};
    static const QStringList webmVideo = {QStringLiteral("VP8"), QStringLiteral("VP9"),
                                          QStringLiteral("AV1")};
    static const QStringList webmAudio = {QStringLiteral("Vorbis"), QStringLiteral("Opus")};
    // Video is checked before audio, so a file that fails both gets only the video message.
    if (!videoFormat.isEmpty() && !webmVideo.contains(videoFormat))
        return QStringLiteral("The WEBM format holds only VP8, VP9 or AV1 video, and the video "
                              "is ") +
               videoFormat + QStringLiteral(". Choose another format.");
    if (!audioFormat.isEmpty() && !webmAudio.contains(audioFormat))
        return QStringLiteral("The WEBM format holds only Vorbis or Opus audio, and the audio "
                              "is ") +
               audioFormat + QStringLiteral(". Choose another format.");
    return {};
}

} // namespace brivantor
