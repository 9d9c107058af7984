#pragma once

#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace brivantor::test {

using TChoose = std::function<void(ConversionSettings&, ProgramSettings&)>;

// What the chosen filters and audio pieces must have done to the output; -1 (false) unchecked.
struct TEffects {
    int width = -1;
    int height = -1;
    double frameRate = -1;
    int sampleRate = -1;
    int channels = -1;
    bool quieter = false; // the volume filter lowered the level against the source
};

// One row of the encode matrix: choices made over fresh settings, encoded from one of the
// suite's clips as "Encode" does, and what the final output must be.
struct TMatrixCase {
    const char* name;
    const char* source; // a key of the clips made for the suite
    TChoose choose;
    double duration;         // seconds the output should play
    const char* videoCodec;  // the final output's video codec; "" for none
    const char* audioCodec;  // the final output's audio codec; "" for none
    int subtitlePixels = -1; // bright pixels a burnt-in subtitle leaves in frame 12, -1 unchecked
    double tolerance = 0.35; // seconds the duration may be off
    TEffects effects{};
};

// The row's name as a test name: letters, digits and underscores.
std::string rowName(const TMatrixCase& row);
// gtest shows a failing row by its name.
void PrintTo(const TMatrixCase& row, std::ostream* stream);

// The rows, by what they try.
std::vector<TMatrixCase> FFmpegCodecRows();
std::vector<TMatrixCase> FFmpegPassAndFilterRows();
std::vector<TMatrixCase> MencoderCodecRows();
std::vector<TMatrixCase> MencoderChainRows();
std::vector<TMatrixCase> OddSizedSourceRows();
std::vector<TMatrixCase> MencoderPassFilterAndSubtitleRows();
// Where a profile starts from: the values of a profile file without keys and those of the
// editor's "Reset Values", encoded with the encoder they name at the size they show.
std::vector<TMatrixCase> ProfileDefaultRows();

} // namespace brivantor::test
