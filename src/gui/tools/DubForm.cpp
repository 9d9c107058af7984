/*
 * Builds the Dub tool window: two path fields for the video and the audio, an output name and a
 * container format list, with the main window disabled while it is open. Prepare passes the field
 * values and the store's conversion settings to TDubTool, whose plan (or refusal) goes back to the
 * base window's Start handling.
 */
#include "tools/DubForm.h"

#include "settings/SettingsStore.h"
#include "tools/DubBuilder.h"
#include "tools/DubTool.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace brivantor {

TDubForm::TDubForm(TAppCore& core, TUserPrompt& prompt, TSettingsStore& store, QWidget* mainWindow)
    : TToolWindow(core, prompt, QStringLiteral("Dub"), true, mainWindow), FStore(store) {
    FVideo = AddPathField(QStringLiteral("Video file:"),
                          QStringLiteral("Video Files (*.flv *.m2v *.avi *.mkv *.mpeg *.mpg *.mov "
                                         "*.wmv *.mp4 *.m4v *.dat *.vob *.rmvb *.mts *.mxf)"));
    FAudio = AddPathField(QStringLiteral("Audio file:"),
                          QStringLiteral("Audio Files (*.mp3 *.wav *.aac *.m4a *.m4b *.ac3 *.ogg "
                                         "*.flac *.mp2 *.opus *.spx)"));
    FName = new QLineEdit(this);
    form()->addRow(QStringLiteral("Output name:"), FName);
    FFormat = new QComboBox(this);
    FFormat->addItems(TDubBuilder::FormatNames());
    // The list starts on the builder's default entry; the chosen position is later passed as a
    // plain index, so it must stay in step with the order of FormatNames().
    FFormat->setCurrentIndex(TDubBuilder::DefaultFormat);
    form()->addRow(QStringLiteral("Format:"), FFormat);
    consoleLabel()->setText(QStringLiteral("FFMpeg output"));
}

// Values are read as typed; checking them and refusing with a message is left to TDubTool.
std::optional<TToolPlan> TDubForm::Prepare() {
    return TDubTool(context(), prompt())
        .Prepare(FStore.conversion(),
                 {FVideo->text(), FAudio->text(), FName->text(), FFormat->currentIndex()});
}

} // namespace brivantor
