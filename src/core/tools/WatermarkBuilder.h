#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

struct ConversionSettings;

// The FFmpeg line that lays a still image over a video at one of nine places or a typed one and
// re-encodes with the converter's choices. Pure text.
class TWatermarkBuilder {
public:
    static constexpr int CustomPosition = 9;

    // The entries of the position list, index 0 "Top left" to 9 "Custom".
    static QStringList PositionNames();
    // The overlay expression of a position; "Custom" takes `x` and `y`. Empty outside 0..9.
    static QString PositionExpression(int position, const QString& x, const QString& y);
    // "-filter_complex" and the quoted filter: the scale of the video when a size is chosen,
    // then the overlay.
    static QString FilterArgument(const ConversionSettings& settings, int position,
                                  const QString& x, const QString& y);
    // The options the image input needs before its "-i": none for a plain name, which FFmpeg
    // reads by its content; a name with a "%" is read as the one file it names, not as a
    // frame-number pattern.
    static QString ImageInputOptions(const QString& image);
    // The whole line; empty, with `errorText` set, when the settings cannot make one.
    static QString CommandLine(const ConversionSettings& settings, const QString& video,
                               const QString& image, int position, const QString& x,
                               const QString& y, const QString& output, QString& errorText);
};

} // namespace brivantor
