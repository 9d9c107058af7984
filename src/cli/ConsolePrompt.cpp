/*
 * Answers the core's prompts on the console: messages go to stderr as "caption: text", and
 * questions get the fixed answer or are marked unanswered.
 */
#include "ConsolePrompt.h"

#include "CliOutput.h"

namespace brivantor {

void TConsolePrompt::message(const QString& caption, const QString& text, TMessageIcon) {
    TCliOutput::ErrorLine(caption + QStringLiteral(": ") + text);
}

bool TConsolePrompt::question(const QString& caption, const QString& text) {
    if (FAnswer == TAnswer::Ask) {
        // With no fixed answer, the question is printed, marked unanswered and taken as No.
        TCliOutput::ErrorLine(caption + QStringLiteral(": ") + text);
        FUnanswered = true;
        return false;
    }
    return FAnswer == TAnswer::Yes;
}

} // namespace brivantor
