#pragma once

#include <QByteArray>
#include <optional>

namespace brivantor {

// One piece of console output: a line ended by "\n", or a status line the tool rewrites with a
// lone "\r". `startsNewLine` is false when it rewrites the previous status line.
struct TLineSegment {
    QByteArray bytes;
    bool startsNewLine = true;
};

// Cuts a tool's output into segments however the pipe splits it into reads: the same bytes give
// the same segments whether they come at once or one by one. A "\r\n" ends a line once, and a
// "\r" with nothing before it (the cursor is already at the start of the line) gives nothing.
// Each segment leaves the buffer before `next()` returns it, so a caller that handles it and
// re-enters (appending and cutting more) keeps the order of the output.
class TLineCutter {
public:
    void append(const QByteArray& bytes) { FPending += bytes; }
    // The next whole segment; nothing while the pending bytes end inside a line.
    std::optional<TLineSegment> next();
    // The partial line left when the tool has ended, if any; the cutter is then empty.
    std::optional<TLineSegment> flush();
    void clear();

private:
    QByteArray FPending;
    // The current terminal line already gave a segment (a status segment ended by "\r").
    bool FLineHasSegment = false;
};

} // namespace brivantor
