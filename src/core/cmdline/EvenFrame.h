#pragma once

#include <QSize>
#include <QString>

namespace brivantor {

struct ConversionSettings;

// Keeps an odd frame size from reaching an encoder that refuses one. With the size kept
// ("Original"), such an encoder gets the frame, or the user's crop, rounded down to even
// dimensions by a crop at the head of the filters; every other line is left as it is.
class TEvenFrame {
public:
    // Whether the video row's encoder needs even dimensions (x264 "width not divisible by 2",
    // xvidcore "General fault", x265, and the 4:2:2 encoders WMV, Huffyuv and ProRes).
    static bool NeededBy(int videoRow);
    // The crop "W:H:X:Y" the filters carry: the user's crop when it is on (its size rounded down
    // to even where needed), the source frame rounded down to even when the source is odd and
    // the encoder needs even dimensions, otherwise empty.
    static QString CropValues(const ConversionSettings& settings, const QSize& sourceFrame);
    // The frame size of a source's first video stream as MediaInfo tells it; invalid when it is
    // not known.
    static QSize SourceFrame(const QString& path);
};

} // namespace brivantor
