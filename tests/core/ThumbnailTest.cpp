// Image type by signature and the Lanczos-4 thumbnail, compared with FFmpeg's own scaler.
#include "TestSupport.h"
#include "tools/ImageResizer.h"
#include "tools/ImageType.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// real content instead of stopping the test.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns from this helper only; the calling test records the failure
// and carries on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The picture decoded by FFmpeg into RGB24, optionally scaled with `filter` first.
QByteArray rgbOf(const QString& path, const QString& filter = {}) {
    // The folder lives only until this call returns, so the raw frame is read back before it is
    // deleted.
    QTemporaryDir folder;
    const QString raw = folder.filePath(QStringLiteral("raw.rgb"));
    QStringList arguments{"-v", "error", "-y", "-i", path};
    if (!filter.isEmpty())
        arguments << "-vf" << filter;
    arguments << "-pix_fmt"
              << "rgb24"
              << "-f"
              << "rawvideo" << raw;
    const TRunResult result = runProgram(QStringLiteral("ffmpeg"), arguments);
    // A failed run is reported with FFmpeg's output. Whatever was written, possibly nothing, is
    // still returned, and meanDifference then scores it 255.
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    return bytesOf(raw);
}

// Gives the mean absolute difference per byte, from 0 for equal input up to 255. A size mismatch
// or empty input returns 255, so the callers' thresholds fail. Each byte passes through quint8
// first because char may be signed: 0xFF against 0x01 then counts 254, not 2.
double meanDifference(const QByteArray& a, const QByteArray& b) {
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size() || a.isEmpty())
        return 255;
    double sum = 0;
    for (qsizetype index = 0; index < a.size(); ++index)
        sum += std::abs(static_cast<int>(static_cast<quint8>(a.at(index))) -
                        static_cast<int>(static_cast<quint8>(b.at(index))));
    return sum / static_cast<double>(a.size());
}

class ThumbnailTest : public ::testing::Test {
protected:
    // Renders one frame of FFmpeg's testsrc pattern at the given size into the fixture's folder,
    // in the format that the file name's extension selects.
    QString picture(const QString& name, const QString& size) {
        return makeMedia(FDir.filePath(name),
                         {"-f", "lavfi", "-i", "testsrc=size=" + size, "-frames:v", "1"});
    }
    QTemporaryDir FDir;
};

TEST_F(ThumbnailTest, TypeBySignatureWhateverTheName) {
    const QList<std::pair<QByteArray, QString>> cases = {
        {QByteArray("\xFF\xD8\xFF\xE0\x00", 5), ".jpg"}, {QByteArray("GIF89a"), ".gif"},
        {QByteArray("\x89PNG\r\n", 6), ".png"},          {QByteArray("BM\x00\x00\x00", 5), ".bmp"},
        {QByteArray("II*\x00\x08", 5), ".tiff"},         {QByteArray("MM\x00*\x00", 5), ""},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), ""},         {QByteArray("hello"), ""},
    };
    for (const auto& [bytes, type] : cases) {
        // Every case is written to the same .jpg name, so the expected type can only come from the
        // bytes. An empty expectation means the bytes are not recognised.
        const QString path = FDir.filePath(QStringLiteral("thumb.jpg"));
        writeBytes(path, bytes);
        EXPECT_EQ(TImageType(path).ImageType(), type) << bytes.toHex().toStdString();
    }
    EXPECT_EQ(TImageType(picture("real.png", "64x48")).ImageType(), QStringLiteral(".png"));
    EXPECT_EQ(TImageType(FDir.filePath("missing.jpg")).ImageType(), QString());
}

// The height follows the 200-pixel width, with halves rounded to even. 720*200/1280 is 112.5 and
// becomes 112, 360*200/480 is exactly 150, and 227*200/400 is 113.5 and becomes 114.
TEST_F(ThumbnailTest, SizesRoundHalvesToEven) {
    EXPECT_EQ(TImageResizer::ThumbHeight(1280, 720), 112);
    EXPECT_EQ(TImageResizer::ThumbHeight(480, 360), 150);
    EXPECT_EQ(TImageResizer::ThumbHeight(400, 227), 114); // 113.5 goes to the even 114
    const QString source = picture("wide.jpg", "480x360");
    // Source and destination are the same path, so the thumbnail replaces the picture in place.
    TImageResizer resizer(source, source);
    resizer.Resize();
    EXPECT_EQ(TImageResizer::JpegSize(source), std::make_pair(200, 150));
    // A picture already 200 pixels wide is still encoded again.
    const QString narrow = picture("narrow.jpg", "200x100");
    const QByteArray before = bytesOf(narrow);
    TImageResizer(narrow, narrow).Resize();
    // The size is unchanged but the bytes differ, so the file was written again.
    EXPECT_NE(bytesOf(narrow), before);
    EXPECT_EQ(TImageResizer::JpegSize(narrow), std::make_pair(200, 100));
}

// The thumbnail must stay within a mean of 3 per byte of FFmpeg's Lanczos scaler at parameter 4.
// It must also lie closer to that scaler than to the bilinear one.
TEST_F(ThumbnailTest, KernelMatchesFFmpegsLanczos4) {
    const QString source = picture("source.jpg", "1280x720");
    const QString thumb = FDir.filePath(QStringLiteral("thumb.jpg"));
    TImageResizer(source, thumb).Resize();
    ASSERT_EQ(TImageResizer::JpegSize(thumb), std::make_pair(200, 112));
    const QByteArray ours = rgbOf(thumb);
    const double lanczos =
        meanDifference(ours, rgbOf(source, QStringLiteral("scale=200:112:flags=lanczos:param0=4")));
    const double bilinear =
        meanDifference(ours, rgbOf(source, QStringLiteral("scale=200:112:flags=bilinear")));
    EXPECT_LT(lanczos, 3.0);
    EXPECT_LT(lanczos, bilinear);
}

TEST_F(ThumbnailTest, PicturesAboveTheBudgetAreRefusedAndTallOnesCapped) {
    // A real 4 × 16000 strip: the thumbnail stops at the height cap instead of 200 × 800000.
    const QString strip = picture("strip.jpg", "4x16000");
    TImageResizer stripResizer(strip, strip);
    stripResizer.Resize();
    EXPECT_EQ(TImageResizer::JpegSize(strip),
              std::make_pair(TImageResizer::ThumbWidth, TImageResizer::MaxThumbHeight));
    EXPECT_EQ(stripResizer.Height(), TImageResizer::MaxThumbHeight);
    EXPECT_EQ(TImageResizer::ThumbHeight(4, 16000), TImageResizer::MaxThumbHeight);
    EXPECT_EQ(TImageResizer::ThumbHeight(16000, 4), 1);

    // Real pictures at the pixel budget and two rows above it.
    const QList<std::pair<QString, bool>> cases = {{"4096x4096", true}, {"4096x4098", false}};
    // 4096 by 4096 is accepted and becomes 200 by 200. Two rows more is refused: the file's bytes
    // stay as they were, Width() stays at 0 and JpegSize reports 0 by 0.
    for (const auto& [size, resized] : cases) {
        const QString big =
            makeMedia(FDir.filePath(size + QStringLiteral(".jpg")),
                      {"-f", "lavfi", "-i", "color=navy:size=" + size, "-frames:v", "1"});
        const QByteArray before = bytesOf(big);
        TImageResizer resizer(big, big);
        resizer.Resize();
        if (resized) {
            EXPECT_EQ(TImageResizer::JpegSize(big), std::make_pair(200, 200)) << size.toStdString();
        } else {
            EXPECT_EQ(bytesOf(big), before) << size.toStdString();
            EXPECT_EQ(resizer.Width(), 0) << size.toStdString();
            EXPECT_EQ(TImageResizer::JpegSize(big), std::make_pair(0, 0)) << size.toStdString();
        }
    }
}

TEST_F(ThumbnailTest, FailureLeavesTheDestinationAsItWas) {
    const QString destination = FDir.filePath(QStringLiteral("kept.jpg"));
    writeBytes(destination, QByteArray("old thumbnail"));
    const QString broken = FDir.filePath(QStringLiteral("broken.jpg"));
    writeBytes(broken, QByteArray("\xFF\xD8\xFF\xE0 not really", 15));
    const QString png = picture("poster.png", "320x240");
    const QString pngNamedOther = FDir.filePath(QStringLiteral("poster.gif"));
    QFile::copy(png, pngNamedOther);
    // None of these three sources can yield a thumbnail: a .jpg with a few header bytes followed
    // by text, a PNG under a .gif name, and a missing file. Each must leave the destination's old
    // bytes in place.
    for (const QString& source : {broken, pngNamedOther, FDir.filePath("missing.jpg")}) {
        TImageResizer(source, destination).Resize();
        EXPECT_EQ(bytesOf(destination), QByteArray("old thumbnail")) << source.toStdString();
    }
    // An unwritable destination: the source is untouched and nothing is raised.
    const QString source = picture("fine.jpg", "320x240");
    const QByteArray before = bytesOf(source);
    // The destination's folder does not exist. Resize must return without throwing and without
    // changing the source.
    TImageResizer(source, FDir.filePath(QStringLiteral("no/such/folder/t.jpg"))).Resize();
    EXPECT_EQ(bytesOf(source), before);
}

} // namespace
