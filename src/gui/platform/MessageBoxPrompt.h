#pragma once

#include "platform/UserPrompt.h"

class QWidget;

namespace brivantor {

// Asks the user with message boxes that carry the given caption and icon.
class TMessageBoxPrompt : public TUserPrompt {
public:
    explicit TMessageBoxPrompt(QWidget* parent = nullptr) : FParent(parent) {}
    void setParent(QWidget* parent) { FParent = parent; }

    void message(const QString& caption, const QString& text, TMessageIcon icon) override;
    bool question(const QString& caption, const QString& text) override;
    // A message box that does not wait for its "OK".
    void notice(const QString& caption, const QString& text, TMessageIcon icon) override;

private:
    QWidget* FParent;
};

} // namespace brivantor
