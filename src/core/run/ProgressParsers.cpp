/*
 * Pulls a progress percentage, as decimal text, out of one sampled console line from FFmpeg,
 * MEncoder or MP4Box. The two local helpers give 1-based find-and-copy behaviour: an absent marker
 * shows as position 0, and a count that is not positive yields empty text. Each parser finds two
 * markers, copies the text between them and checks that it is a number. FFMpegPosition wraps
 * GetFFmpegPosition for a duration given as text, and turns every failure into "0".
 */
#include "run/ProgressParsers.h"

#include "app/TimeHelpers.h"

namespace brivantor {

namespace {

// 1-based position of `needle` in `text`, 0 when absent.
qsizetype position(const QString& text, const QString& needle) {
    // indexOf gives -1 when the needle is absent, so adding 1 maps absent to 0 and a match at the
    // first character to 1.
    return text.indexOf(needle) + 1;
}

// `count` characters from the 1-based `index`; empty when `count` is not positive.
QString copy(const QString& text, qsizetype index, qsizetype count) {
    if (count <= 0)
        return {};
    // Any index below 1 starts the copy at the first character.
    if (index < 1)
        index = 1;
    // Converts back to the 0-based index that mid expects.
    return text.mid(index - 1, count);
}

} // namespace

QString GetFFmpegPosition(const QString& ffmpegOutput, int duration) {
    if (ffmpegOutput.isEmpty())
        return {};
    const qsizetype timeAt = position(ffmpegOutput, QStringLiteral("time="));
    const qsizetype bitrateAt = position(ffmpegOutput, QStringLiteral("bitrate="));
    // The copy starts just after the "t" of "time=" and stops before "bitrate=". mid(4) then drops
    // "ime=", and at most 8 characters are kept. For "time=00:01:05.40 bitrate=" the slice is
    // "ime=00:01:05.40 ", which becomes "00:01:05". If "bitrate=" is absent, the count is negative
    // and the reading is empty.
    const QString reading =
        copy(ffmpegOutput, timeAt + 1, bitrateAt - timeAt - 1).mid(4).trimmed().left(8);
    const qint64 seconds = TimeToInt(reading);
    // Checked before the division, so a zero or negative duration never reaches it.
    if (duration <= 0)
        return {};
    // Integer division truncates, and the reading is not capped. If TimeToInt reads 65 seconds
    // against a duration of 130, the result is "50"; a time past the duration gives more than 100.
    return QString::number(seconds * 100 / duration);
}

QString FFMpegPosition(const QString& ffmpegOutput, const QString& duration) {
    if (ffmpegOutput.isEmpty() || !IsStringNumeric(duration) || duration.toLongLong() == 0)
        return QStringLiteral("0");
    const QString position = GetFFmpegPosition(ffmpegOutput, duration.toInt());
    // An empty result from GetFFmpegPosition is reported as "0", so callers always get a number.
    return position.isEmpty() ? QStringLiteral("0") : position;
}

QString GetMencoderPosition(const QString& mencoderOutput) {
    if (mencoderOutput.isEmpty())
        return QStringLiteral("0");
    const qsizetype openAt = position(mencoderOutput, QStringLiteral("("));
    const qsizetype percentAt = position(mencoderOutput, QStringLiteral("%"));
    // Takes the text strictly between the first "(" and the first "%". For "Pos: 12.3s 310f ( 7%)"
    // it gives "7". When "%" comes before "(", the count is negative and the reading is empty.
    const QString reading = copy(mencoderOutput, openAt + 1, percentAt - openAt - 1).trimmed();
    // Anything that is not numeric, and a literal "0", all end in the "0" fallback below.
    if (IsStringNumeric(reading) && reading != QLatin1String("0"))
        return reading;
    return QStringLiteral("0");
}

QString GetMp4Progress(const QString& mp4Output) {
    if (!mp4Output.startsWith(QLatin1String("ISO File Writing")))
        return QStringLiteral("0");
    const qsizetype barEnd = position(mp4Output, QStringLiteral("| ("));
    const qsizetype hundredAt = position(mp4Output, QStringLiteral("/100"));
    // Also covers a missing "/100": its position is 0, which no found "| (" can be below.
    if (barEnd >= hundredAt)
        return QStringLiteral("0");
    // barEnd + 3 is the first character after the three-character marker "| (". The count stops
    // before "/100", so "ISO File Writing: |====| (45/100)" yields "45".
    const QString reading = copy(mp4Output, barEnd + 3, hundredAt - barEnd - 3).trimmed();
    return IsStringNumeric(reading) ? reading : QStringLiteral("0");
}

} // namespace brivantor
