// MPlayer's standard output as the player reads it. Any output leaves a position from 0 to
// 2^31 - 1 (the sanitizers catch an overflowing conversion on the way); and whatever a file's
// tags hold, the lines MPlayer prints for them inside its clip-information block change nothing:
// no answer, no position, no "played", no font-cache state. The block ends where MPlayer ends it,
// so its own status line right after counts again.
//
// Input: output as MPlayer printed it, then a 0 byte, then the tag values, separated by 1 bytes;
// the harness prints the block around the values as MPlayer 1.5 does with -identify. A tag value
// that itself holds the block's closing line ("ID_CLIP_INFO_N=") is outside the property: MPlayer
// prints tags raw, so such a line cannot be told from its own.
#include "FuzzSupport.h"
#include "platform/LineCutter.h"
#include "player/PlayerOutputReader.h"
#include "player/PlayerStatusParser.h"

#include <QStringDecoder>
#include <climits>

using namespace brivantor;
using brivantor::fuzz::require;

namespace {

using TLine = TPlayerOutputReader::TLine;

const QString kClipInfoEnd = QStringLiteral("ID_CLIP_INFO_N=");

// As the console process decodes a line: UTF-8, or Latin-1 when it is not valid UTF-8.
QString decode(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}

// The texts the player receives for `output`, cut as the console process cuts it.
QStringList segments(const QByteArray& output) {
    TLineCutter cutter;
    cutter.append(output);
    QStringList texts;
    while (const std::optional<TLineSegment> segment = cutter.next())
        texts << decode(segment->bytes);
    if (const std::optional<TLineSegment> rest = cutter.flush())
        texts << decode(rest->bytes);
    return texts;
}

void checkPositionParsers(const QString& text) {
    if (const std::optional<int> position = TPlayerStatusParser::GetPlayerPosition(text))
        require(*position >= 0, "a status position is never negative", text);
    if (const std::optional<int> position = TPlayerStatusParser::AnswerPosition(text))
        require(*position >= 0, "an answer position is never negative", text);
}

QByteArray clipInfoBlock(const QList<QByteArray>& values) {
    QByteArray block("Clip info:\n");
    for (qsizetype n = 0; n < values.size(); ++n) {
        const QByteArray index = QByteArray::number(n);
        block += " title: " + values.at(n) + '\n';
        block += "ID_CLIP_INFO_NAME" + index + "=title\n";
        block += "ID_CLIP_INFO_VALUE" + index + '=' + values.at(n) + '\n';
    }
    return block + "ID_CLIP_INFO_N=" + QByteArray::number(values.size()) + '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype split = input.indexOf('\0');
    const QByteArray output = split < 0 ? input : input.left(split);
    TPlayerOutputReader reader;
    reader.StartRun();
    for (const QString& text : segments(output)) {
        checkPositionParsers(text);
        reader.Read(text);
        require(reader.Progress() >= 0, "the position is never negative", text);
    }
    if (split < 0)
        return 0;

    const QStringList block = segments(clipInfoBlock(input.mid(split + 1).split('\1')));
    for (qsizetype k = 0; k + 1 < block.size(); ++k) {
        if (TPlayerStatusParser::StripTerminalCodes(block.at(k)).startsWith(kClipInfoEnd))
            return 0;
    }
    // The output may have stopped inside a block of its own; MPlayer closes it before the next.
    reader.Read(kClipInfoEnd + QLatin1Char('0'));
    const int progress = reader.Progress();
    const bool played = reader.Played();
    const QString lastOutput = reader.LastOutput();
    for (const QString& text : block) {
        require(reader.Read(text) == TLine::ClipInfo, "a tag's line is part of the block",
                [&] { return text + QStringLiteral("\n--- block:\n") + fuzz::describe(block); });
        require(reader.Progress() == progress && reader.Played() == played &&
                    reader.LastOutput() == lastOutput,
                "a tag's line changes nothing", text);
    }
    require(reader.Read(QStringLiteral("A:   1.0 V:   1.0 A-V:  0.006 ct: -0.000 \x1b[J")) ==
                    TLine::Status &&
                reader.Progress() == 1 && reader.Played(),
            "MPlayer's status line after the block counts", [&] { return fuzz::describe(block); });
    return 0;
}
