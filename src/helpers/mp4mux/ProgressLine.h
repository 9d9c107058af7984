#pragma once

#include <cstdio>
#include <string>

namespace brivantor {

// A console status line rewritten in place with "\r", in the form the progress parser reads:
//   ISO File Writing: |=========           | (49/100)
// The bar is 20 characters, one "=" for every 5 percent.
class TProgressLine {
public:
    TProgressLine(std::string caption, std::FILE* stream)
        : FCaption(std::move(caption)), FStream(stream) {}
    ~TProgressLine() { Break(); }
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    // Shows `percent` (clamped to 0..100) when it differs from the one shown last.
    void Show(int percent);
    // Shows 100 and ends the line.
    void Finish();
    // Ends the line where it stands, so that a message can follow on a line of its own.
    void Break();

    static std::string Text(const std::string& caption, int percent);

private:
    std::string FCaption;
    std::FILE* FStream;
    int FShown = -1;
    bool FOpen = false;
};

} // namespace brivantor
