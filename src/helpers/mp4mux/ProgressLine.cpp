/*
 * Draws a caption and a 20-character bar ending in a carriage return, so each Show overwrites the
 * last until Break or Finish ends the line.
 */
#include "ProgressLine.h"

#include <algorithm>

namespace brivantor {

namespace {

constexpr int BarWidth = 20;

} // namespace

std::string TProgressLine::Text(const std::string& caption, int percent) {
    percent = std::clamp(percent, 0, 100);
    // 49 percent fills 49 * 20 / 100 = 9 characters with "=" and pads 11 spaces.
    const int filled = percent * BarWidth / 100;
    return caption + ": |" + std::string(filled, '=') + std::string(BarWidth - filled, ' ') +
           "| (" + std::to_string(percent) + "/100)";
}

void TProgressLine::Show(int percent) {
    percent = std::clamp(percent, 0, 100);
    // FShown starts at -1, so the first Show, even of 0, is written; repeats are skipped.
    if (percent == FShown)
        return;
    FShown = percent;
    FOpen = true;
    std::fputs((Text(FCaption, percent) + "\r").c_str(), FStream);
    std::fflush(FStream);
}

void TProgressLine::Finish() {
    Show(100);
    Break();
}

void TProgressLine::Break() {
    if (!FOpen)
        return;
    FOpen = false;
    std::fputc('\n', FStream);
    std::fflush(FStream);
}

} // namespace brivantor
