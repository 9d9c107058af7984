/*
 * Checks that TOptionSummary::UpdateSummary and UpdateRunSummary turn a ConversionSettings and a
 * ProgramSettings into a TSummary of titled nodes, which are read by position: node 0 is video, 1
 * is audio and 2 is subtitle. The fixture builds one baseline for which both calls give the same
 * text. Each test then changes a few fields and compares whole nodes or single lines, which is
 * where the two calls differ.
 */
#include "settings/ConversionSettings.h"
#include "settings/OptionSummary.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// The example of the main window's summary: Xvid and Mp3 with subtitles through MEncoder.
class SummaryExample : public ::testing::Test {
protected:
    // Runs before every test, so each test starts from this Xvid, Mp3, AVI and MEncoder baseline
    // with subtitles on, and changes only what it checks.
    void SetUp() override {
        FConv.VideoCodecIndex = vcXvid;
        FConv.VideoBitrate = QStringLiteral("1024");
        // Size index 14 with VWidth and VHeight reads "Size: 640x480". Index 0 gives "Original"
        // instead, as the last test shows.
        FConv.VideoSizeIndex = 14;
        FConv.VWidth = QStringLiteral("640");
        FConv.VHeight = QStringLiteral("480");
        FConv.VideoAspectIndex = 1;
        FConv.VideoFPSIndex = 0;
        FConv.ContainerIndex = ctAVI;
        FConv.AudioCodecIndex = acMp3;
        FConv.EnableSubtitles = true;
        FConv.EncoderIndex = enMEncoder;
        // The one font entry supplies "Font: Arial". With an empty list the font line keeps its
        // label and nothing after it.
        FProgram.SetFontList({{"/usr/share/fonts/arial.ttf", "Arial"}});
    }

    // at() needs the node to exist, so the tests rely on all three nodes being returned even when
    // a section reads only "Disabled".
    QStringList lines(const TSummary& summary, int node) const { return summary.at(node).lines; }

    ConversionSettings FConv;
    ProgramSettings FProgram;
};

} // namespace

TEST_F(SummaryExample, ReadsAsDocumented) {
    const TSummary summary = TOptionSummary::UpdateSummary(FConv, FProgram);
    const TSummary expected{
        {"Video",
         {"Codec: Xvid", "Bitrate: 1024 kbps", "Size: 640x480", "Aspect ratio: 4/3",
          "Force aspect ratio: False", "FPS: Same as source", "Container: AVI"}},
        {"Audio", {"Codec: Mp3", "Bitrate: 128 kbps", "Sample rate: 44100", "Channels: 2"}},
        {"Subtitle",
         {"Language: Unicode (Unicode)", "Font: Arial", "Proportinal to video diagonal",
          "Default scale: 15", "Position: 100"}}};
    EXPECT_EQ(summary, expected);
    EXPECT_EQ(TOptionSummary::UpdateRunSummary(FConv, FProgram), expected);
}

TEST_F(SummaryExample, DirectCopyAndNoneVideo) {
    // For direct copy the plain summary stops after the codec. The run summary keeps bitrate and
    // size, and adds a second codec line with the longer name.
    FConv.VideoCodecIndex = vcDirectCopy;
    EXPECT_EQ(lines(TOptionSummary::UpdateSummary(FConv, FProgram), 0),
              QStringList({"Codec: Direct Copy"}));
    EXPECT_EQ(lines(TOptionSummary::UpdateRunSummary(FConv, FProgram), 0),
              QStringList({"Codec: Direct Copy", "Bitrate: 1024 kbps", "Size: 640x480",
                           "Codec: Direct Stream Copy"}));

    FConv.VideoCodecIndex = vcNone;
    EXPECT_EQ(lines(TOptionSummary::UpdateSummary(FConv, FProgram), 0),
              QStringList({"Codec: None", "Method: Audio-only encoding"}));
    EXPECT_EQ(lines(TOptionSummary::UpdateRunSummary(FConv, FProgram), 0),
              QStringList({"Codec: None", "Bitrate: 1024 kbps", "Size: 640x480",
                           "Method: Audio-only encoding"}));
}

TEST_F(SummaryExample, AudioRows) {
    struct TCase {
        int codec;
        QStringList lines;
    };
    // Copy, none and Flac drop the bitrate, sample rate and channel rows, while Ogg Vorbis keeps
    // them. Both calls must agree on every case.
    const QList<TCase> cases{
        {acDirectCopy, {"Codec: Direct Stream Copy"}},
        {acNone, {"Method: Video-only encoding"}},
        {acFlac, {"Codec: Flac"}},
        {acOggVorbis,
         {"Codec: Ogg Vorbis", "Bitrate: 128 kbps", "Sample rate: 44100", "Channels: 2"}}};
    for (const TCase& c : cases) {
        FConv.AudioCodecIndex = c.codec;
        EXPECT_EQ(lines(TOptionSummary::UpdateSummary(FConv, FProgram), 1), c.lines);
        EXPECT_EQ(lines(TOptionSummary::UpdateRunSummary(FConv, FProgram), 1), c.lines);
    }
}

// The CRF line replaces the bitrate at index 1 only when the codec is H264 and both X264UseCRF and
// X264Advanced are set. Moving to X265 with both switches still set brings the bitrate back.
TEST_F(SummaryExample, CRFLineNeedsH264WithBothSwitches) {
    FConv.VideoCodecIndex = vcH264;
    FConv.X264UseCRF = true;
    FConv.X264CRF = QStringLiteral("21");
    EXPECT_EQ(lines(TOptionSummary::UpdateSummary(FConv, FProgram), 0).at(1), "Bitrate: 1024 kbps");
    FConv.X264Advanced = true;
    EXPECT_EQ(lines(TOptionSummary::UpdateSummary(FConv, FProgram), 0).at(1), "CRF: 21");
    FConv.VideoCodecIndex = vcX265;
    EXPECT_EQ(lines(TOptionSummary::UpdateSummary(FConv, FProgram), 0).at(1), "Bitrate: 1024 kbps");
}

// The subtitle node shrinks to one "Disabled" line under FFmpeg even with subtitles on, and under
// MEncoder once they are off.
TEST_F(SummaryExample, SubtitlesOffOrWithFFmpegShowDisabled) {
    FConv.EncoderIndex = enFFMpeg;
    EXPECT_EQ(lines(TOptionSummary::UpdateSummary(FConv, FProgram), 2), QStringList({"Disabled"}));
    FConv.EncoderIndex = enMEncoder;
    FConv.EnableSubtitles = false;
    EXPECT_EQ(lines(TOptionSummary::UpdateSummary(FConv, FProgram), 2), QStringList({"Disabled"}));
}

// Unmatched or empty choices still produce their labels. The size text has a space on both sides
// of "Original", and the aspect and font lines end right after the colon.
TEST_F(SummaryExample, OriginalSizeAndMissingRows) {
    FConv.VideoSizeIndex = 0;
    FConv.VideoAspectIndex = -1;
    FConv.ForceAspect = true;
    FProgram.SetFontList({});
    const TSummary summary = TOptionSummary::UpdateSummary(FConv, FProgram);
    EXPECT_EQ(summary.at(0).lines.at(2), "Size:  Original ");
    EXPECT_EQ(summary.at(0).lines.at(3), "Aspect ratio: ");
    EXPECT_EQ(summary.at(0).lines.at(4), "Force aspect ratio: True");
    EXPECT_EQ(summary.at(2).lines.at(1), "Font: ");
}
