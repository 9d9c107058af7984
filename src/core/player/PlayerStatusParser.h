#pragma once

#include <QString>
#include <optional>

namespace brivantor {

// Reads MPlayer's slave-mode standard output, one line (or one state of its rewritten status
// line) at a time. No state.
class TPlayerStatusParser {
public:
    // The line without the "ESC[J" (clear to end of line) MPlayer ends each status line with.
    static QString StripTerminalCodes(const QString& text);
    // MPlayer is scanning fonts for its font cache ("Scanning dir ...", "Scanning file ...").
    static bool IsFontCacheLine(const QString& text);
    // The whole seconds of a status line: the audio-and-video line ("A: 5.3 V: 5.3 A-V: ..."),
    // the audio-only line ("A: 12.7 (12.6) of ...") and the video-only line ("V: 3.1 78/78 ...",
    // printed also when no audio device could be opened). Nothing for any other line.
    static std::optional<int> GetPlayerPosition(const QString& text);
    // The answer to a "get_property" query ("ANS_volume=20.000000"): its name and value.
    static bool ParseAnswer(const QString& text, QString& name, QString& value);
    // The whole seconds of a "time_pos" answer; nothing for other answers and for values that are
    // negative, not a number or 2^31 seconds and above.
    static std::optional<int> AnswerPosition(const QString& text);

private:
    static std::optional<int> WholeSeconds(const QString& number);
};

} // namespace brivantor
