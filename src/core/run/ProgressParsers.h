#pragma once

#include <QString>

namespace brivantor {

// Percentages read from one sampled line of a tool's console output, as decimal text.

// FFmpeg: the "time=" reading against `duration` seconds, truncated; may exceed 100. Empty when
// the line is empty or the duration is not positive.
QString GetFFmpegPosition(const QString& ffmpegOutput, int duration);
// The tools' FFmpeg percentage: as `GetFFmpegPosition`, with the duration as text. "0" when the
// line is empty or the duration is not a whole number above 0.
QString FFMpegPosition(const QString& ffmpegOutput, const QString& duration);
// MEncoder: the number between the first "(" and the first "%"; "0" when none can be read.
QString GetMencoderPosition(const QString& mencoderOutput);
// MP4Box: the number of an "ISO File Writing" line's "(NN/100)"; "0" otherwise.
QString GetMp4Progress(const QString& mp4Output);

} // namespace brivantor
