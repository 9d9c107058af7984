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
        const char* begin = FPending.constData();
        const char* end = begin + FPending.size();
        const char* stop = std::find_if(begin, end, isLineBreak);
        if (stop == end)
            return std::nullopt;
        const bool lineEnd = *stop == '\n';
        const qsizetype length = stop - begin;
        TLineSegment segment{FPending.first(length), !FLineHasSegment};
        FPending.remove(0, length + 1);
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
    if (FPending.isEmpty())
        return std::nullopt;
    TLineSegment segment{std::exchange(FPending, QByteArray()), !FLineHasSegment};
    FLineHasSegment = false;
    return segment;
}

void TLineCutter::clear() {
    FPending.clear();
    FLineHasSegment = false;
}

} // namespace brivantor
