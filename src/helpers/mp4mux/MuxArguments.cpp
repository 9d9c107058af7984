/*
 * Parses the muxer's command line into inputs and one output, stopping at the first bad argument
 * with its message in errorText; an -add value may end in a frame rate suffix.
 */
#include "MuxArguments.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace brivantor {

namespace {

constexpr std::string_view FrameRateSuffix = ":fps=";
// The muxer works with the rate as a fraction of at most 1001000 in its denominator; a rate far
// below one frame a second would become 0/1 there and leave the time base 1/0.
constexpr double MinFrameRate = 0.001;
// Same cap as the source side puts on rates read from a stream.
constexpr double MaxFrameRate = 1000.0;

std::optional<double> ParseFrameRate(std::string_view text) {
    double value = 0;
    // The whole remainder must be a number, so "30x" or an empty text is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (!std::isfinite(value) || value < MinFrameRate || value > MaxFrameRate)
        return std::nullopt;
    return value;
}

} // namespace

bool TMuxArguments::Parse(const std::vector<std::string>& arguments) {
    FInputs.clear();
    FOutput.clear();
    FErrorText.clear();
    bool haveOutput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option != "-add" && option != "-new")
            return Fail("unknown argument \"" + option + "\"");
        // An empty value counts as missing, so -new with "" is refused.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return Fail(option + " needs a file name");
        const std::string& value = arguments[++i];
        if (option == "-add") {
            FInputs.push_back(SplitInput(value));
            continue;
        }
        if (haveOutput)
            return Fail("-new given more than once");
        FOutput = value;
        haveOutput = true;
    }
    if (FInputs.empty())
        return Fail("no input given (-add FILE)");
    if (!haveOutput)
        return Fail("no output given (-new OUT)");
    return true;
}

TMuxInput TMuxArguments::SplitInput(const std::string& text) {
    std::error_code error;
    const std::size_t suffix = text.rfind(FrameRateSuffix);
    // "clip.h264:fps=30" with no file of that name becomes "clip.h264" at rate 30; a text starting
    // with the suffix, a file that has the full name, or a rate that does not parse keeps the
    // whole text as the path.
    if (suffix == std::string::npos || suffix == 0 || std::filesystem::exists(text, error))
        return {text, std::nullopt};
    const auto rate =
        ParseFrameRate(std::string_view(text).substr(suffix + FrameRateSuffix.size()));
    if (!rate)
        return {text, std::nullopt};
    return {text.substr(0, suffix), rate};
}

bool TMuxArguments::Fail(const std::string& text) {
    FErrorText = text;
    return false;
}

} // namespace brivantor
