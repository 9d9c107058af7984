#pragma once

#include <QByteArray>
#include <optional>

namespace brivantor {

// Cuts a child's console output, as it arrives from the pipe in reads of any size, into the
// segments `TConsoleProcess` turns into events: one per line ended by "\n" (a "\r\n" ends a line
// once) and one per status line that the tool rewrites with a lone "\r". A "\r" with nothing
// before it (the cursor is already at the start of the line) makes no segment. The segments do
// not depend on where the reads split the output.
//
// `next()` takes one segment out and updates the state before it returns, so the caller may
// append more output while it handles that segment and the order of segments is kept.
class TConsoleLineCutter {
public:
    struct TSegment {
        QByteArray bytes;   // without its line break
        bool startsNewLine; // false when it rewrites the previous status line

        bool operator==(const TSegment&) const = default;
    };

    // Forgets pending output and the state of the current line.
    void clear();
    void append(const QByteArray& bytes);
    // The next complete segment; nullopt when the pending output holds no further line break.
    std::optional<TSegment> next();
    // The partial line left when the child has ended; nullopt when nothing is pending.
    std::optional<TSegment> flush();

private:
    // Bytes read but not yet cut into segments.
    QByteArray FPending;
    // The current terminal line already produced a segment (a status segment ended by "\r").
    bool FLineHasEvent = false;
};

} // namespace brivantor
