/*
 * Cuts a child's console bytes into line and status segments. `append()` grows one pending buffer.
 * `next()` searches that buffer from its front for the first "\n" or "\r", removes the line
 * together with its break, and records whether the current terminal line already produced a status
 * segment. `flush()` hands out the unterminated rest once the child has ended.
 */
#include "platform/ConsoleLineCutter.h"

#include <algorithm>
#include <utility>

namespace brivantor {

namespace {

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

void TConsoleLineCutter::clear() {
    FPending.clear();
    FLineHasEvent = false;
}

void TConsoleLineCutter::append(const QByteArray& bytes) {
    FPending += bytes;
}

std::optional<TConsoleLineCutter::TSegment> TConsoleLineCutter::next() {
    for (;;) {
        const char* begin = FPending.constData();
        const char* end = begin + FPending.size();
        const char* stop = std::find_if(begin, end, isLineBreak);
        if (stop == end)
            return std::nullopt;
        const bool lineEnd = *stop == '\n';
        const qsizetype length = stop - begin;
        // Example: pending "ab\rcd\n" gives "ab" with startsNewLine true (FLineHasEvent then
        // becomes true), then "cd" with false, so "cd" rewrites that status line.
        TSegment segment{FPending.first(length), !FLineHasEvent};
        // The + 1 drops the break itself; every call searches again from the start of the buffer.
        FPending.remove(0, length + 1);
        if (lineEnd) {
            FLineHasEvent = false;
            // The "\n" of a "\r\n": the line was delivered with its "\r".
            if (segment.bytes.isEmpty() && !segment.startsNewLine)
                continue;
        } else {
            // A "\r" at the start of a line moves nothing.
            if (segment.bytes.isEmpty())
                continue;
            FLineHasEvent = true;
        }
        return segment;
    }
}

std::optional<TConsoleLineCutter::TSegment> TConsoleLineCutter::flush() {
    if (FPending.isEmpty())
        return std::nullopt;
    TSegment segment{std::exchange(FPending, QByteArray()), !FLineHasEvent};
    FLineHasEvent = false;
    return segment;
}

} // namespace brivantor
