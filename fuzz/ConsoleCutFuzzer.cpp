// Console cutting: the events do not depend on how the pipe splits the output into reads, every
// byte that is not a line break reaches exactly one event, and no event holds a line break.
#include "FuzzSupport.h"
#include "platform/LineCutter.h"

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

using namespace brivantor;
using brivantor::fuzz::require;
using TSegments = std::vector<TLineSegment>;

namespace {

void take(TLineCutter& cutter, TSegments& segments) {
    while (std::optional<TLineSegment> segment = cutter.next())
        segments.push_back(*segment);
}

// Feeds the output in reads that end at `cuts`, taking segments after each read as the console
// process does, then flushes the partial line left at the end.
TSegments cut(const QByteArray& output, std::vector<qsizetype> cuts) {
    cuts.push_back(output.size());
    std::sort(cuts.begin(), cuts.end());
    TLineCutter cutter;
    TSegments segments;
    qsizetype from = 0;
    for (const qsizetype to : cuts) {
        cutter.append(QByteArray::fromRawData(output.constData() + from, to - from));
        take(cutter, segments);
        from = to;
    }
    if (std::optional<TLineSegment> rest = cutter.flush())
        segments.push_back(*rest);
    return segments;
}

QString describe(const TSegments& segments) {
    QString text;
    for (const TLineSegment& segment : segments)
        text += (segment.startsNewLine ? QStringLiteral("\n+ ") : QStringLiteral("\n~ ")) +
                QString::fromLatin1(segment.bytes.toPercentEncoding());
    return text;
}

void checkSegments(const QByteArray& output, const TSegments& segments) {
    QByteArray joined;
    for (const TLineSegment& segment : segments) {
        require(!segment.bytes.contains('\n') && !segment.bytes.contains('\r'),
                "no event holds a line break", [&] { return describe(segments); });
        joined += segment.bytes;
    }
    QByteArray text = output;
    text.replace('\r', QByteArray()).replace('\n', QByteArray());
    require(joined == text, "every byte but the line breaks reaches one event, in order",
            [&] { return describe(segments); });
    require(segments.empty() || segments.front().startsNewLine, "the first event starts a new line",
            [&] { return describe(segments); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const auto cutCount = provider.ConsumeIntegralInRange<int>(0, 16);
    std::vector<std::uint16_t> positions;
    for (int i = 0; i < cutCount; ++i)
        positions.push_back(provider.ConsumeIntegral<std::uint16_t>());
    const std::vector<std::uint8_t> rest = provider.ConsumeRemainingBytes<std::uint8_t>();
    const QByteArray output = fuzz::bytesOf(rest.data(), rest.size());

    const TSegments whole = cut(output, {});
    checkSegments(output, whole);

    std::vector<qsizetype> chosen;
    for (const std::uint16_t position : positions)
        chosen.push_back(position % (output.size() + 1));
    require(cut(output, chosen) == whole, "events do not depend on where the reads end",
            [&] { return describe(whole); });

    std::vector<qsizetype> everyByte(static_cast<std::size_t>(output.size()));
    for (qsizetype i = 0; i < output.size(); ++i)
        everyByte[static_cast<std::size_t>(i)] = i;
    require(cut(output, everyByte) == whole, "events are the same when every byte comes alone",
            [&] { return describe(whole); });
    return 0;
}
