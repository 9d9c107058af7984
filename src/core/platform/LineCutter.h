#pragma once

#include <QByteArray>
#include <optional>

namespace brivantor {

// One piece of console output: a line ended by "\n", or a status line the tool rewrites with a
// lone "\r". `startsNewLine` is false when it rewrites the previous status line.
struct TLineSegment {
    QByteArray bytes;
    bool startsNewLine = true;

    bool operator==(const TLineSegment&) const = default;
};

// Cuts a tool's output into segments however the pipe splits it into reads: the same bytes give
// the same segments whether they come at once or one by one. A "\r\n" ends a line once, and a
// "\r" with nothing before it (the cursor is already at the start of the line) gives nothing.
// Each segment leaves the buffer before `next()` returns it, so a caller that handles it and
// re-enters (appending and cutting more) keeps the order of the output. Delivered bytes are only
// skipped over and bytes known to hold no line break are not searched again, so a tool that
// prints megabytes without a break costs one pass over them, not one per read.
class TLineCutter {
public:
    void append(const QByteArray& bytes) { FPending += bytes; }
    // The next whole segment; nothing while the pending bytes end inside a line.
    std::optional<TLineSegment> next();
    // The partial line left when the tool has ended, if any; the cutter is then empty.
    std::optional<TLineSegment> flush();
    void clear();

private:
    // Drops the bytes before `FStart`, which were delivered.
    void dropDelivered();

    QByteArray FPending;
    // Where the bytes not yet delivered begin.
    qsizetype FStart = 0;
    // Up to here (from `FStart`) the pending bytes hold no line break: where the next scan starts.
    qsizetype FScanned = 0;
    // The current terminal line already gave a segment (a status segment ended by "\r").
    bool FLineHasSegment = false;
};

} // namespace brivantor
