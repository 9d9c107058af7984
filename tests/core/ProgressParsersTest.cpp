/*
 * Checks the text helpers that the progress parsers rely on, then the parsers for the progress
 * lines of FFmpeg, MEncoder and the MP4 writer. IntegerToTime and TimeToInt convert between a
 * second count and "hh:mm:ss" text, and GetFFmpegPosition turns FFmpeg's time field into a
 * percentage of a given length. Each parser returns its percentage as text. A line that cannot be
 * read gives "0", so these cases pin the exact shapes each parser accepts.
 */
#include "run/ProgressParsers.h"

#include "app/TimeHelpers.h"

#include <gtest/gtest.h>

using namespace brivantor;

// 3725 seconds is 1 h 2 min 5 s, so "01:02:05". Negative counts come out as zero, and hours grow
// past two digits (360000 gives "100:00:00") rather than wrapping.
TEST(TimeHelpers, IntegerToTime) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{3725, "01:02:05"}, {0, "00:00:00"},       {-5, "00:00:00"}, {59, "00:00:59"},
                 {60, "00:01:00"},   {360000, "100:00:00"}, {9, "00:00:09"},  {36000, "10:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(IntegerToTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

// Each field counts on its own: in "01:xx:05" the unreadable minutes give 0, leaving 3600 + 5 =
// 3605. In " 1:02:05" the hour field with a space gives 0, leaving 125. Text without colons, with
// too many fields or of another length ("1:02:05", "01:02:05.50") gives 0 in whole. 596523 h is
// 2147482800 s, just under an int's limit of 2147483647, while 596524 h would be 2147486400.
TEST(TimeHelpers, TimeToInt) {
    const struct {
        const char* text;
        int seconds;
    } cases[] = {{"01:02:05", 3725},
                 {"1:02:05", 0},
                 {"01:xx:05", 3605},
                 {"01:02:05.50", 0},
                 {"", 0},
                 {"00:00:00", 0},
                 {"01-02-05", 0},
                 {"1:2:3:45", 0},
                 {"99:59:59", 359999},
                 {" 1:02:05", 3725 - 3600},
                 // Six digits of hours fit the eight characters; beyond an int's range it is 0.
                 {"99999:0:", 359996400},
                 {"596523::", 2147482800},
                 {"596524::", 0},
                 {"999999::", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeToInt(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

// Every count here is at most 359999 (99:59:59), so the printed text keeps two-digit hours and its
// eight-character shape.
TEST(TimeHelpers, IntegerToTimeRoundTrips) {
    for (int seconds : {1, 61, 3599, 3600, 86399, 359999})
        EXPECT_EQ(TimeToInt(IntegerToTime(seconds)), seconds);
}

// Only a non-empty run of ASCII digits passes, so signs, decimal points, units and surrounding
// spaces all fail.
TEST(TimeHelpers, IsStringNumeric) {
    EXPECT_TRUE(IsStringNumeric(QStringLiteral("128")));
    EXPECT_TRUE(IsStringNumeric(QStringLiteral("0")));
    for (const char* text : {"", "128k", " 128", "-1", "1.5", "+3", "12 "})
        EXPECT_FALSE(IsStringNumeric(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(IsStringNumeric(QStringLiteral("١٢")));   // other scripts' digits do not count
    EXPECT_FALSE(IsStringNumeric(QStringLiteral("１２"))); // nor full-width ones
}

// The position is the "time=" value over the length given, times 100, truncated. Here 4 s of 40
// gives "10", and 4 of 3 gives 133.33, which is not capped at 100.
TEST(ProgressParsers, FFmpegPosition) {
    const QString line = QStringLiteral("frame=  120 fps= 30 q=28.0 size=     512kB "
                                        "time=00:00:04.00 bitrate=1048.6kbits/s speed=1.0x");
    EXPECT_EQ(GetFFmpegPosition(line, 40), QStringLiteral("10"));
    EXPECT_EQ(GetFFmpegPosition(line, 3), QStringLiteral("133")); // past the expected length
    // A zero or negative length gives a null string, not the "0" of an unreadable line.
    EXPECT_EQ(GetFFmpegPosition(line, 0), QString());
    EXPECT_EQ(GetFFmpegPosition(line, -1), QString());
    // An empty line also gives a null string, while a non-empty line without a time gives "0".
    EXPECT_EQ(GetFFmpegPosition(QString(), 40), QString());
    EXPECT_EQ(GetFFmpegPosition(QStringLiteral("Press [q] to stop"), 40), QStringLiteral("0"));
    EXPECT_EQ(GetFFmpegPosition(QStringLiteral("size= 1kB time=4.00 bitrate=1.0kbits/s"), 40),
              QStringLiteral("0"));
    // A line with "time=" but without "bitrate=" cannot be read.
    EXPECT_EQ(GetFFmpegPosition(QStringLiteral("time=00:00:04.00"), 40), QStringLiteral("0"));
    // A media tag printed in the same output can hold anything after "time=".
    EXPECT_EQ(GetFFmpegPosition(QStringLiteral("title : time=999999:: bitrate=1"), 40),
              QStringLiteral("0"));
    // 99999 h is 359996400 s, and times 100 over a length of 1 that is 35999640000, past a 32-bit
    // int, so the percentage is worked out in a wider type.
    EXPECT_EQ(GetFFmpegPosition(QStringLiteral("time=99999:0: bitrate=1"), 1),
              QStringLiteral("35999640000"));
    // FFmpeg 5 writes "N/A" before the first frame.
    EXPECT_EQ(GetFFmpegPosition(QStringLiteral("size=N/A time=N/A bitrate=N/A speed=N/A"), 40),
              QStringLiteral("0"));
    // 3600 s of 7200 is half, so "50".
    EXPECT_EQ(
        GetFFmpegPosition(QStringLiteral("size= 9kB time=01:00:00.00 bitrate= 1kbits/s"), 7200),
        QStringLiteral("50"));
}

// The percentage is the number inside the parenthesis that ends in "%", so "( 4%)" gives "4". A
// percent sign outside the parenthesis, or a parenthesis without one, gives "0".
TEST(ProgressParsers, MencoderPosition) {
    EXPECT_EQ(GetMencoderPosition(QStringLiteral(
                  "Pos: 12.3s 295f ( 4%) 58.91fps Trem: 4min 40mb A-V:0.000 [1000:128]")),
              QStringLiteral("4"));
    EXPECT_EQ(GetMencoderPosition(QStringLiteral("Pos: 99.0s 2475f (99%) 60fps")),
              QStringLiteral("99"));
    EXPECT_EQ(GetMencoderPosition(QStringLiteral("Pos: 0.1s 3f ( 0%) 0.00fps")),
              QStringLiteral("0"));
    EXPECT_EQ(GetMencoderPosition(QStringLiteral("Opening video filter")), QStringLiteral("0"));
    EXPECT_EQ(GetMencoderPosition(QStringLiteral("only (brackets)")), QStringLiteral("0"));
    EXPECT_EQ(GetMencoderPosition(QStringLiteral("50% done (x")), QStringLiteral("0"));
    // An empty line gives "0" here, unlike GetFFmpegPosition's null string.
    EXPECT_EQ(GetMencoderPosition(QString()), QStringLiteral("0"));
}

// The count before "/100" is read after the bar of the "ISO File Writing" stage. The "Importing
// ISO File" stage, with the same bar, gives "0".
TEST(ProgressParsers, Mp4Progress) {
    EXPECT_EQ(GetMp4Progress(QStringLiteral("ISO File Writing: |=================== | (95/100)")),
              QStringLiteral("95"));
    EXPECT_EQ(GetMp4Progress(QStringLiteral("ISO File Writing: |====================| (100/100)")),
              QStringLiteral("100"));
    EXPECT_EQ(GetMp4Progress(QStringLiteral("Importing ISO File: |=========           | (49/100)")),
              QStringLiteral("0"));
    // Letters in place of the count give "0".
    EXPECT_EQ(GetMp4Progress(QStringLiteral("ISO File Writing: |          | (ab/100)")),
              QStringLiteral("0"));
    // A bracketed count before the bar, with a lone "(" after it, is not read.
    EXPECT_EQ(GetMp4Progress(QStringLiteral("ISO File Writing (49/100) | (")), QStringLiteral("0"));
    EXPECT_EQ(GetMp4Progress(QString()), QStringLiteral("0"));
}
