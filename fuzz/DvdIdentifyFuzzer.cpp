// DVD identify output: the title count and one title's description. Parsing never invents a
// stream (at most one per line that begins with its marker, exactly one when no line was
// refused), gives one length per chapter and no negative length or count, writes every length as
// "HH:MM:SS.mmm", and does not depend on the blanks around a line.
//
// Input: the number of the described title as one byte, then MPlayer's output.
#include "FuzzSupport.h"
#include "dvd/DVDIdentifyParser.h"
#include "dvd/DVDTitle.h"

#include <QRegularExpression>
#include <algorithm>

using namespace brivantor;
using brivantor::fuzz::describe;
using brivantor::fuzz::require;

namespace {

// Counts lines whose trimmed text begins with the marker, so a padded line counts the same as an
// unpadded one.
qsizetype linesStartingWith(const QStringList& lines, const QString& marker) {
    return std::count_if(lines.cbegin(), lines.cend(),
                         [&](const QString& line) { return line.trimmed().startsWith(marker); });
}

// Renders a title for failure messages, each stream as "ID|Name".
QString describe(const TTitle& title) {
    QStringList audio;
    for (const TAudioStream& stream : title.AudioStreams)
        audio << stream.ID + QLatin1Char('|') + stream.Name;
    QStringList subtitles;
    for (const TSubtitleStream& stream : title.SubtitleStreams)
        subtitles << stream.ID + QLatin1Char('|') + stream.Name;
    QStringList lengths;
    for (const int length : title.ChapterDurations)
        lengths << QString::number(length);
    return QStringLiteral("length %1\naudio: %2\nsubtitles: %3\nchapters: %4\nlengths: %5")
        .arg(title.DurationStr, describe(audio), describe(subtitles), describe(title.Chapters),
             describe(lengths));
}

// Compares only what the checks care about: the length text, the chapters, the chapter lengths,
// and the streams by ID and Name; the four-iterator std::equal also fails when two stream lists
// differ in size.
bool sameTitle(const TTitle& a, const TTitle& b) {
    const auto sameAudio = [](const TAudioStream& x, const TAudioStream& y) {
        return x.ID == y.ID && x.Name == y.Name;
    };
    const auto sameSubtitle = [](const TSubtitleStream& x, const TSubtitleStream& y) {
        return x.ID == y.ID && x.Name == y.Name;
    };
    return a.DurationStr == b.DurationStr && a.Chapters == b.Chapters &&
           a.ChapterDurations == b.ChapterDurations &&
           std::equal(a.AudioStreams.cbegin(), a.AudioStreams.cend(), b.AudioStreams.cbegin(),
                      b.AudioStreams.cend(), sameAudio) &&
           std::equal(a.SubtitleStreams.cbegin(), a.SubtitleStreams.cend(),
                      b.SubtitleStreams.cbegin(), b.SubtitleStreams.cend(), sameSubtitle);
}

void checkStreams(const QStringList& lines, const TTitle& title, const QString& error) {
    const qsizetype audioLines = linesStartingWith(lines, QStringLiteral("audio stream"));
    const qsizetype subtitleLines = linesStartingWith(lines, QStringLiteral("subtitle ( sid ):"));
    require(title.AudioStreams.size() <= audioLines &&
                title.SubtitleStreams.size() <= subtitleLines,
            "no more streams than lines that begin with their markers",
            [&] { return describe(title); });
    // Equality is required only when the parser returned no error; with an error, a refused line
    // may leave its stream out of the title.
    require(!error.isEmpty() || (title.AudioStreams.size() == audioLines &&
                                 title.SubtitleStreams.size() == subtitleLines),
            "every stream line is read unless one is named as unreadable",
            [&] { return describe(title); });
}

void checkLengths(const TTitle& title) {
    // Static, so the pattern is compiled once for all inputs; hours take two or more digits,
    // minutes and seconds 00 to 59, then exactly three millisecond digits, so "01:05:09.250" and
    // "123:00:00.000" match while "1:05:09.250" and "00:60:00.000" do not.
    static const QRegularExpression formatted(
        QStringLiteral("^\\d{2,}:[0-5]\\d:[0-5]\\d\\.\\d{3}$"));
    require(title.DurationInt() >= 0, "a title length is never negative",
            [&] { return describe(title); });
    require(formatted.match(title.DurationFormatedStr()).hasMatch(),
            "a title length reads HH:MM:SS.mmm",
            [&] { return title.DurationFormatedStr() + QLatin1Char('\n') + describe(title); });
    require(title.ChapterDurations.size() == title.Chapters.size(), "one length per chapter",
            [&] { return describe(title); });
    require(std::all_of(title.ChapterDurations.cbegin(), title.ChapterDurations.cend(),
                        [](int length) { return length >= 0; }),
            "a chapter length is never negative", [&] { return describe(title); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without the first byte there is no title number to read.
    if (size == 0)
        return 0;
    // The first byte picks the described title, from 0 to 255.
    const int titleIndex = data[0];
    const QStringList lines = fuzz::consoleLines(fuzz::bytesOf(data + 1, size - 1));
    require(ParseDVDTitleCount(lines) >= 0, "a title count is never negative");

    TTitle title;
    // The returned text is empty when every line was read; checkStreams uses it to choose between
    // the upper bound and exact counts.
    const QString error = ParseDVDTitleInfo(lines, titleIndex, title);
    checkStreams(lines, title, error);
    checkLengths(title);

    // A blank and a tab go before each line and two blanks after it.
    QStringList padded;
    for (const QString& line : lines)
        padded << QStringLiteral(" \t") + line + QStringLiteral("  ");
    TTitle paddedTitle;
    // The padded run's error is not checked; only the two parsed titles must match.
    ParseDVDTitleInfo(padded, titleIndex, paddedTitle);
    require(sameTitle(title, paddedTitle), "blanks around a line change nothing", [&] {
        return describe(title) + QStringLiteral("\n--- padded:\n") + describe(paddedTitle);
    });
    return 0;
}
