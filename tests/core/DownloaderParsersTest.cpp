// The reading of the download tool's format tables, file names, subtitle lists, playlist ids and
// progress lines, on output captured from yt-dlp 2023.03 (the youtube-dl stand-in) against pages
// served from 127.0.0.1.
#include "downloader/DownloaderParsers.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// The lines as the console process delivers them: one per "\n", one per "\r" status rewrite.
QStringList captured(const char* name) {
    QFile file(QStringLiteral(BRIVANTOR_TEST_DATA_DIR "/ytdl/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    QStringList lines =
        QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct TFormatCase {
    const char* file;
    QStringList formats;
    QStringList codes;
    QStringList extensions;
};

TEST(DownloaderParsersTest, FormatTablesOfRealPages) {
    const QList<TFormatCase> cases = {
        {"formats-one-page.txt", {"MP4, UNKNOWN"}, {"0"}, {".MP4"}},
        {"formats-clip-direct.txt", {"MP4, UNKNOWN"}, {"mp4"}, {".MP4"}},
        // A page with two videos: the table of the first, without the "[download] Finished
        // downloading playlist" line that follows it.
        {"formats-two-page.txt", {"MP4, UNKNOWN"}, {"0"}, {".MP4"}},
        {"formats-dash-mp4.txt",
         {"M4A, AUDIO, ONLY, DASH, AUDIO,, 69K,, M4A_DASH, CONTAINER,, MP4A.40.2@, 69K, "
          "(44100HZ)",
          "MP4, 320X240, DASH, VIDEO,, 159K,, MP4_DASH, CONTAINER,, AVC1.F4000D@, 159K,, VIDEO, "
          "ONLY"},
         {"1", "0"},
         {".M4A", ".MP4"}},
        {"formats-dash-webm.txt",
         {"WEBM, AUDIO, ONLY, DASH, AUDIO,, 64K,, WEBM_DASH, CONTAINER,, OPUS, @, 64K, (48000HZ)",
          "WEBM, 320X240, DASH, VIDEO,, 200K,, WEBM_DASH, CONTAINER,, VP09.01.20.08@, 200K,, "
          "VIDEO, ONLY"},
         {"1", "0"},
         {".WEBM", ".WEBM"}},
        // The wider code column of an HLS master with a separate audio group.
        {"formats-hls.txt",
         {"MP4, AUDIO, ONLY, [EN], AUDIO_1", "MP4, 320X240, 75K,, AVC1.F4000D@, 75K,, VIDEO, ONLY"},
         {"group_aud-audio_1", "75"},
         {".MP4", ".MP4"}},
    };
    for (const TFormatCase& testCase : cases) {
        const TFormatTable table = ParseFormatTable(captured(testCase.file));
        EXPECT_TRUE(table.HeaderFound) << testCase.file;
        EXPECT_EQ(table.FormatList, testCase.formats) << testCase.file;
        EXPECT_EQ(table.FormatInts, testCase.codes) << testCase.file;
        EXPECT_EQ(table.OutExt, testCase.extensions) << testCase.file;
    }
}

// A site's link redirects to a page whose id holds a line break and tabs; yt-dlp prints the id
// raw in the line after the table, and its second half reads like a row whose code carries
// "--exec". The table ends at the first line that is not a row.
TEST(DownloaderParsersTest, TableEndsAtTheFirstLineThatIsNotARow) {
    const TFormatTable hostile = ParseFormatTable(captured("formats-hostile-redirect.txt"));
    EXPECT_EQ(hostile.FormatList, QStringList({"MP4, UNKNOWN"}));
    EXPECT_EQ(hostile.FormatInts, QStringList({"0"}));

    const TFormatTable table =
        ParseFormatTable({"format code  extension  resolution note", "1  m4a  audio only",
                          "[info] x: Downloading 1 format(s): 1", "2  mp4  640x360"});
    EXPECT_EQ(table.FormatInts, QStringList({"1"}));
    // yt-dlp's own layout rules the header off with dashes.
    EXPECT_EQ(ParseFormatTable({"format code  extension  resolution note", "-------------",
                                "1  m4a  audio only"})
                  .FormatInts,
              QStringList({"1"}));
    for (const QString& row : {"b\t--exec\tx  mp4", "-f  mp4  x", "a\x01b  mp4"})
        EXPECT_FALSE(IsFormatRow(row)) << row.toStdString();
}

TEST(DownloaderParsersTest, PageWithoutVideoHasNoTable) {
    const TFormatTable table = ParseFormatTable(captured("formats-none-page.txt"));
    EXPECT_FALSE(table.HeaderFound);
    EXPECT_TRUE(table.FormatList.isEmpty());
}

TEST(DownloaderParsersTest, FormatRowsAsTheSiteWritesThem) {
    const QStringList lines = {
        "[youtube] abc: Downloading webpage",
        "[youtube] abc: Downloading video info webpage",
        "   format code  extension  resolution note",
        "140  m4a  audio only DASH audio  129k , m4a_dash container, 3.02MiB",
        "249  webm  audio only DASH audio  52k , opus , 1.23MiB",
        "single",
        "- - -",
        ""};
    const TFormatTable table = ParseFormatTable(lines);
    EXPECT_EQ(table.FormatList,
              QStringList({"M4A, AUDIO, ONLY, DASH, AUDIO, 129K, M4A_DASH, CONTAINER,, 3.02MIB",
                           "WEBM, AUDIO, ONLY, DASH, AUDIO, 52K, OPUS, 1.23MIB"}));
    EXPECT_EQ(table.FormatInts, QStringList({"140", "249"}));
    EXPECT_EQ(GetExtension(QStringLiteral("MP4, 1280X720")), QStringLiteral("MP4"));
}

TEST(DownloaderParsersTest, FileNamesOfRealPages) {
    const QList<std::pair<const char*, QString>> cases = {
        {"filename-one-page.txt", "NA - Clip One (1)"},
        {"filename-clip-direct.txt", "NA - clip"},
        {"filename-dash-webm.txt", "NA - manifest"},
        {"filename-two-page.txt", "NA - Two Clips (1)"},
        // A warning and an error are never the name.
        {"filename-none-page.txt", ""},
    };
    for (const auto& [file, name] : cases)
        EXPECT_EQ(ParseFileName(captured(file)), name) << file;
    EXPECT_EQ(ParseFileName({"Someone - Clip.2016.webm"}), QStringLiteral("Someone - Clip.2016"));
    EXPECT_EQ(ParseFileName({"a notice", "Someone - Clip.mp4", ""}),
              QStringLiteral("Someone - Clip"));
    EXPECT_EQ(ParseFileName({}), QString());
}

TEST(DownloaderParsersTest, SubtitleChoices) {
    EXPECT_EQ(ParseSubtitles(captured("subtitles-subs-page.txt")),
              QStringList({kNoSubtitles, "EN", "FR"}));
    EXPECT_EQ(ParseSubtitles(captured("subtitles-one-page.txt")), QStringList({kNoSubtitles}));
    EXPECT_EQ(ParseSubtitles(captured("subtitles-none-page.txt")), QStringList({kNoSubtitles}));
    EXPECT_EQ(ParseSubtitles({"[youtube] abc: Available subtitles for video: en, fr,de"}),
              QStringList({kNoSubtitles, "EN", "FR", "DE"}));
    // Automatic captions have a table of their own and are not offered.
    EXPECT_EQ(ParseSubtitles({"[info] Available automatic captions for x:", "Language Formats",
                              "de       vtt", "[info] Available subtitles for x:",
                              "Language Name    Formats", "pt       Portuguese vtt"}),
              QStringList({kNoSubtitles, "PT"}));
}

TEST(DownloaderParsersTest, PlaylistIds) {
    EXPECT_EQ(ParsePlaylistIds(captured("ids-two-page.txt")), QStringList({"two-1", "two-2"}));
    EXPECT_EQ(ParsePlaylistIds(captured("ids-dash-mp4.txt")), QStringList({"manifest"}));
    EXPECT_TRUE(ParsePlaylistIds(captured("ids-none-page.txt")).isEmpty());
    EXPECT_EQ(ParsePlaylistIds({"abc", " ab ", "abcd"}), QStringList({"abcd"}));
}

TEST(DownloaderParsersTest, PlaylistEntriesWithTheirLinks) {
    const QList<TPlaylistEntry> two = ParsePlaylistEntries(captured("entries-two-page.txt"));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two.at(0).Id, QStringLiteral("two-1"));
    EXPECT_EQ(two.at(0).PageLink, QStringLiteral("http://127.0.0.1:8765/two.html"));
    EXPECT_EQ(two.at(0).MediaLink, QStringLiteral("http://127.0.0.1:8765/clip.mp4"));
    EXPECT_EQ(two.at(1).Id, QStringLiteral("two-2"));
    EXPECT_EQ(two.at(1).MediaLink, QStringLiteral("http://127.0.0.1:8765/clip2.webm"));
    // The id with a line break is one id: the tool writes it escaped.
    const QList<TPlaylistEntry> hostile =
        ParsePlaylistEntries(captured("entries-hostile-redirect.txt"));
    ASSERT_EQ(hostile.size(), 1);
    EXPECT_EQ(hostile.at(0).Id, QStringLiteral("a\nb\t--exec\ttouch${IFS}executed\tx-1"));
    EXPECT_TRUE(ParsePlaylistEntries(captured("entries-none-page.txt")).isEmpty());
    EXPECT_TRUE(ParsePlaylistEntries({"{", "{\"url\": \"http://x/\"}", "[1]"}).isEmpty());
}

TEST(DownloaderParsersTest, ProgressOfARealDownload) {
    QList<int> percentages;
    for (const QString& line : captured("download-progress.txt")) {
        if (line.startsWith(QLatin1String("[download]")) && line.contains(QLatin1Char('%')))
            percentages << DownloadPercent(line);
    }
    EXPECT_EQ(percentages, QList<int>({1, 4, 11, 24, 50, 100, 100}));
    EXPECT_EQ(DownloadPercent(QStringLiteral("[download]  45.3% of 10.00MiB")), 45);
    EXPECT_EQ(DownloadPercent(QStringLiteral("[download] Destination: 50% off.mp4")), 0);
    EXPECT_EQ(DownloadPercent(QStringLiteral("[generic] one: Downloading webpage")), 0);
}

} // namespace
