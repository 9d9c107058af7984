/*
 * Checks TLineCutter, which cuts console output at "\n", "\r" and "\r\n" into segments and flags
 * whether each one starts a new line or overwrites the one before it, as a progress line does
 * after a "\r". The cut helper follows the console process: it appends each read, takes next()
 * until it returns nothing, then calls flush() once for a last line with no ending. The tests
 * require the same segments however the reads split the stream, a partial line held back until its
 * ending or the flush, and a clear() that forgets pending input.
 */
#include "platform/LineCutter.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace brivantor;

namespace {

using TSegments = std::vector<std::pair<std::string, bool>>;

// Feeds the output in the given reads, cutting after each as the console process does, and
// flushes at the end.
TSegments cut(const std::vector<QByteArray>& reads) {
    TLineCutter cutter;
    TSegments segments;
    for (const QByteArray& read : reads) {
        cutter.append(read);
        // next() returns only complete segments, so it is drained after every read, not just once
        // at the end.
        while (const std::optional<TLineSegment> segment = cutter.next())
            segments.emplace_back(segment->bytes.toStdString(), segment->startsNewLine);
    }
    // The flush yields the unterminated tail, "tail" in Output, or nothing when the input ended on
    // a line ending.
    if (const std::optional<TLineSegment> rest = cutter.flush())
        segments.emplace_back(rest->bytes.toStdString(), rest->startsNewLine);
    return segments;
}

// Lines, progress rewritten in place, "\r\n" endings, a status line then ended by "\n", blank
// lines, stray "\r"s at the start of a line and a last line without an ending.
const QByteArray Output("alpha\n 10%\r 20%\rdone\r\nsplit\r\nafter\n\n\r\rwin\r\ntail");
// " 20%" follows " 10%\r", so it overwrites and has startsNewLine false, and "done" does the same;
// the "\r\n" after "done" ends it only once; "after\n\n" gives one empty segment; the "\r\r"
// before "win" yields no segment and "win" still starts a new line.
const TSegments Expected{{"alpha", true}, {" 10%", true},  {" 20%", false},
                         {"done", false}, {"split", true}, {"after", true},
                         {"", true},      {"win", true},   {"tail", true}};

TEST(LineCutterTest, SameSegmentsHoweverThePipeSplitsTheOutput) {
    EXPECT_EQ(cut({Output}), Expected);
    std::vector<QByteArray> bytes;
    for (const char byte : Output)
        bytes.emplace_back(1, byte);
    EXPECT_EQ(cut(bytes), Expected) << "one byte a read";
    // Every pair of cut points into three reads, so each "\r\n" is also torn across reads; the
    // ASSERT stops at the first failing split and SCOPED_TRACE names it.
    for (qsizetype at = 1; at < Output.size(); ++at) {
        for (qsizetype second = at + 1; second < Output.size(); ++second) {
            SCOPED_TRACE(std::to_string(at) + "," + std::to_string(second));
            ASSERT_EQ(cut({Output.first(at), Output.mid(at, second - at), Output.mid(second)}),
                      Expected);
        }
    }
}

TEST(LineCutterTest, PartialLineWaitsForItsEndOrTheFlush) {
    TLineCutter cutter;
    cutter.append(" 2");
    EXPECT_FALSE(cutter.next());
    // " 20%" comes out as soon as its "\r" arrives, without waiting to see whether a "\n" follows.
    cutter.append("0%\r");
    const std::optional<TLineSegment> status = cutter.next();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->bytes, " 20%");
    EXPECT_TRUE(status->startsNewLine);
    cutter.append("\r\n");
    // The "\n" of this "\r\n" arrives in a later read, yet the cutter still swallows it instead of
    // giving a blank line.
    EXPECT_FALSE(cutter.next()) << "the \"\\r\\n\" after a status line ends it once";
    EXPECT_FALSE(cutter.flush());

    cutter.append("left\rover");
    // "left" is ended by its "\r"; "over" has no ending, so only flush() gives it, flagged as
    // overwriting "left".
    ASSERT_TRUE(cutter.next());
    const std::optional<TLineSegment> rest = cutter.flush();
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->bytes, "over");
    EXPECT_FALSE(rest->startsNewLine);
    EXPECT_FALSE(cutter.flush());

    cutter.append("stale\r");
    // clear() drops "stale" and the pending "\r", so the "\n" that follows gives a blank line
    // instead of being taken as the rest of a "\r\n".
    cutter.clear();
    cutter.append("\nfresh\n");
    const std::optional<TLineSegment> blank = cutter.next();
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->bytes, "");
    EXPECT_TRUE(blank->startsNewLine) << "a cleared cutter starts on a new line";
}

} // namespace
