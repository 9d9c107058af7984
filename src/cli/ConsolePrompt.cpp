#include "ConsolePrompt.h"

#include <cstdio>

namespace brivantor {

void TConsolePrompt::message(const QString& caption, const QString& text, TMessageIcon) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
}

bool TConsolePrompt::question(const QString& caption, const QString& text) {
    if (FAnswer == TAnswer::Ask) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        FUnanswered = true;
        return false;
    }
    return FAnswer == TAnswer::Yes;
}

} // namespace brivantor
