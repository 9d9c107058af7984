/*
 * Sorts each output line of one MPlayer run and keeps what the player reads back: the position,
 * whether playback started, the last status text and the last answer. Read strips the clear-to-end
 * code and checks in order: inside the clip-information block, its start, font-cache notices,
 * answers, then status lines. The block comes first so a tag is never taken for anything else.
 * Call StartRun before each run.
 */
#include "player/PlayerOutputReader.h"

#include "player/PlayerStatusParser.h"

namespace brivantor {

namespace {

using Parser = TPlayerStatusParser;

const QString kClipInfoStart = QStringLiteral("Clip info:");
// -identify closes the block with the number of tags; every tag line comes before it.
const QString kClipInfoEnd = QStringLiteral("ID_CLIP_INFO_N=");

} // namespace

void TPlayerOutputReader::StartRun() {
    FInClipInfo = false;
    FProgress = 0;
    FPlayed = false;
}

TPlayerOutputReader::TLine TPlayerOutputReader::Read(const QString& rawText) {
    const QString text = Parser::StripTerminalCodes(rawText);
    if (FInClipInfo) {
        if (text.startsWith(kClipInfoEnd))
            FInClipInfo = false;
        return TLine::ClipInfo;
    }
    if (text == kClipInfoStart) {
        FInClipInfo = true;
        return TLine::ClipInfo;
    }
    if (Parser::IsFontCacheLine(text))
        return TLine::FontCache;
    QString name;
    QString value;
    if (Parser::ParseAnswer(text, name, value)) {
        FAnswerName = name;
        FAnswerValue = value;
        if (const std::optional<int> position = Parser::AnswerPosition(text))
            FProgress = *position;
        return TLine::Answer;
    }
    FLastOutput = text.isEmpty() ? QStringLiteral("N/A") : text;
    const std::optional<int> position = Parser::GetPlayerPosition(text);
    if (!position)
        return TLine::Other;
    FPlayed = true;
    FProgress = *position;
    return TLine::Status;
}

} // namespace brivantor
