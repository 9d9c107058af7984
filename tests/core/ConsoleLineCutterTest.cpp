// The console line cutter on byte chunks: the same events whatever the reads are.
#include "platform/ConsoleLineCutter.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace brivantor;

namespace {

using TEvents = std::vector<std::pair<std::string, bool>>;

// Feeds `output` in reads that end at the given positions, then flushes as a child's end does.
TEvents cut(const QByteArray& output, const std::vector<qsizetype>& readEnds) {
    TConsoleLineCutter cutter;
    TEvents events;
    qsizetype from = 0;
    auto take = [&](std::optional<TConsoleLineCutter::TSegment> segment) {
        for (; segment; segment = cutter.next())
            events.emplace_back(segment->bytes.toStdString(), segment->startsNewLine);
    };
    for (const qsizetype to : readEnds) {
        cutter.append(output.mid(from, to - from));
        take(cutter.next());
        from = to;
    }
    cutter.append(output.mid(from));
    take(cutter.next());
    take(cutter.flush());
    return events;
}

const QByteArray kOutput("alpha\n 10%\r 20%\rdone\r\nsplit\r\nafter\n\n\r\rwin\r\ntail");
const TEvents kEvents{{"alpha", true}, {" 10%", true},  {" 20%", false},
                      {"done", false}, {"split", true}, {"after", true},
                      {"", true},      {"win", true},   {"tail", true}};

} // namespace

TEST(ConsoleLineCutterTest, EventsDoNotDependOnWhereReadsEnd) {
    EXPECT_EQ(cut(kOutput, {}), kEvents);
    std::vector<qsizetype> everyByte;
    for (qsizetype i = 1; i < kOutput.size(); ++i)
        everyByte.push_back(i);
    EXPECT_EQ(cut(kOutput, everyByte), kEvents);
    // Every single split, which puts each "\r\n" and each status line across two reads once.
    for (qsizetype at = 1; at < kOutput.size(); ++at)
        EXPECT_EQ(cut(kOutput, {at}), kEvents) << "split at " << at;
}

TEST(ConsoleLineCutterTest, ClearForgetsPendingOutputAndTheStatusLine) {
    TConsoleLineCutter cutter;
    cutter.append("status\rpartial");
    ASSERT_TRUE(cutter.next().has_value());
    cutter.clear();
    cutter.append("next\n");
    const std::optional<TConsoleLineCutter::TSegment> segment = cutter.next();
    ASSERT_TRUE(segment.has_value());
    EXPECT_EQ(*segment, (TConsoleLineCutter::TSegment{"next", true}));
    EXPECT_FALSE(cutter.flush().has_value());
}
