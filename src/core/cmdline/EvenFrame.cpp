/*
 * Works out the crop that brings a frame to even dimensions for encoders that need them.
 * SourceFrame reads the width and height texts into a QSize. CropValues turns that size, or the
 * user's crop, into "W:H:X:Y". NeededBy picks the codec rows where the rounding applies.
 */
#include "cmdline/EvenFrame.h"

#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/FrameSize.h"

namespace brivantor {

namespace {

const QLatin1Char kColon(':');

// A typed dimension rounded down to even; a text that is not a whole number stays as typed.
QString evenText(const QString& typed) {
    bool ok = false;
    const int value = typed.trimmed().toInt(&ok);
    // Example: "641" becomes "640", while "640" and texts such as "auto" come back unchanged.
    if (!ok || value % 2 == 0)
        return typed;
    return QString::number(value - 1);
}

} // namespace

bool TEvenFrame::NeededBy(int videoRow) {
    switch (videoRow) {
    case vcXvid:
    case vcH264:
    case vcWMV:
    case vcHuffyuv:
    case vcProRes:
    case vcX265:
    case vcAV1:
        return true;
    default:
        return false;
    }
}

QString TEvenFrame::CropValues(const ConversionSettings& settings, const QSize& sourceFrame) {
    // Rounding only applies with the size kept; a chosen size goes through the scale filter
    // instead.
    const bool roundDown = settings.VideoSizeIndex == 0 && NeededBy(settings.VideoCodecIndex);
    if (settings.Crop) {
        const QString width = roundDown ? evenText(settings.CropW) : settings.CropW;
        const QString height = roundDown ? evenText(settings.CropH) : settings.CropH;
        return width + kColon + height + kColon + settings.CropX + kColon + settings.CropY;
    }
    if (!roundDown || !sourceFrame.isValid())
        return {};
    // Example: a 1281x721 source gives "1280:720:0:0"; a 1280x720 source gives no crop at all.
    if (sourceFrame.width() % 2 == 0 && sourceFrame.height() % 2 == 0)
        return {};
    return QStringLiteral("%1:%2:0:0")
        .arg(sourceFrame.width() - sourceFrame.width() % 2)
        .arg(sourceFrame.height() - sourceFrame.height() % 2);
}

QSize TEvenFrame::SourceFrame(const QString& path) {
    bool widthOk = false;
    bool heightOk = false;
    const int width = GetWidth(path).toInt(&widthOk);
    const int height = GetHeight(path).toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0)
        return {};
    return {width, height};
}

} // namespace brivantor
