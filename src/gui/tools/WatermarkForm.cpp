/*
 * Builds the Watermark tool window: a video path, an image path, an output name, a position list
 * and X and Y boxes. The main window is disabled while it is open, and the main window's
 * conversion settings are used. Prepare turns the inputs into a TWatermarkRequest and hands it
 * with the store's conversion settings to TWatermarkTool.
 */
#include "tools/WatermarkForm.h"

#include "settings/SettingsStore.h"
#include "tools/WatermarkBuilder.h"
#include "tools/WatermarkTool.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace brivantor {

TWatermarkForm::TWatermarkForm(TAppCore& core, TUserPrompt& prompt, TSettingsStore& store,
                               QWidget* mainWindow)
    : TToolWindow(core, prompt, QStringLiteral("Watermark"), true, mainWindow), FStore(store) {
    form()->addRow(new QLabel(
        QStringLiteral("Video/audio options set in the main window will be used (except for "
                       "encoder option)."),
        this));
    FVideo = AddPathField(QStringLiteral("Video file:"),
                          QStringLiteral("Video Files (*.flv *.m2v *.avi *.mkv *.mpeg *.mpg *.mov "
                                         "*.wmv *.mp4 *.m4v *.dat *.vob *.rmvb *.mts *.mxf)"));
    FImage = AddPathField(
        QStringLiteral("Image file:"),
        QStringLiteral("Image Files (*.jpeg *.jpg *.bmp *.gif *.png *.webp *.tif *.tiff)"));
    FName = new QLineEdit(this);
    form()->addRow(QStringLiteral("Output name:"), FName);
    FPosition = new QComboBox(this);
    // The position is later passed as the list index, so the entries must keep PositionNames()
    // order, including CustomPosition.
    FPosition->addItems(TWatermarkBuilder::PositionNames());
    form()->addRow(QStringLiteral("Position:"), FPosition);
    FX = new QSpinBox(this);
    FY = new QSpinBox(this);
    // Both boxes accept 0 to 99999 and start disabled; they are enabled only while the custom
    // position entry is chosen.
    for (QSpinBox* box : {FX, FY}) {
        box->setRange(0, 99999);
        box->setEnabled(false);
    }
    form()->addRow(QStringLiteral("X:"), FX);
    form()->addRow(QStringLiteral("Y:"), FY);
    // This handler runs only on a change of index, so the boxes keep their starting disabled state
    // until the user picks another entry.
    connect(FPosition, &QComboBox::currentIndexChanged, this, [this](int index) {
        FX->setEnabled(index == TWatermarkBuilder::CustomPosition);
        FY->setEnabled(index == TWatermarkBuilder::CustomPosition);
    });
}

std::optional<TToolPlan> TWatermarkForm::Prepare() {
    // X and Y go in as text whatever the position, so disabled boxes still send their values, 0 by
    // default.
    const TWatermarkRequest request{FVideo->text(),
                                    FImage->text(),
                                    FName->text(),
                                    FPosition->currentIndex(),
                                    QString::number(FX->value()),
                                    QString::number(FY->value())};
    return TWatermarkTool(context(), prompt()).Prepare(FStore.conversion(), request);
}

} // namespace brivantor
