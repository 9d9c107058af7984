#pragma once

#include "platform/UserPrompt.h"

#include <QStringList>

namespace brivantor::test {

// Records what the core says and answers every question with a fixed answer.
class TRecordingPrompt : public TUserPrompt {
public:
    explicit TRecordingPrompt(bool answer = true) : FAnswer(answer) {}

    void message(const QString& caption, const QString& text, TMessageIcon) override {
        captions << caption;
        messages << text;
    }
    bool question(const QString& caption, const QString& text) override {
        questions << caption + QStringLiteral(": ") + text;
        return FAnswer;
    }

    QStringList captions;
    QStringList messages;
    QStringList questions;

private:
    bool FAnswer;
};

} // namespace brivantor::test
