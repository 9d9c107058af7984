#pragma once

#include "tools/ToolWindow.h"

class QComboBox;
class QSpinBox;

namespace brivantor {

class TSettingsStore;

// "Watermark": an image burnt into a video at one of nine places or a typed one, encoded with
// the main window's codec choices.
class TWatermarkForm : public TToolWindow {
    Q_OBJECT
public:
    TWatermarkForm(TAppCore& core, TUserPrompt& prompt, TSettingsStore& store, QWidget* mainWindow);

    QLineEdit* videoEdit() const { return FVideo; }
    QLineEdit* imageEdit() const { return FImage; }
    QLineEdit* nameEdit() const { return FName; }
    QComboBox* positionList() const { return FPosition; }
    QSpinBox* xEdit() const { return FX; }
    QSpinBox* yEdit() const { return FY; }

protected:
    std::optional<TToolPlan> Prepare() override;

private:
    TSettingsStore& FStore;
    QLineEdit* FVideo;
    QLineEdit* FImage;
    QLineEdit* FName;
    QComboBox* FPosition;
    QSpinBox* FX;
    QSpinBox* FY;
};

} // namespace brivantor
