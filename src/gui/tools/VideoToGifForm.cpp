/*
 * Builds the Video to GIF tool window: a source and destination path, size, memory, delay and
 * frame-rate fields, and two sliders in milliseconds that set the stretch to convert. The text
 * fields start from a TGifRequest loaded from the settings file and are saved back on close.
 * Choosing a source with the browse button reads its length into the slider ranges and proposes a
 * destination. Prepare gathers everything into a TGifRequest for TVideoToGifTool; the bar is a
 * busy indicator because ShowsPercentage returns false.
 */
#include "tools/VideoToGifForm.h"

#include "app/AppCore.h"
#include "settings/SettingsFile.h"
#include "tools/ToolChecks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace brivantor {

namespace {

const QString kVideoFilter = QStringLiteral(
    "Video Files (*.flv *.m2v *.avi *.mkv *.mpeg *.mpg *.mov *.wmv *.mp4 *.m4v *.dat *.vob "
    "*.rmvb *.mts *.mxf)");

} // namespace

TVideoToGifForm::TVideoToGifForm(TAppCore& core, TUserPrompt& prompt, QWidget* mainWindow)
    : TToolWindow(core, prompt, QStringLiteral("Video to GIF"), true, mainWindow) {
    FSource = AddPathField(QStringLiteral("Source file:"), kVideoFilter);
    FDestination =
        AddPathField(QStringLiteral("Destination file:"), QStringLiteral("GIF (*.gif)"), true);
    FWidth = new QLineEdit(this);
    FHeight = new QLineEdit(this);
    FKeepAspect = new QCheckBox(QStringLiteral("Keep aspect ratio"), this);
    FMemory = new QLineEdit(this);
    FDelay = new QLineEdit(this);
    FFramesPerSecond = new QLineEdit(this);
    FStartSlider = new QSlider(Qt::Horizontal, this);
    FEndSlider = new QSlider(Qt::Horizontal, this);
    // All three time labels start at zero length until a source has been read.
    FStartText = new QLabel(TVideoToGifBuilder::TimeText(0), this);
    FEndText = new QLabel(TVideoToGifBuilder::TimeText(0), this);
    FDurationText = new QLabel(TVideoToGifBuilder::TimeText(0), this);
    form()->addRow(QStringLiteral("Width:"), FWidth);
    form()->addRow(QStringLiteral("Height:"), FHeight);
    form()->addRow(QString(), FKeepAspect);
    form()->addRow(QStringLiteral("Max Memory Usage (MB):"), FMemory);
    form()->addRow(QStringLiteral("Delay between GIF frames (1/100 s):"), FDelay);
    form()->addRow(QStringLiteral("Number of frames per second to be extracted from video:"),
                   FFramesPerSecond);
    form()->addRow(QStringLiteral("Start:"), FStartSlider);
    form()->addRow(QString(), FStartText);
    form()->addRow(QStringLiteral("End:"), FEndSlider);
    form()->addRow(QString(), FEndText);
    form()->addRow(QStringLiteral("Duration:"), FDurationText);
    TGifRequest stored;
    stored.Load(TSettingsFile(core.folders().settingsFile()));
    FWidth->setText(stored.Width);
    FHeight->setText(stored.Height);
    FKeepAspect->setChecked(stored.KeepAspect);
    // The toggled connection below reacts only to later changes, so the height field's first state
    // is set here from the stored flag.
    FHeight->setEnabled(!stored.KeepAspect);
    FMemory->setText(stored.MemoryMB);
    FDelay->setText(stored.Delay);
    FFramesPerSecond->setText(stored.FramesPerSecond);
    connect(FKeepAspect, &QCheckBox::toggled, FHeight, &QWidget::setDisabled);
    // Only a path chosen with the source's browse button reads the duration; a path typed into the
    // field leaves the sliders as they were.
    connect(this, &TToolWindow::pathChosen, this, [this](QLineEdit* field) {
        if (field == FSource)
            SourceChosen();
    });
    connect(FStartSlider, &QSlider::valueChanged, this, [this] { SlidersMoved(true); });
    connect(FEndSlider, &QSlider::valueChanged, this, [this] { SlidersMoved(false); });
}

void TVideoToGifForm::SourceChosen() {
    setWindowTitle(QStringLiteral("Reading file duration..."));
    // The whole window is disabled and retitled while the file is probed, so no input changes
    // until the duration is known.
    setEnabled(false);
    const bool readable = TVideoToGifTool::ReadableSource(FSource->text());
    // An unreadable file gives a length of 0, which collapses both sliders to the single value 0.
    const int duration = readable ? TVideoToGifTool::SourceDurationMs(FSource->text()) : 0;
    FStartSlider->setRange(0, duration);
    FEndSlider->setRange(0, duration);
    FStartSlider->setValue(0);
    FEndSlider->setValue(duration);
    // Called directly because setValue emits valueChanged only when the value changes, so the
    // labels would otherwise keep stale times.
    SlidersMoved(false);
    setWindowTitle(QStringLiteral("Video to GIF"));
    setEnabled(true);
    // The sliders are reset before the refusal, so a rejected file leaves a start and end of 0 and
    // an empty source field.
    if (!readable) {
        FSource->clear();
        TToolChecks::Refuse(prompt(), QStringLiteral("Cannot read the video file."));
        return;
    }
    // The proposal replaces any destination already typed, and only for a source that could be
    // read.
    FDestination->setText(TVideoToGifTool::ProposedDestination(FSource->text()));
}

void TVideoToGifForm::SlidersMoved(bool startMoved) {
    // Keeps the start strictly before the end by pushing back the slider that was not moved: with
    // the end at 5000 ms and the start dragged to 5000, the start is set to 4999, which re-enters
    // this method and then updates the labels. A maximum of 0 skips this, as both sliders must
    // then be 0.
    if (FStartSlider->value() >= FEndSlider->value() && FEndSlider->maximum() > 0) {
        if (startMoved)
            FStartSlider->setValue(FEndSlider->value() - 1);
        else
            FEndSlider->setValue(FStartSlider->value() + 1);
        // The labels are left to the nested call raised by setValue.
        return;
    }
    FStartText->setText(TVideoToGifBuilder::TimeText(FStartSlider->value()));
    FEndText->setText(TVideoToGifBuilder::TimeText(FEndSlider->value()));
    FDurationText->setText(
        TVideoToGifBuilder::TimeText(FEndSlider->value() - FStartSlider->value()));
}

TGifRequest TVideoToGifForm::Request() const {
    TGifRequest request;
    request.Source = FSource->text();
    request.Destination = FDestination->text();
    // Number fields are trimmed of spaces, the paths are taken as typed, and the start and end are
    // slider values in milliseconds.
    request.Width = FWidth->text().trimmed();
    request.Height = FHeight->text().trimmed();
    request.KeepAspect = FKeepAspect->isChecked();
    request.MemoryMB = FMemory->text().trimmed();
    request.Delay = FDelay->text().trimmed();
    request.FramesPerSecond = FFramesPerSecond->text().trimmed();
    request.StartMs = FStartSlider->value();
    request.EndMs = FEndSlider->value();
    return request;
}

std::optional<TToolPlan> TVideoToGifForm::Prepare() {
    return TVideoToGifTool(context(), prompt()).Prepare(Request());
}

void TVideoToGifForm::closeEvent(QCloseEvent* event) {
    // A conversion under way is ended with Stop, not by closing the window.
    if (run().running()) {
        event->ignore();
        return;
    }
    // The fields are written back to the same settings file the constructor read, so the next
    // window opens with them.
    TSettingsFile file(core().folders().settingsFile());
    Request().Save(file);
    file.save();
    // The base close stops the run and releases the main window lock.
    TToolWindow::closeEvent(event);
}

} // namespace brivantor
