#pragma once

#include <QString>

namespace brivantor {

struct ConversionSettings;

// The FFmpeg line that loops one still image for exactly the length of an audio file and encodes
// both with the converter's choices. Pure text.
class TStillVideoBuilder {
public:
    // The options the image input needs before its "-i": a GIF is read as one picture by the GIF
    // decoder, and a "%" in the name must not be taken for a frame-number pattern.
    static QString ImageInputOptions(const QString& image);
    // How the line reads the image, without the loop: what a check decodes a frame with.
    static QString ImageReadOptions(const QString& image);
    // `length` is the audio's "HH:MM:SS.mmm". Empty, with `errorText` set, when the settings or
    // the paths cannot make a line, or the length is unknown (with "-loop 1" and no "-t" the
    // encode would never end).
    static QString CommandLine(const ConversionSettings& settings, const QString& image,
                               const QString& audio, const QString& length, const QString& output,
                               QString& errorText);
};

} // namespace brivantor
