#pragma once

#include <QString>

namespace brivantor {

// The icon of a message box; the captions "Error", "Warning", "Info", "Confirm" and
// "Fatal Error" go with them.
enum class TMessageIcon { Error, Warning, Information, Question };

// How the core asks the user: the GUI shows message boxes, the CLI writes to stderr and answers
// questions from its options, tests record what was asked.
class TUserPrompt {
public:
    virtual ~TUserPrompt() = default;
    virtual void message(const QString& caption, const QString& text, TMessageIcon icon) = 0;
    // A Yes/No question; true for Yes.
    virtual bool question(const QString& caption, const QString& text) = 0;
    // Tells the user something without holding up what follows (a run starting unattended
    // included); where nothing waits anyway, the same as `message`.
    virtual void notice(const QString& caption, const QString& text, TMessageIcon icon) {
        message(caption, text, icon);
    }
};

} // namespace brivantor
