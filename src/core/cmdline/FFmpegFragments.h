#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace brivantor {

struct ConversionSettings;

// The named pieces of an FFmpeg line that depend on the conversion choices alone. The source-list
// builder and the conversion of downloaded files join them in their own ways. Pieces hold their
// blanks exactly as the lines need them.
class TFFmpegFragments {
public:
    explicit TFFmpegFragments(const ConversionSettings& settings) : FSettings(settings) {}

    // Tables by row; a row outside the table gives an empty text unless noted.
    // Format word of a container row ("avi " ...; none for WMV; "avi" with no row).
    static QString ContainerWord(int containerRow);
    // Extension of a container row (".avi" with no row).
    static QString ContainerExtension(int containerRow);
    // Extension of an audio-only output by audio row; empty for Direct Copy, None and no row.
    static QString AudioOnlyExtension(int audioRow);
    // The opener of a video row that takes a bitrate (" -c:v mpeg1video  -b:v " ...).
    static QString VideoBitrateOpener(int videoRow);
    static QString AspectText(int aspectRow);
    static QString ChannelsText(int channelsRow);
    static QString X264ProfileText(int row);
    static QString PresetText(int row);
    static QString X264TuneText(int row);

    // "custom video" of the source-list builder: a blank, then the text when switched on.
    QString customVideo() const;
    // "custom audio": the text when switched on, otherwise empty.
    QString customAudio() const;
    // " -f " and the container's word; empty for WMV and for video "None".
    QString format() const;
    QString containerExtension() const;
    // The resampler and the rate; with a volume as well, the volume filter joins its chain.
    QString sampleRate() const;
    QString channels() const;
    // The volume filter as its own option; a blank when off or when it is in the resampler's
    // chain.
    QString volume() const;
    // Sample rate, channels, volume, a blank and the custom audio text.
    QString audioTail() const;
    // The audio fragment of the chosen audio row.
    QString audio() const;
    // The video bitrate in bit/s with its trailing blank, or the constant-bitrate form; nullopt
    // (with `errorText` set) when the constant-bitrate form cannot double the bitrate.
    std::optional<QString> bitrate(QString& errorText) const;
    // The bitrate the chosen video row takes: `bitrate` for a row with a bitrate opener that does
    // not encode by CRF, otherwise empty.
    std::optional<QString> codecBitrate(QString& errorText) const;
    // The video fragment of the chosen video row. `tail` follows the codec (aspect, frame rate,
    // filters ...), `crf` stands after " -crf ", `directCopy` is the whole fragment of Direct Copy.
    QString video(const QString& bitrate, const QString& tail, const QString& crf,
                  const QString& directCopy) const;
    QString frameRate() const;
    QString aspect() const;
    // x264, ProRes and x265 options of the chosen video row.
    QString codecOptions() const;
    // The crop, scale and rotate filters, joined into one " -vf " option; empty without any.
    // With `deinterlace` the chain begins with FFmpeg's yadif filter. `sourceFrame` is the
    // source's frame size when known (see TEvenFrame).
    QString filters(bool deinterlace, const QSize& sourceFrame = QSize()) const;
    // "-crf" value: the typed CRF with commas replaced by points.
    QString crf() const;
    // " -pix_fmt yuv420p" where the chosen encoder (x264, x265, MPEG-2, VP9, AV1) would keep the
    // source's pixel format and that is not 8-bit 4:2:0 (RGB, 4:2:2, 4:4:4, 10-bit, grey): phones,
    // browsers and DVD players play only 4:2:0. Empty for a 4:2:0 source, an unknown format and
    // every other encoder. With the 10-bit switch, x265, VP9 and AV1 get " -pix_fmt yuv420p10le"
    // whatever the source.
    QString pixelFormat(const QString& sourcePixelFormat) const;

private:
    int containerRow() const;
    // Whether a sample rate is chosen (an aresample filter is in the line).
    bool resamples() const;
    // "volume=" and the factor.
    QString volumeFilter() const;

    const ConversionSettings& FSettings;
};

} // namespace brivantor
