// The DVD identify parsers on MPlayer's own output for the test disc (tests/data/dvd, captured
// with the reader's command lines), plus the few malformed lines MPlayer never printed for it.
#include "TestSupport.h"
#include "dvd/DVDIdentifyParser.h"
#include "dvd/DVDTitle.h"
#include "platform/OutsideValue.h"

#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Reads one captured MPlayer run from the test data's dvd folder and splits it on '\n' only, one
// element per output line. An empty or unreadable file is reported with its name but still returns
// a list, holding one empty string.
QStringList captured(const QString& name) {
    const QString text = test::readTextFile(test::testDataFile(QStringLiteral("dvd/") + name));
    EXPECT_FALSE(text.isEmpty()) << name.toStdString();
    return text.split(QLatin1Char('\n'));
}

// One captured run and the title count ParseDVDTitleCount must find in it. The run on a folder
// without a disc must give 0.
struct TCountCase {
    const char* file;
    int count;
};

TEST(DvdParserTest, TitleCountFromEveryKindOfRun) {
    const TCountCase cases[] = {
        {"identify-count.txt", 3},
        {"identify-title1.txt", 3},
        {"identify-title5-missing.txt", 3},
        {"identify-no-disc.txt", 0},
    };
    for (const TCountCase& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ParseDVDTitleCount(captured(QLatin1String(c.file))), c.count);
    }
    // When two count lines appear, the later one wins and the spaces around it are ignored: "2"
    // and then "  7  " gives 7.
    EXPECT_EQ(ParseDVDTitleCount(
                  {QStringLiteral("ID_DVD_TITLES=2"), QStringLiteral("  ID_DVD_TITLES=7  ")}),
              7);
    // A value that is not a number gives 0, and so does a negative one such as -4.
    EXPECT_EQ(ParseDVDTitleCount({QStringLiteral("ID_DVD_TITLES=many")}), 0);
    EXPECT_EQ(ParseDVDTitleCount({QStringLiteral("ID_DVD_TITLES=-4")}), 0);
}

// One expected title description. Audio and subtitles are compared as "ID|Name" strings, chapters
// as their start times, and chapterDurations as whole seconds per chapter.
struct TTitleCase {
    const char* file;
    int index;
    QString durationStr;
    QStringList audio; // "ID|Name"
    QStringList subtitles;
    QStringList chapters;
    QList<int> chapterDurations;
};

// Flattens each audio stream to "ID|Name", so a whole title compares in one list equality and a
// mismatch prints every stream.
QStringList audioOf(const TTitle& title) {
    QStringList streams;
    for (const TAudioStream& stream : title.AudioStreams)
        streams << stream.ID + QLatin1Char('|') + stream.Name;
    return streams;
}

QStringList subtitlesOf(const TTitle& title) {
    QStringList streams;
    for (const TSubtitleStream& stream : title.SubtitleStreams)
        streams << stream.ID + QLatin1Char('|') + stream.Name;
    return streams;
}

TEST(DvdParserTest, TitleDescriptionsOfTheTestDisc) {
    const TTitleCase cases[] = {
        {"identify-title1.txt",
         1,
         "3.000",
         {"128|AC3 (MONO), EN", "129|AC3 (MONO), DE"},
         {"0|EN"},
         {"00:00:00.000", "00:00:01.000", "00:00:02.000"},
         {1, 1, 1}},
        // A title of one chapter gets no "CHAPTERS:" line from MPlayer.
        {"identify-title2.txt", 2, "2.000", {"0|MPEG1 (STEREO), FR"}, {}, {"00:00:00.000"}, {2}},
        {"identify-title3.txt", 3, "1.000", {}, {}, {"00:00:00.000"}, {1}},
        {"identify-title5-missing.txt", 5, "0", {}, {}, {}, {}},
        {"identify-no-disc.txt", 1, "0", {}, {}, {}, {}},
    };
    // Every case must parse with an empty error string. That includes title 5, which the disc
    // lacks, and the no-disc run, which leave DurationStr at "0" and every list empty.
    for (const TTitleCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " title " + std::to_string(c.index));
        TTitle title;
        EXPECT_EQ(ParseDVDTitleInfo(captured(QLatin1String(c.file)), c.index, title), QString());
        EXPECT_EQ(title.DurationStr, c.durationStr);
        EXPECT_EQ(audioOf(title), c.audio);
        EXPECT_EQ(subtitlesOf(title), c.subtitles);
        EXPECT_EQ(title.Chapters, c.chapters);
        EXPECT_EQ(title.ChapterDurations, c.chapterDurations);
    }
}

// Only title 1's length line is title 1's, not title 11's.
TEST(DvdParserTest, TheLengthIsTheDescribedTitles) {
    TTitle title;
    // The title 11 line comes first and is ignored because its key only begins like title 1's. Of
    // the two title 1 lines the first is kept, so the result is 5213.500 and not 1.000.
    ParseDVDTitleInfo({QStringLiteral("ID_DVD_TITLE_11_LENGTH=99.000"),
                       QStringLiteral("ID_DVD_TITLE_1_LENGTH=5213.500"),
                       QStringLiteral("ID_DVD_TITLE_1_LENGTH=1.000")},
                      1, title);
    EXPECT_EQ(title.DurationStr, QStringLiteral("5213.500"));
}

TEST(DvdParserTest, ChapterLengthsRunToTheNextStartAndTheLastToTheTitlesEnd) {
    TTitle title;
    ParseDVDTitleInfo({QStringLiteral("ID_DVD_TITLE_1_LENGTH=900.000"),
                       QStringLiteral("CHAPTERS: 00:00:00.000,00:05:23.456,00:10:12.789,")},
                      1, title);
    EXPECT_EQ(title.Chapters,
              (QStringList{QStringLiteral("00:00:00.000"), QStringLiteral("00:05:23.456"),
                           QStringLiteral("00:10:12.789")}));
    // Starts are cut to whole seconds before subtracting: 0, 323 and 612. The lengths are
    // 323-0=323, 612-323=289 and, against the 900-second title, 900-612=288; subtracting the exact
    // times would give 287 for the last. Below, with a 15-second title, the starts 10, garbage (0)
    // and 20 give max(0, 0-10)=0, 20-0=20 and max(0, 15-20)=0.
    EXPECT_EQ(title.ChapterDurations, (QList<int>{323, 289, 288}));

    // A start that is no time counts as 0; a length never goes below 0.
    EXPECT_EQ(ChapterLengths({QStringLiteral("00:00:10.000"), QStringLiteral("garbage"),
                              QStringLiteral("00:00:20.000")},
                             15),
              (QList<int>{0, 20, 0}));
}

// A stream line with too few parts is passed over: what comes before and after it is kept,
// and the line is named for the log.
TEST(DvdParserTest, AShortStreamLineIsPassedOverAndNamed) {
    QStringList lines = captured(QStringLiteral("identify-title1.txt"));
    // The real subtitle line of title 1 is the anchor. Both lines are inserted at its index, so
    // the final order is the dts line, the sid 1 line, then the real subtitle.
    const qsizetype subtitle = lines.indexOf(QStringLiteral("subtitle ( sid ): 0 language: en"));
    ASSERT_GE(subtitle, 0);
    // A subtitle line with no language part is also dropped, since only "0|EN" survives below.
    lines.insert(subtitle, QStringLiteral("subtitle ( sid ): 1"));
    lines.insert(subtitle, QStringLiteral("audio stream: 2 format: dts"));
    TTitle title;
    // The parse still fills the title. The returned error names the short audio line, while the
    // streams, chapters and length around it come out as they would without the insertion.
    const QString error = ParseDVDTitleInfo(lines, 1, title);
    EXPECT_TRUE(error.contains(QStringLiteral("audio stream: 2 format: dts")))
        << error.toStdString();
    EXPECT_EQ(audioOf(title).size(), 2);
    EXPECT_EQ(subtitlesOf(title), QStringList{QStringLiteral("0|EN")});
    EXPECT_EQ(title.Chapters.size(), 3);
    EXPECT_EQ(title.DurationStr, QStringLiteral("3.000"));
}

// The test disc's title 1 as a hostile disc would print it: the language bytes of a stream are
// printed raw, so they may hold ":" and look like the parts around them. Ids are read from the
// line's fixed end and are digits; a line whose id is anything else is unreadable.
TEST(DvdParserTest, LanguageBytesNeverBecomeTheId) {
    QStringList lines = captured(QStringLiteral("identify-title1.txt"));
    // Swaps one exact captured line for another, failing with the text it looked for if that line
    // is absent.
    const auto replace = [&](const QString& from, const QString& to) {
        const qsizetype at = lines.indexOf(from);
        ASSERT_GE(at, 0) << from.toStdString();
        lines[at] = to;
    };
    // The language parts now hold ":" and "1.", text that could pass for a separator or an id. The
    // ids must still come from the "aid: N." end of each line.
    replace(QStringLiteral("audio stream: 0 format: ac3 (mono) language: en aid: 128."),
            QStringLiteral("audio stream: 0 format: ac3 (mono) language: :  aid: 128."));
    replace(QStringLiteral("audio stream: 1 format: ac3 (mono) language: de aid: 129."),
            QStringLiteral("audio stream: 1 format: ac3 (mono) language: 1. aid: 129."));
    replace(QStringLiteral("subtitle ( sid ): 0 language: en"),
            QStringLiteral("subtitle ( sid ): 0 language: : "));
    // Four extra lines whose ids are "-x", "1 2", a ten-digit number and sid -1. None of them may
    // add a stream.
    lines << QStringLiteral("audio stream: 2 format: ac3 (mono) language: en aid: -x.")
          << QStringLiteral("audio stream: 3 format: ac3 (mono) language: en aid: 1 2.")
          << QStringLiteral("audio stream: 4 format: ac3 (mono) language: en aid: 1234567890.")
          << QStringLiteral("subtitle ( sid ): -1 language: en");
    TTitle title;
    const QString error = ParseDVDTitleInfo(lines, 1, title);
    // The language is trimmed and appended after the upper-cased format, so ":  " becomes ":" and
    // "1." is kept as written.
    EXPECT_EQ(audioOf(title), (QStringList{QStringLiteral("128|AC3 (MONO), :"),
                                           QStringLiteral("129|AC3 (MONO), 1.")}));
    EXPECT_EQ(subtitlesOf(title), QStringList{QStringLiteral("0|:")});
    // Only the first refused line's text is checked in the error.
    EXPECT_TRUE(error.contains(QStringLiteral("aid: -x."))) << error.toStdString();

    // IsSafeId accepts plain ASCII digits such as 128. It refuses empty text, letters, a minus
    // sign, inner or trailing whitespace, full-width digits and the ten-digit 1234567890.
    EXPECT_TRUE(TOutsideValue::IsSafeId(QStringLiteral("128")));
    for (const char* refused : {"", "aid", "-1", "1 2", "12\t", "１２", "1234567890"})
        EXPECT_FALSE(TOutsideValue::IsSafeId(QString::fromUtf8(refused))) << refused;
}

// A DurationStr and what DurationInt and DurationFormatedStr must make of it.
struct TDurationCase {
    const char* durationStr;
    int seconds;
    const char* formatted;
};

TEST(DvdParserTest, TitleLengthInSecondsAndAsText) {
    // Worked case: 5213.500 is 1×3600 + 26×60 + 53 seconds plus .500, so 01:26:53.500. DurationInt
    // drops the fraction, and hours grow past two digits (360000 gives 100:00:00.000). Empty,
    // non-numeric, negative, multi-dot and oversized strings all count as 0.
    const TDurationCase cases[] = {
        {"5213.500", 5213, "01:26:53.500"},
        {"3.000", 3, "00:00:03.000"},
        {"0", 0, "00:00:00.000"},
        {"59.999", 59, "00:00:59.999"},
        {"359999.999", 359999, "99:59:59.999"},
        {"360000.000", 360000, "100:00:00.000"},
        // Fewer decimals are still seconds, not thousandths.
        {"2.5", 2, "00:00:02.500"},
        {"7", 7, "00:00:07.000"},
        {"", 0, "00:00:00.000"},
        {"abc", 0, "00:00:00.000"},
        {"-5.000", 0, "00:00:00.000"},
        {"1.2.3", 0, "00:00:00.000"},
        {"99999999999.000", 0, "00:00:00.000"},
    };
    for (const TDurationCase& c : cases) {
        SCOPED_TRACE(c.durationStr);
        TTitle title;
        // The string is set directly, so the conversions are tested without any parse.
        title.DurationStr = QLatin1String(c.durationStr);
        EXPECT_EQ(title.DurationInt(), c.seconds);
        EXPECT_EQ(title.DurationFormatedStr(), QLatin1String(c.formatted));
    }
}

} // namespace
