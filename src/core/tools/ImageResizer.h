#pragma once

#include <QString>
#include <utility>

namespace brivantor {

// Turns a JPEG picture into a JPEG thumbnail 200 pixels wide, its height in proportion (halves
// round to even), resampled with a true Lanczos kernel of radius 4 (libswscale). The thumbnail is
// written to a temporary name and renamed over the destination, so a failure at any step leaves
// the destination as it was; nothing is reported.
class TImageResizer {
public:
    static constexpr int ThumbWidth = 200;

    TImageResizer(const QString& SourceImg, const QString& DestImg)
        : FSourcePath(SourceImg), FDestPath(DestImg) {}

    void Resize();
    // Width and height of a JPEG picture; 0 × 0 when it cannot be decoded.
    static std::pair<int, int> JpegSize(const QString& path);
    // The thumbnail height of a picture `width` × `height`.
    static int ThumbHeight(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    int FWidth = 0;
    int FHeight = 0;
    QString FSourcePath;
    QString FDestPath;
};

} // namespace brivantor
