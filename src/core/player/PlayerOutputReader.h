#pragma once

#include <QString>

namespace brivantor {

// Reads one run of MPlayer's standard output, text by text, into what the player shows: the
// position, whether MPlayer played at all, the last status text and the answers to queries.
//
// MPlayer prints a file's tags raw inside its clip-information block ("Clip info:" up to
// "ID_CLIP_INFO_N=", printed because the line asks for -identify), so a tag can hold any line:
// an answer, a status line, a font-cache notice. Nothing inside that block changes what the
// reader holds. Positions are whole seconds from 0 to 2^31 - 1; a larger, negative or
// non-numeric value is refused and the position kept.
class TPlayerOutputReader {
public:
    enum class TLine {
        Other,
        // MPlayer builds its font cache ("Scanning dir ...", "Scanning file ...").
        FontCache,
        // An answer to a "get_property" query: `AnswerName()`, `AnswerValue()`.
        Answer,
        // A status line whose position was read.
        Status,
        // A line of the clip-information block: a tag as MPlayer printed it, never obeyed.
        ClipInfo,
    };

    // A new run: position 0, not played, outside any clip-information block.
    void StartRun();
    TLine Read(const QString& rawText);

    int Progress() const { return FProgress; }
    // A status line with a position came in this run.
    bool Played() const { return FPlayed; }
    // The last text outside the clip-information block that was not an answer; "N/A" after an
    // empty one.
    const QString& LastOutput() const { return FLastOutput; }
    const QString& AnswerName() const { return FAnswerName; }
    const QString& AnswerValue() const { return FAnswerValue; }

private:
    bool FInClipInfo = false;
    int FProgress = 0;
    bool FPlayed = false;
    QString FLastOutput;
    QString FAnswerName;
    QString FAnswerValue;
};

} // namespace brivantor
