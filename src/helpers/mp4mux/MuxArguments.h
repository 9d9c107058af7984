#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brivantor {

// One "-add" input: the file and, for a raw video stream, the frame rate asked for with a
// ":fps=N" suffix.
struct TMuxInput {
    std::string Path;
    std::optional<double> FrameRate;
};

// The command line of the muxer, as written for an MP4 muxing step:
//   -add FILE [-add FILE ...] -new OUT
// FILE may end in ":fps=N" (N from 0.001 to 1000) when no file of the full name exists.
class TMuxArguments {
public:
    // False, with `errorText()` set, for an unknown option, a missing value, no input or not
    // exactly one output.
    bool Parse(const std::vector<std::string>& arguments);

    const std::vector<TMuxInput>& inputs() const { return FInputs; }
    const std::string& output() const { return FOutput; }
    const std::string& errorText() const { return FErrorText; }

    static const char* Usage() {
        return "usage: brivantor-mp4mux -add FILE [-add FILE ...] -new OUT";
    }

private:
    static TMuxInput SplitInput(const std::string& text);
    bool Fail(const std::string& text);

    std::vector<TMuxInput> FInputs;
    std::string FOutput;
    std::string FErrorText;
};

} // namespace brivantor
