#pragma once

#include "tools/ToolWindow.h"

class QComboBox;

namespace brivantor {

class TSettingsStore;

// "Dub": the sound of a video replaced by an audio file, nothing re-encoded.
class TDubForm : public TToolWindow {
    Q_OBJECT
public:
    TDubForm(TAppCore& core, TUserPrompt& prompt, TSettingsStore& store, QWidget* mainWindow);

    QLineEdit* videoEdit() const { return FVideo; }
    QLineEdit* audioEdit() const { return FAudio; }
    QLineEdit* nameEdit() const { return FName; }
    QComboBox* formatList() const { return FFormat; }

protected:
    std::optional<TToolPlan> Prepare() override;

private:
    TSettingsStore& FStore;
    QLineEdit* FVideo;
    QLineEdit* FAudio;
    QLineEdit* FName;
    QComboBox* FFormat;
};

} // namespace brivantor
