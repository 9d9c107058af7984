#pragma once

#include "tools/ToolWindow.h"
#include "tools/VideoToGifTool.h"

class QCheckBox;
class QSlider;

namespace brivantor {

// "Video to GIF": a stretch of a video chosen with two sliders, turned into an animated GIF.
class TVideoToGifForm : public TToolWindow {
    Q_OBJECT
public:
    TVideoToGifForm(TAppCore& core, TUserPrompt& prompt, QWidget* mainWindow);

    QLineEdit* sourceEdit() const { return FSource; }
    QLineEdit* destinationEdit() const { return FDestination; }
    QSlider* startSlider() const { return FStartSlider; }
    QSlider* endSlider() const { return FEndSlider; }
    // The request as the fields hold it.
    TGifRequest Request() const;
    // A source was chosen: its length and the proposed destination; a source that cannot be
    // read is refused at once and the field emptied.
    void SourceChosen();

protected:
    std::optional<TToolPlan> Prepare() override;
    bool ShowsPercentage() const override { return false; }
    void closeEvent(QCloseEvent* event) override;

private:
    void SlidersMoved(bool startMoved);

    QLineEdit* FSource;
    QLineEdit* FDestination;
    QLineEdit* FWidth;
    QLineEdit* FHeight;
    QCheckBox* FKeepAspect;
    QLineEdit* FMemory;
    QLineEdit* FDelay;
    QLineEdit* FFramesPerSecond;
    QSlider* FStartSlider;
    QSlider* FEndSlider;
    QLabel* FStartText;
    QLabel* FEndText;
    QLabel* FDurationText;
};

} // namespace brivantor
