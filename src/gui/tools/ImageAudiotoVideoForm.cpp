/*
 * Builds the Image&Audio to Video tool window from an audio path, an image path and an output
 * name. Unlike the other tools it passes false for locking, so the main window stays usable while
 * it is open. Prepare hands the three texts and the store's conversion settings to
 * TStillVideoTool.
 */
#include "tools/ImageAudiotoVideoForm.h"

#include "settings/SettingsStore.h"
#include "tools/StillVideoTool.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace brivantor {

TImageAudiotoVideoForm::TImageAudiotoVideoForm(TAppCore& core, TUserPrompt& prompt,
                                               TSettingsStore& store, QWidget* mainWindow)
    : TToolWindow(core, prompt, QStringLiteral("Image&Audio to Video"), false, mainWindow),
      FStore(store) {
    // The note spans the whole row because addRow gets a single widget with no label.
    form()->addRow(new QLabel(
        QStringLiteral("Video/audio options set in the main window will be used (except for "
                       "encoder option)."),
        this));
    FAudio = AddPathField(QStringLiteral("Audio file:"),
                          QStringLiteral("Audio Files (*.mp3 *.wav *.aac *.m4a *.m4b *.ac3 *.ogg "
                                         "*.flac *.mp2 *.opus *.spx)"));
    FImage = AddPathField(
        QStringLiteral("Image file:"),
        QStringLiteral("Image Files (*.jpeg *.jpg *.bmp *.gif *.png *.webp *.tif *.tiff)"));
    FName = new QLineEdit(this);
    form()->addRow(QStringLiteral("Output name:"), FName);
}

// The conversion settings are read at each Start, so changes made in the main window meanwhile are
// used.
std::optional<TToolPlan> TImageAudiotoVideoForm::Prepare() {
    return TStillVideoTool(context(), prompt())
        .Prepare(FStore.conversion(), {FAudio->text(), FImage->text(), FName->text()});
}

} // namespace brivantor
