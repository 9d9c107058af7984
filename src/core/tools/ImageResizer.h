#pragma once

#include <QString>
#include <utility>

namespace brivantor {

// Turns a JPEG picture into a JPEG thumbnail 200 pixels wide, its height in proportion (halves
// round to even) up to `MaxThumbHeight`, resampled with a true Lanczos kernel of radius 4
// (libswscale). The thumbnail is written to a temporary name and renamed over the destination,
// so a failure at any step leaves the destination as it was; nothing is reported.
//
// Pictures come from web sites: the decoder reads the size from the picture's header and refuses
// one of more than `PixelBudget` pixels before it allocates anything, and the thumbnail never
// grows past `MaxThumbHeight`, so a small file that claims a huge or absurdly tall picture costs
// neither time nor memory.
class TImageResizer {
public:
    static constexpr int ThumbWidth = 200;
    // Three times the width: a tall poster keeps its shape, a 4 × 16000 strip does not become a
    // 200 × 800000 picture.
    static constexpr int MaxThumbHeight = 3 * ThumbWidth;
    // 4096 × 4096: far above any site's thumbnail (1280 × 720, a 4K poster at most).
    static constexpr qint64 PixelBudget = 4096LL * 4096;

    TImageResizer(const QString& SourceImg, const QString& DestImg)
        : FSourcePath(SourceImg), FDestPath(DestImg) {}

    void Resize();
    // Width and height of a JPEG picture; 0 × 0 when it cannot be decoded or is above the budget.
    static std::pair<int, int> JpegSize(const QString& path);
    // The thumbnail height of a picture `width` × `height`, at most `MaxThumbHeight`.
    static int ThumbHeight(int width, int height);

    // The thumbnail's size once `Resize` wrote it; 0 when it did not.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    int FWidth = 0;
    int FHeight = 0;
    QString FSourcePath;
    QString FDestPath;
};

} // namespace brivantor
