/*
 * Cuts pending console bytes into segments without moving the buffer on every call. FStart marks
 * the first undelivered byte and FScanned where the search for the next "\n" or "\r" resumes.
 * Delivered bytes are dropped only when `next()` runs out of breaks or `flush()` is called.
 * FLineHasSegment records, across calls, that a status segment already filled the current line.
 */
#include "LineCutter.h"

#include <algorithm>
#include <utility>

namespace brivantor {

namespace {

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

std::optional<TLineSegment> TLineCutter::next() {
    for (;;) {
        const char* data = FPending.constData();
        const char* end = data + FPending.size();
        const char* stop = std::find_if(data + FScanned, end, isLineBreak);
        FScanned = stop - data;
        if (stop == end) {
            dropDelivered();
            return std::nullopt;
        }
        const bool lineEnd = *stop == '\n';
        // Example: pending "ab\r\n" gives "ab" with startsNewLine true; the empty segment before
        // "\n" then has false and is skipped.
        TLineSegment segment{QByteArray(data + FStart, stop - data - FStart), !FLineHasSegment};
        FStart = FScanned = stop - data + 1;
        if (lineEnd) {
            FLineHasSegment = false;
            // The "\n" of a "\r\n": the line was delivered with its "\r".
            if (segment.bytes.isEmpty() && !segment.startsNewLine)
                continue;
        } else {
            // A "\r" at the start of a line moves nothing.
            if (segment.bytes.isEmpty())
                continue;
            FLineHasSegment = true;
        }
        return segment;
    }
}

std::optional<TLineSegment> TLineCutter::flush() {
    dropDelivered();
    if (FPending.isEmpty())
        return std::nullopt;
    TLineSegment segment{std::exchange(FPending, QByteArray()), !FLineHasSegment};
    FScanned = 0;
    FLineHasSegment = false;
    return segment;
}

void TLineCutter::clear() {
    FPending.clear();
    FStart = 0;
    FScanned = 0;
    FLineHasSegment = false;
}

void TLineCutter::dropDelivered() {
    FPending.remove(0, FStart);
    // FScanned stays relative to the buffer, so it moves back by the same count as the bytes
    // removed.
    FScanned -= FStart;
    FStart = 0;
}

} // namespace brivantor
