// Download thumbnails: the picture a web site serves, read by its signature and turned into the
// 200-pixel-wide thumbnail. Whatever the bytes, the resizer either writes a JPEG of exactly the
// size it reports — 200 wide, at most `MaxThumbHeight` high, in proportion to a picture of at
// most `PixelBudget` pixels — or leaves the destination as it was. Time and memory per input are
// bounded by the harness's -timeout and -rss_limit_mb.
//
// Input: the picture's bytes.
#include "FuzzSupport.h"
#include "tools/ImageResizer.h"
#include "tools/ImageType.h"

#include <QFile>

using namespace brivantor;
using brivantor::fuzz::require;

namespace {

const QByteArray kUntouched("the previous thumbnail");

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sizeText(const std::pair<int, int>& size) {
    return QStringLiteral("%1x%2").arg(size.first).arg(size.second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString source = fuzz::writeScratchFile(QStringLiteral("thumb.jpg"), bytes);
    const QString destination = fuzz::writeScratchFile(QStringLiteral("shown.jpg"), kUntouched);

    // The type is the signature of the first bytes, whatever the name says.
    const QString type = TImageType(source).ImageType();
    require(type == TImageType::Detect(bytes.left(5)), "the type is read from the first bytes");
    require(type != QLatin1String(".jpg") || bytes.startsWith("\xFF\xD8\xFF"),
            "only a JPEG signature gives .jpg");

    const std::pair<int, int> picture = TImageResizer::JpegSize(source);
    const bool decoded = picture.first > 0 && picture.second > 0;
    require(decoded || picture == std::pair<int, int>(0, 0), "a refused picture has no size",
            [&] { return sizeText(picture); });
    require(static_cast<qint64>(picture.first) * picture.second <= TImageResizer::PixelBudget,
            "no picture above the pixel budget is decoded", [&] { return sizeText(picture); });

    TImageResizer resizer(source, destination);
    resizer.Resize();
    if (resizer.Width() == 0) {
        require(readAll(destination) == kUntouched, "a refusal leaves the destination as it was");
        return 0;
    }
    require(decoded, "only a decoded picture is resized", [&] { return sizeText(picture); });
    require(resizer.Width() == TImageResizer::ThumbWidth, "the thumbnail is 200 wide");
    require(resizer.Height() >= 1 && resizer.Height() <= TImageResizer::MaxThumbHeight,
            "the thumbnail's height stays within the cap",
            [&] { return QString::number(resizer.Height()); });
    require(resizer.Height() == TImageResizer::ThumbHeight(picture.first, picture.second),
            "the thumbnail keeps the picture's proportions", [&] {
                return sizeText(picture) + QStringLiteral(" -> ") +
                       QString::number(resizer.Height());
            });
    require(TImageResizer::JpegSize(destination) ==
                std::pair<int, int>(resizer.Width(), resizer.Height()),
            "the written thumbnail is the size reported",
            [&] { return sizeText(TImageResizer::JpegSize(destination)); });
    return 0;
}
