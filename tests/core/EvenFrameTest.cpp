/*
 * Checks how TEvenFrame::CropValues works out a crop text of the form "w:h:x:y". The cases expect
 * it to trim an odd frame or an odd crop down to even sizes for some encoders, and to return an
 * empty text when nothing has to change. The first test walks a table of codec row, source frame,
 * size row and crop settings. The second gives the same settings to the FFmpeg and Mencoder
 * fragment builders and checks that the crop leads each filter chain.
 */
#include "cmdline/EvenFrame.h"

#include "cmdline/FFmpegFragments.h"
#include "cmdline/MencoderFragments.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// One table row. An empty QSize stands for an unknown source frame, a sizeRow other than 0 means
// an output size was chosen, the crop texts are read only when crop is true, and an empty expected
// text means no crop at all.
struct TEvenCase {
    const char* name;
    int videoRow;
    QSize frame;
    int sizeRow;
    bool crop;
    const char* cropWidth;
    const char* cropHeight;
    const char* expected;
};

TEST(EvenFrame, OddKeptSizesAreRoundedDownOnlyWhereTheEncoderNeedsIt) {
    // Worked case: H264 with a 161x121 frame and no crop gives "160:120:0:0", because each odd
    // side drops by one and the offsets stay 0. With crop on, CropX and CropY supply "4" and "6",
    // so "101"/"51" becomes "100:50:4:6". A width that is not a number ("w") passes through
    // unchanged while the height is still rounded down.
    const std::vector<TEvenCase> cases{
        {"odd frame, x264", vcH264, {161, 121}, 0, false, "", "", "160:120:0:0"},
        {"odd height only", vcXvid, {720, 405}, 0, false, "", "", "720:404:0:0"},
        {"odd width, WMV", vcWMV, {161, 120}, 0, false, "", "", "160:120:0:0"},
        {"even frame", vcH264, {160, 120}, 0, false, "", "", ""},
        {"encoder takes odd sizes", vcMpeg4, {161, 121}, 0, false, "", "", ""},
        {"size chosen", vcH264, {161, 121}, 4, false, "", "", ""},
        {"frame unknown", vcX265, QSize(), 0, false, "", "", ""},
        {"odd crop", vcHuffyuv, {161, 121}, 0, true, "101", "51", "100:50:4:6"},
        {"even crop", vcProRes, {161, 121}, 0, true, "100", "50", "100:50:4:6"},
        {"odd crop, encoder takes it", vcMpeg2, {161, 121}, 0, true, "101", "51", "101:51:4:6"},
        {"odd crop, scaled after", vcH264, {161, 121}, 4, true, "101", "51", "101:51:4:6"},
        {"crop not a number", vcH264, {161, 121}, 0, true, "w", "51", "w:50:4:6"},
    };
    for (const TEvenCase& c : cases) {
        ConversionSettings settings;
        settings.VideoCodecIndex = c.videoRow;
        settings.VideoSizeIndex = c.sizeRow;
        settings.Crop = c.crop;
        settings.CropW = QLatin1String(c.cropWidth);
        settings.CropH = QLatin1String(c.cropHeight);
        settings.CropX = QStringLiteral("4");
        settings.CropY = QStringLiteral("6");
        // The streamed name labels the failing row, because one test runs every case.
        EXPECT_EQ(TEvenFrame::CropValues(settings, c.frame), QLatin1String(c.expected)) << c.name;
    }
}

// The crop stands where a chosen crop would; an even source leaves the filters as they were.
TEST(EvenFrame, BothEncodersCarryTheCropAtTheHeadOfTheirFilters) {
    ConversionSettings settings;
    settings.VideoCodecIndex = vcH264;
    settings.VideoSizeIndex = 0;
    settings.Crop = false;
    settings.RotateMode = 2;
    const TFFmpegFragments ffmpeg(settings);
    const TMencoderFragments mencoder(settings);
    // Passing true as the first argument puts yadif first. The even-size crop comes right after it
    // and before the transpose=1 that RotateMode 2 adds.
    EXPECT_EQ(ffmpeg.filters(true, QSize(161, 121)),
              QStringLiteral(" -vf yadif,crop=160:120:0:0,transpose=1"));
    // An even frame gives the same text as a call with no frame at all, so callers that know the
    // size change nothing for even sources.
    EXPECT_EQ(ffmpeg.filters(true, QSize(160, 120)), ffmpeg.filters(true));
    EXPECT_EQ(ffmpeg.filters(true, QSize(160, 120)), QStringLiteral(" -vf yadif,transpose=1"));
    // Mencoder adds the crop as its own -vf-add ahead of rotate; the doubled blank comes from the
    // fragment and is compared literally.
    EXPECT_EQ(mencoder.filters(QSize(161, 121)),
              QStringLiteral(" -vf-add crop=160:120:0:0  -vf-add rotate=1"));
    EXPECT_EQ(mencoder.filters(QSize(160, 120)), mencoder.filters());
    EXPECT_EQ(mencoder.filters(QSize(160, 120)), QStringLiteral("  -vf-add rotate=1"));
}

} // namespace
