#pragma once

#include "platform/UserPrompt.h"

namespace brivantor {

// How the command line answers the core: messages go to stderr; questions are answered by the
// --yes/--no option, and without one the first question ends the command.
class TConsolePrompt : public TUserPrompt {
public:
    enum class TAnswer { Ask, Yes, No };

    explicit TConsolePrompt(TAnswer answer = TAnswer::Ask) : FAnswer(answer) {}

    void message(const QString& caption, const QString& text, TMessageIcon icon) override;
    bool question(const QString& caption, const QString& text) override;

    // True after a question came that no option answered.
    bool unansweredQuestion() const { return FUnanswered; }

private:
    TAnswer FAnswer;
    bool FUnanswered = false;
};

} // namespace brivantor
