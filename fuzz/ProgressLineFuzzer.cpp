// Progress lines of FFmpeg, MEncoder and MP4Box, and the time helpers under them. Any line gives
// a plain non-negative number (and never overflows); a status line in the tool's own form gives
// back the time or percentage it was made from, whatever the fields around it hold.
//
// Input: a line as the runner samples it; the numbers come from its last bytes.
#include "FuzzSupport.h"
#include "app/TimeHelpers.h"
#include "mp4mux/ProgressLine.h"
#include "run/ProgressParsers.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace brivantor;
using brivantor::fuzz::require;

namespace {

constexpr int MaxTwoDigitHours = 99 * 3600 + 59 * 60 + 59;

void checkAnyLine(const QString& line, int duration) {
    const QString ffmpeg = GetFFmpegPosition(line, duration);
    require(ffmpeg.isEmpty() == (line.isEmpty() || duration <= 0),
            "an FFmpeg reading is empty only for an empty line or no duration", line);
    require(ffmpeg.isEmpty() || IsStringNumeric(ffmpeg), "an FFmpeg reading is a plain number",
            [&] { return line + QStringLiteral(" -> ") + ffmpeg; });
    const QString mencoder = GetMencoderPosition(line);
    require(IsStringNumeric(mencoder), "a MEncoder reading is a plain number",
            [&] { return line + QStringLiteral(" -> ") + mencoder; });
    const QString mp4 = GetMp4Progress(line);
    require(IsStringNumeric(mp4), "an MP4Box reading is a plain number",
            [&] { return line + QStringLiteral(" -> ") + mp4; });
    require(TimeToInt(line.left(8)) >= 0, "a time reads as no negative number of seconds", line);
}

// FFmpeg's status line: "frame=  50 fps=0.0 q=-0.0 size=  1kB time=00:00:02.00 bitrate= ...".
void checkFFmpegLine(const QString& around, int seconds, int duration) {
    const QString field = QStringLiteral("time=");
    const QString next = QStringLiteral("bitrate=");
    const qsizetype middle = around.size() / 2;
    const QString before = around.left(middle);
    const QString after = around.mid(middle);
    if (before.contains(field) || before.contains(next) || duration <= 0)
        return;
    const QString line = before + field + IntegerToTime(seconds) + QStringLiteral(".47 ") + next +
                         QStringLiteral("  12.3kbits/s") + after;
    const QString expected = QString::number(static_cast<qint64>(seconds) * 100 / duration);
    require(GetFFmpegPosition(line, duration) == expected,
            "an FFmpeg status line gives its time against the duration", [&] {
                return line + QStringLiteral(" -> ") + GetFFmpegPosition(line, duration) +
                       QStringLiteral(", expected ") + expected;
            });
}

// MEncoder's status line: "Pos:   1.2s     30f (10%)  0.00fps Trem:   0min   0mb ...".
void checkMencoderLine(const QString& after, int percent) {
    const QString line =
        QStringLiteral("Pos:  12.4s    310f (%1%) ").arg(percent, 2, 10, QLatin1Char(' ')) + after;
    require(GetMencoderPosition(line) == QString::number(percent),
            "a MEncoder status line gives its percentage",
            [&] { return line + QStringLiteral(" -> ") + GetMencoderPosition(line); });
}

// Our muxer's status line is read by the MP4Box parser.
void checkMuxerLine(int percent) {
    const QString line = QString::fromStdString(TProgressLine::Text("ISO File Writing", percent));
    require(GetMp4Progress(line) == QString::number(percent),
            "the muxer's status line gives its percentage",
            [&] { return line + QStringLiteral(" -> ") + GetMp4Progress(line); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const int duration = provider.ConsumeIntegral<int>();
    const int seconds = provider.ConsumeIntegralInRange<int>(0, MaxTwoDigitHours);
    const int percent = provider.ConsumeIntegralInRange<int>(0, 100);
    const std::string rest = provider.ConsumeRemainingBytesAsString();
    const QString line = QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));

    checkAnyLine(line, duration);
    require(TimeToInt(IntegerToTime(seconds)) == seconds, "a time written is read back",
            [&] { return IntegerToTime(seconds); });
    checkFFmpegLine(line, seconds, duration);
    checkMencoderLine(line, percent);
    checkMuxerLine(percent);
    return 0;
}
