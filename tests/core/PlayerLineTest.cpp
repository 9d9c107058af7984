// MPlayer's argument line for the preview, and the reading of its slave-mode output on lines
// captured from MPlayer 1.5.
#include "ArgvMatch.h"
#include "player/PlayerCommandLine.h"
#include "player/PlayerOutputReader.h"
#include "player/PlayerStatusParser.h"
#include "sources/FileInfoItem.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

using Line = TPlayerCommandLine;
using Parser = TPlayerStatusParser;

// This is the tail that every full line built from baseOptions and baseContext ends with. "-wid
// 1234" comes from DisplayHandle, "-ao null" from AudioOutput and "-volume 20" from
// VideoVolumeLevel. The quoted file name comes last.
const QString kEnd = QStringLiteral(" -wid 1234 -vo gl,x11 -ao null  -keepaspect -softvol "
                                    "-softvol-max 300 -volstep 1  -volume 20 \"/v/a.avi\"");

// The starting options are a 120-second file with audio stream "1" at volume 20. Each case copies
// them fresh and changes only the fields it is about.
TPlayerOptions baseOptions() {
    TPlayerOptions options;
    options.FileName = QStringLiteral("/v/a.avi");
    options._AudioStream = QStringLiteral("1");
    options.EndTime = 120;
    options.VideoVolumeLevel = 20;
    options.AudioOutput = QStringLiteral("null");
    return options;
}

// With EncoderIndex 1, SubtitleFragment yields " -noautosub ", which is why the worked example
// carries that fragment. DisplayHandle 1234 becomes the "-wid 1234" in kEnd.
TPlayerLineContext baseContext() {
    TPlayerLineContext context;
    context.DisplayHandle = 1234;
    context.EncoderIndex = 1;
    return context;
}

// The entry selects its single external subtitle file by index 0, so SubtitleFragment passes that
// path with "-sub".
TFileInfoItem subtitleFileEntry(const QString& file) {
    TFileInfoItem entry;
    entry.SubtitleFiles = {file};
    entry.SubtitleIndex = 0;
    entry.SelectedSubtitleType = TSubtitleType::subfile;
    return entry;
}

} // namespace

// The comparison is exact, character for character, so the double spaces left by empty or padded
// fragments are part of the contract. "-aid 1" comes from _AudioStream. StartTime 0 with EndTime
// 120 gives "-ss 0 -endpos 120", and kEnd follows.
TEST(PlayerLineTest, WorkedExampleWithLinuxOutputs) {
    EXPECT_EQ(Line::Build(baseOptions(), baseContext()),
              QStringLiteral(" -nofs -slave -noquiet -nomouseinput -identify -idx -osdlevel 1  "
                             "-aid 1 -colorkey 0x101010  -noautosub  -delay 0  -ss 0 -endpos 120") +
                  kEnd);
}

// VideoFragment includes the "-aid" part, so every expected fragment ends with it unless a case
// clears the audio stream or sets it to "-1".
TEST(PlayerLineTest, VideoFragmentTable) {
    struct TCase {
        const char* name;
        void (*change)(TPlayerOptions&);
        const char* fragment;
    };
    // Each entry pairs a name for the failure message, a lambda that edits the options, and the
    // exact fragment expected.
    const TCase cases[] = {
        {"own size ignores crop", [](TPlayerOptions& o) { o.Crop = true; }, " -aid 1"},
        {"rotation alone",
         [](TPlayerOptions& o) {
             // RotateMode 3 is expected to come out as "rotate=2" through "-vf-add". The "-1"
             // audio stream drops "-aid" entirely.
             o.RotateMode = 3;
             o._AudioStream = QStringLiteral("-1");
         },
         " -vf-add rotate=2"},
        {"no audio id for -1 or empty", [](TPlayerOptions& o) { o._AudioStream.clear(); }, ""},
        {"scale with crop",
         [](TPlayerOptions& o) {
             // Size index 3 with a crop puts both filters into one "-vf" chain, crop first and
             // then scale. CropW 100, CropH 80, CropX 2 and Cropy 4 give "crop=100:80:2:4", and
             // VWidth and VHeight give "scale=640:480".
             o.VideoSizeIndex = 3;
             o.VWidth = QStringLiteral("640");
             o.VHeight = QStringLiteral("480");
             o.Crop = true;
             o.CropW = QStringLiteral("100");
             o.CropH = QStringLiteral("80");
             o.CropX = QStringLiteral("2");
             o.Cropy = QStringLiteral("4");
         },
         " -vf crop=100:80:2:4,scale=640:480 -aid 1"},
        {"forced aspect gives only the width",
         [](TPlayerOptions& o) {
             // With ForceAspect set, only the width is taken, and the height slot is written as
             // -2, giving "scale=640:-2".
             o.VideoSizeIndex = 1;
             o.VWidth = QStringLiteral("640");
             o.ForceAspect = true;
         },
         " -vf scale=640:-2 -aid 1"},
        {"empty size (trim editor) keeps the source's size",
         [](TPlayerOptions& o) { o.VideoSizeIndex = 2; }, " -vf scale=: -aid 1"},
        {"typed options never reach the line",
         [](TPlayerOptions& o) {
             // Values carrying extra options are kept off the line. The width "320 -frames 5"
             // leaves the width slot empty ("scale=:240"), and the audio field "1 -vo null" still
             // yields only "-aid 1".
             o.VideoSizeIndex = 2;
             o.VWidth = QStringLiteral("320 -frames 5");
             o.VHeight = QStringLiteral("240");
             o._AudioStream = QStringLiteral("1 -vo null");
         },
         " -vf scale=:240 -aid 1"},
        {"deinterlace at the head of the chain",
         [](TPlayerOptions& o) {
             // Deinterlacing goes through "-vf-pre", so it sits before the other filters. Method
             // index 1 gives "yadif=1:1" and index 8 gives "pp=fd".
             o.EnableDeint = true;
             o.DeintMethodIndex = 1;
         },
         " -vf-pre yadif=1:1 -aid 1"},
        {"lavcdeint becomes pp=fd",
         [](TPlayerOptions& o) {
             o.EnableDeint = true;
             o.DeintMethodIndex = 8;
         },
         " -vf-pre pp=fd -aid 1"},
    };
    // Each case starts from a fresh baseOptions, so one case's edits never leak into the next.
    for (const TCase& testCase : cases) {
        TPlayerOptions options = baseOptions();
        testCase.change(options);
        EXPECT_EQ(Line::VideoFragment(options), QString::fromUtf8(testCase.fragment))
            << testCase.name;
    }
}

// One options object and one context are mutated step by step, so every expectation below depends
// on what the earlier steps left set.
TEST(PlayerLineTest, SubtitleFragmentTable) {
    TPlayerOptions options = baseOptions();
    options.SubtitleOptions.EnableSubtitle = true;
    options.SubtitleOptions.FontPath = QStringLiteral("/f/sans.ttf");
    options.SubtitleOptions.FontAutoScale = QStringLiteral("3");
    options.SubtitleOptions.TextScale = QStringLiteral("15");
    options.SubtitleOptions.SubtilePosition = QStringLiteral("100");
    options.SubtitleOptions.Delay = 1.5;
    const TFileInfoItem srt = subtitleFileEntry(QStringLiteral("/v/a.srt"));
    const TFileInfoItem ass = subtitleFileEntry(QStringLiteral("/v/a.ASS"));
    TFileInfoItem embedded;
    embedded.SubtitleTracks = {QStringLiteral("eng")};
    embedded.SubtitleTrackIndexes = {3};
    embedded.SubtitleTrackIndex = 0;

    // EncoderIndex 0, with subtitles enabled and the file present, is the state that produces the
    // full font form. The last steps switch these off one at a time.
    TPlayerLineContext context = baseContext();
    context.EncoderIndex = 0;
    context.EnableSubtitles = true;
    context.SubtitleFileExists = true;
    // FontAutoScale 3 and TextScale 15 give the font flags, followed by the quoted font path.
    // After that come "-sub" with the quoted file, "-subpos 100" from SubtilePosition and
    // "-subdelay 1.5" from Delay. "-subcp UTF-8" appears twice.
    const QString fontForm =
        QStringLiteral(" -nofontconfig -subfont-autoscale 3 -subfont-blur 2 -subfont-outline 2 "
                       "-subfont \"/f/sans.ttf\" -subcp UTF-8 -subfont-text-scale 15 -sub "
                       "\"/v/a.srt\" -subcp UTF-8 -subpos 100 -subdelay 1.5");

    context.Entry = &srt;
    EXPECT_EQ(Line::SubtitleFragment(options, context), fontForm);
    // EncodingIndex 24 removes every "-subcp", and index 14 gives "KOI8-R". Index 1 then
    // reproduces fontForm with UTF-8.
    options.SubtitleOptions.EncodingIndex = 24;
    EXPECT_EQ(test::argCount(Line::SubtitleFragment(options, context), "-subcp"), 0);
    options.SubtitleOptions.EncodingIndex = 14;
    EXPECT_TRUE(test::hasArgs(Line::SubtitleFragment(options, context), {"-subcp", "KOI8-R"}));
    options.SubtitleOptions.EncodingIndex = 1;
    // Number fields from Settings.ini: only digits, else the default.
    options.SubtitleOptions.TextScale.clear();
    // A cleared TextScale and a FontAutoScale with an option appended still give exactly fontForm.
    // So the defaults these fields fall back to produce the same "3" and "15" text.
    options.SubtitleOptions.FontAutoScale = QStringLiteral("3 -vo null");
    EXPECT_EQ(Line::SubtitleFragment(options, context), fontForm);

    // With UseSSAStyle and a file whose extension is upper-case ".ASS", the font flags give way to
    // "-ass". The same path is then passed twice, as "-sub" and as "-ass-styles".
    options.SubtitleOptions.UseSSAStyle = true;
    context.Entry = &ass;
    EXPECT_EQ(Line::SubtitleFragment(options, context),
              QStringLiteral(" -ass -sub \"/v/a.ASS\" -ass-styles \"/v/a.ASS\""));
    // Once the file is reported missing, only " -noautosub " remains, even though subtitles are
    // still enabled.
    context.SubtitleFileExists = false;
    EXPECT_EQ(Line::SubtitleFragment(options, context), QStringLiteral(" -noautosub "));

    // SubtitleTrackIndex 0 picks SubtitleTrackIndexes[0], which is 3, so the embedded track is
    // chosen with " -sid 3".
    context.Entry = &embedded;
    EXPECT_EQ(Line::SubtitleFragment(options, context), QStringLiteral(" -sid 3"));
    // With subtitles disabled, EncoderIndex 0 yields empty text, while EncoderIndex 1 yields "
    // -noautosub ".
    context.EnableSubtitles = false;
    EXPECT_EQ(Line::SubtitleFragment(options, context), QString());
    context.EncoderIndex = 1;
    EXPECT_EQ(Line::SubtitleFragment(options, context), QStringLiteral(" -noautosub "));
}

// The German locale writes decimals with a comma. The expected "-1.5" shows that the delay is
// formatted independently of the default locale.
TEST(PlayerLineTest, DelayRangeAndOutputs) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    TPlayerOptions options = baseOptions();
    options.AudioDelay = -1.5;
    options.StartTime = 10;
    options.EndTime = 40;
    options.VideoOutput = QStringLiteral("null");
    options.VideoAspectIndex = 2;
    TPlayerLineContext context = baseContext();
    context.DisplayHandle = 0;
    const QString line = Line::Build(options, context);
    // The locale is restored before any expectation runs, so a failing check cannot leave German
    // as the default for later tests.
    QLocale::setDefault(previous);
    // "-endpos" is a length, not an end time: EndTime 40 minus StartTime 10 gives 30.
    // VideoAspectIndex 2 gives "16/9", and DisplayHandle 0 leaves out "-wid".
    EXPECT_TRUE(test::hasArgs(line, {"-delay", "-1.5", "-ss", "10", "-endpos", "30", "-vo", "null",
                                     "-ao", "null", "-aspect", "16/9"}));
    EXPECT_EQ(test::argCount(line, "-wid"), 0);
    // A source of unknown length plays to its end instead of not at all.
    EXPECT_EQ(Line::RangeFragment(0, 0), QStringLiteral(" -ss 0"));
    // A first driver list that carries an option is dropped whole, and only the second list is
    // used.
    EXPECT_EQ(Line::OutputChain(QStringLiteral("gl -fs"), QStringLiteral("x11")),
              QStringLiteral("x11"));
    // An aspect index with no mapping, such as 7, adds no argument at all.
    EXPECT_EQ(Line::AspectArgument(7), QString());
}

// The position is the whole seconds of the first number after "A:" or "V:", and fractions are cut
// off, so 12.7 gives 12 and 5.3 gives 5. "VO:", pause banners, answers and exit lines give no
// position.
TEST(PlayerLineTest, StatusLinePositions) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        // Audio and video.
        {"A:   1.0 V:   1.0 A-V:  0.006 ct: -0.000  25/ 25  0%  0%  4.9% 0 0 \x1b[J", 1},
        {"A:  13.0 V:  13.0 A-V: -0.001 ct: -0.022 326/326  0%  0%  0.1% 0 0 \x1b[J", 13},
        {"A:   5.3 V:   5.3 A-V:  0.000 ct:  0.000", 5},
        // Audio only.
        {"A:   1.0 (01.0) of 4.0 (04.0)  0.2% \x1b[J", 1},
        {"A:  12.7 (12.6) of 200.0 (03:20.0)", 12},
        // Video only, or no audio device: frame counters without a "0/" until frame 10.
        {"V:   0.0   1/  1 ??% ??% ??,?% 0 0 \x1b[J", 0},
        {"V:   0.4  10/ 10 ??% ??% ??,?% 0 0 \x1b[J", 0},
        {"V:  13.0 326/326  0%  0%  0.0% 0 0 \x1b[J", 13},
        // Not status lines.
        {"VO: [gl] 160x120 => 160x120 Planar YV12 ", std::nullopt},
        {"  =====  PAUSE  =====", std::nullopt},
        {"ANS_time_pos=3.040000", std::nullopt},
        {"Exiting... (End of file)", std::nullopt},
        {"ID_EXIT=EOF", std::nullopt},
        {"", std::nullopt},
    };
    // Each line is passed through QString::fromLatin1 so the escape byte in the status lines
    // reaches the parser unchanged.
    for (const auto& [line, position] : cases)
        EXPECT_EQ(Parser::GetPlayerPosition(QString::fromLatin1(line)), position) << line;
}

// ParseAnswer splits "ANS_name=value" at the first "=" into name and value, and fails on lines
// without the prefix. AnswerPosition reads only time_pos, so 3.04 gives 3 and a volume answer
// gives no position.
TEST(PlayerLineTest, AnswersAndFontCache) {
    QString name;
    QString value;
    ASSERT_TRUE(Parser::ParseAnswer(QStringLiteral("ANS_audio_delay=0.100000"), name, value));
    EXPECT_EQ(name, QStringLiteral("audio_delay"));
    EXPECT_EQ(value, QStringLiteral("0.100000"));
    EXPECT_FALSE(Parser::ParseAnswer(QStringLiteral("ID_PAUSED"), name, value));
    EXPECT_EQ(Parser::AnswerPosition(QStringLiteral("ANS_time_pos=3.040000")), 3);
    EXPECT_EQ(Parser::AnswerPosition(QStringLiteral("ANS_volume=20.000000")), std::nullopt);
    EXPECT_TRUE(Parser::IsFontCacheLine(QStringLiteral("Scanning file /usr/share/fonts/a.ttf")));
    EXPECT_TRUE(Parser::IsFontCacheLine(QStringLiteral("Scanning dir /usr/share/fonts")));
    // A font-scan line must start with "Scanning" at the first column; a leading space already
    // disqualifies it.
    EXPECT_FALSE(Parser::IsFontCacheLine(QStringLiteral(" Scanning dir")));
    // Only the escape sequence is removed, and the space in front of it is kept.
    EXPECT_EQ(Parser::StripTerminalCodes(QStringLiteral("V:   0.0 \x1b[J")),
              QStringLiteral("V:   0.0 "));
}

// 2^31 seconds and more, NaN and infinities would overflow the conversion to whole seconds.
TEST(PlayerLineTest, AnswerPositionsOutsideTheRangeAreRefused) {
    // 2147483647.9 truncates to the largest int, while 2147483648 and anything larger is refused.
    // NaN and infinities are refused too, and so is -0.5, even though truncating it would give 0.
    // 0.4 gives 0.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"ANS_time_pos=2147483647.9", 2147483647}, {"ANS_time_pos=2147483648", std::nullopt},
        {"ANS_time_pos=1e300", std::nullopt},      {"ANS_time_pos=nan", std::nullopt},
        {"ANS_time_pos=-nan", std::nullopt},       {"ANS_time_pos=inf", std::nullopt},
        {"ANS_time_pos=-0.5", std::nullopt},       {"ANS_time_pos=0.4", 0},
    };
    for (const auto& [line, position] : cases)
        EXPECT_EQ(Parser::AnswerPosition(QString::fromLatin1(line)), position) << line;
    // Status lines apply the same range rule as answers: a position past the int range gives no
    // position rather than a wrapped value.
    EXPECT_EQ(Parser::GetPlayerPosition(QStringLiteral("A: 99999999999.0 V: 99999999999.0 A-V: 0")),
              std::nullopt);
}

// MPlayer prints tags raw between "Clip info:" and "ID_CLIP_INFO_N=" (real output for a title
// tag of three lines); what a tag holds is never read as an answer, a status or a font scan.
TEST(PlayerLineTest, TagLinesInTheClipInfoBlockChangeNothing) {
    using Kind = TPlayerOutputReader::TLine;
    // StartRun sets the reader to a fresh run with Progress 0 and Played false. It runs first here
    // and again at the end to show the reset.
    TPlayerOutputReader reader;
    reader.StartRun();
    // Every line from "Clip info:" through "ID_CLIP_INFO_N=" is classed as ClipInfo, even lines
    // shaped like answers, status lines or font scans. The line after the block returns to Other.
    const std::pair<const char*, Kind> run[] = {
        {"Selected video codec: [ffodivx] vfm: ffmpeg (FFmpeg MPEG-4)", Kind::Other},
        {"Clip info:", Kind::ClipInfo},
        {" Title: x", Kind::ClipInfo},
        {"ANS_time_pos=1e300", Kind::ClipInfo},
        {"A:   5.3 V:   5.3 A-V:  0.000 ct:  0.000", Kind::ClipInfo},
        {"Scanning dir /usr/share/fonts", Kind::ClipInfo},
        {"ID_CLIP_INFO_NAME0=Title", Kind::ClipInfo},
        {"ID_CLIP_INFO_VALUE0=x", Kind::ClipInfo},
        {"ANS_time_pos=7", Kind::ClipInfo},
        {"V:   9.0   0/  0 ??% ??% ??,?% 0 0 ", Kind::ClipInfo},
        {"ID_CLIP_INFO_N=1", Kind::ClipInfo},
        {"Starting playback...", Kind::Other},
    };
    for (const auto& [text, kind] : run)
        EXPECT_EQ(reader.Read(QString::fromLatin1(text)), kind) << text;
    // The status line at 5.3 and "ANS_time_pos=7" inside the block moved nothing: Progress stays 0
    // and Played stays false. LastOutput is the last line read.
    EXPECT_EQ(reader.Progress(), 0);
    EXPECT_FALSE(reader.Played());
    EXPECT_EQ(reader.LastOutput(), QStringLiteral("Starting playback..."));

    // After the block MPlayer's own lines count again.
    EXPECT_EQ(reader.Read(QStringLiteral("A:   1.0 V:   1.0 A-V:  0.006 ct: -0.000 \x1b[J")),
              Kind::Status);
    // The first status line after the block sets Progress to 1 and marks the run as played.
    EXPECT_EQ(reader.Progress(), 1);
    EXPECT_TRUE(reader.Played());
    EXPECT_EQ(reader.Read(QStringLiteral("ANS_time_pos=3.040000")), Kind::Answer);
    EXPECT_EQ(reader.AnswerName(), QStringLiteral("time_pos"));
    // A time_pos answer also moves Progress, here to 3 from 3.04.
    EXPECT_EQ(reader.Progress(), 3);
    EXPECT_EQ(reader.Read(QStringLiteral("Scanning file /a.ttf")), Kind::FontCache);
    // An empty line is classed as Other, and LastOutput then reads "N/A".
    EXPECT_EQ(reader.Read(QString()), Kind::Other);
    EXPECT_EQ(reader.LastOutput(), QStringLiteral("N/A"));
    // A second StartRun clears the progress and played state left by the run above.
    reader.StartRun();
    EXPECT_EQ(reader.Progress(), 0);
    EXPECT_FALSE(reader.Played());
}
