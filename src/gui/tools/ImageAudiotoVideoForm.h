#pragma once

#include "tools/ToolWindow.h"

namespace brivantor {

class TSettingsStore;

// "Image&Audio to Video": one still image shown for the length of an audio file, encoded with
// the main window's codec choices. The main window stays usable while it is open.
class TImageAudiotoVideoForm : public TToolWindow {
    Q_OBJECT
public:
    TImageAudiotoVideoForm(TAppCore& core, TUserPrompt& prompt, TSettingsStore& store,
                           QWidget* mainWindow);

    QLineEdit* audioEdit() const { return FAudio; }
    QLineEdit* imageEdit() const { return FImage; }
    QLineEdit* nameEdit() const { return FName; }

protected:
    std::optional<TToolPlan> Prepare() override;

private:
    TSettingsStore& FStore;
    QLineEdit* FAudio;
    QLineEdit* FImage;
    QLineEdit* FName;
};

} // namespace brivantor
