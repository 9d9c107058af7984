/*
 * Drives the tool windows through the real main window the way a user reaches them. Each test
 * builds an app core and main form over a fresh temporary folder, opens a tool by its Tools menu
 * entry, fills its fields and presses Start or Stop. It then checks the prompt's recorded messages
 * and captions, the files left on disk, and which windows are enabled. Runs are awaited with
 * QTest::qWaitFor on run().running(), so the event loop keeps turning while a conversion works.
 * The GIF window is also checked for an unreadable source, for Stop during a run, for settings
 * kept across a restart, and for an FFmpeg that cannot start.
 */
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/MainForm.h"
#include "settings/ConversionPanel.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "tools/DubForm.h"
#include "tools/ImageAudiotoVideoForm.h"
#include "tools/VideoToGifForm.h"
#include "tools/WatermarkForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// The tool windows as a user reaches them: from the Tools menu, with Start and the run's end.
class ToolWindows : public ::testing::Test {
protected:
    // Branding has to load before the core is built from it. A failed ASSERT here stops the test
    // before any window exists.
    void SetUp() override {
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        FCore = makeBuiltCore(FPrompt, FBranding, FRoot.path());
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList{});
        FForm->show();
        // Set through the panel's store after the form exists, so tools that write to the output
        // folder (Dub writes Out/dubbed.mkv) write under the temporary root.
        FForm->conversionPanel()->store().conversion().OutputFolder =
            FRoot.filePath(QStringLiteral("Out"));
    }

    // Triggers the Tools menu action whose text equals entry exactly, without showing the menu.
    void trigger(const QString& entry) {
        for (QAction* action : FForm->toolsMenu()->actions()) {
            if (action->text() == entry) {
                action->trigger();
                return;
            }
        }
        // FAIL() only returns from this helper, so the calling test goes on after an unknown entry
        // is reported.
        FAIL() << entry.toStdString();
    }

    // Maps a bare file name into the temporary root.
    QString path(const QString& name) const { return FRoot.filePath(name); }

    // Members are destroyed in reverse order: the form goes before the core it refers to, and both
    // go before the prompt, branding and temporary folder.
    QTemporaryDir FRoot;
    TBranding FBranding;
    TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TMainForm> FForm;
};

// A two-second clip made into a GIF from start to end, with the window's enabling and Start/Stop
// states checked along the way.
TEST_F(ToolWindows, VideoToGifFromTheToolsMenu) {
    const QString clip = makeClip(path(QStringLiteral("clip.mp4")), 2.0);
    trigger(QStringLiteral("Video to GIF"));
    TVideoToGifForm* gif = FForm->videoToGifForm();
    ASSERT_TRUE(gif->isVisible());
    EXPECT_EQ(gif->windowTitle(), QStringLiteral("Video to GIF"));
    // An open tool window disables the main form but stays enabled itself.
    EXPECT_FALSE(FForm->isEnabled());
    EXPECT_TRUE(gif->isEnabled());

    gif->sourceEdit()->setText(clip);
    gif->SourceChosen();
    // A 2.0-second clip gives an end slider maximum of 2000, one step per millisecond.
    EXPECT_EQ(gif->endSlider()->maximum(), 2000);
    // The destination defaults to the source's name with .gif, in the same folder.
    EXPECT_EQ(gif->destinationEdit()->text(), path(QStringLiteral("clip.gif")));
    // The start slider cannot pass the end.
    gif->endSlider()->setValue(1000);
    gif->startSlider()->setValue(1000);
    // With the end at 1000, a start of 1000 is held at 999, one step below the end.
    EXPECT_EQ(gif->startSlider()->value(), 999);
    gif->startSlider()->setValue(0);
    gif->startButton()->click();
    EXPECT_TRUE(gif->stopButton()->isEnabled());
    EXPECT_FALSE(gif->startButton()->isEnabled());
    // Waits up to 60 s while events are processed, so the run can report its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gif->run().running(); }, 60000));
    // value() on an empty list returns an empty string, so a run that gave no message fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(FPrompt.messages.value(FPrompt.messages.size() - 1),
              QStringLiteral("Finished converting to gif."));
    EXPECT_GT(QFileInfo(path(QStringLiteral("clip.gif"))).size(), 0);
    EXPECT_TRUE(gif->startButton()->isEnabled());
    gif->close();
    // Closing the tool window re-enables the main form.
    EXPECT_TRUE(FForm->isEnabled());
}

// A source that cannot be read is refused as soon as it is chosen, not at Start.
TEST_F(ToolWindows, VideoToGifRefusesAnUnreadableSourceWhenChosen) {
    trigger(QStringLiteral("Video to GIF"));
    TVideoToGifForm* gif = FForm->videoToGifForm();
    // A zero-byte file and a plain-text file, both with an .mp4 name.
    const QString empty = writeTextFile(path(QStringLiteral("empty.mp4")), QString());
    const QString text = writeTextFile(path(QStringLiteral("notes.mp4")), QStringLiteral("notes"));
    for (const QString& source : {empty, text}) {
        // Cleared on each pass so the check sees only this source's message.
        FPrompt.messages.clear();
        gif->sourceEdit()->setText(source);
        gif->SourceChosen();
        EXPECT_EQ(FPrompt.messages, QStringList{QStringLiteral("Cannot read the video file.")})
            << source.toStdString();
        // A refused source clears both edits and leaves the slider range at 0, so nothing from it
        // survives to Start.
        EXPECT_TRUE(gif->sourceEdit()->text().isEmpty());
        EXPECT_TRUE(gif->destinationEdit()->text().isEmpty());
        EXPECT_EQ(gif->endSlider()->maximum(), 0);
        EXPECT_TRUE(gif->isEnabled());
        EXPECT_EQ(gif->windowTitle(), QStringLiteral("Video to GIF"));
    }
    gif->close();
    EXPECT_TRUE(FForm->isEnabled());
}

// While a GIF is made the window stays open; Stop ends the run with no message and nothing left.
TEST_F(ToolWindows, VideoToGifStopsOnlyWithStop) {
    // A four-second 640x480 clip, so the run is still going when it is checked right after Start.
    const QString clip = makeClip(path(QStringLiteral("clip.mp4")), 4.0, QStringLiteral("640x480"));
    trigger(QStringLiteral("Video to GIF"));
    TVideoToGifForm* gif = FForm->videoToGifForm();
    gif->sourceEdit()->setText(clip);
    gif->SourceChosen();
    gif->startButton()->click();
    // Checked with no wait, so Start launches the run without blocking the window.
    ASSERT_TRUE(gif->run().running());
    const QString workFolder = FCore->folders().FTempFolder;
    // Exactly one gif-* working folder exists in the core's temp folder during the run.
    EXPECT_EQ(QDir(workFolder).entryList({QStringLiteral("gif-*")}, QDir::Dirs).size(), 1);
    // Close is refused while the run goes on: the window stays visible and the run continues.
    gif->close();
    EXPECT_TRUE(gif->isVisible());
    EXPECT_TRUE(gif->run().running());
    gif->stopButton()->click();
    // Checked with no wait: Stop ends the run before the click returns.
    EXPECT_FALSE(gif->run().running());
    EXPECT_TRUE(gif->startButton()->isEnabled());
    EXPECT_FALSE(gif->stopButton()->isEnabled());
    EXPECT_TRUE(FPrompt.messages.isEmpty()) << FPrompt.messages.join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("clip.gif"))));
    // The working folder is removed along with the unfinished GIF.
    EXPECT_EQ(QDir(workFolder).entryList({QStringLiteral("gif-*")}, QDir::Dirs), QStringList());
    // Once the run has ended, close does hide the window.
    gif->close();
    EXPECT_FALSE(gif->isVisible());
    EXPECT_TRUE(FForm->isEnabled());
}

// The input of a tool window on the row labelled `label`.
QLineEdit* fieldLabelled(const QWidget* window, const QString& label) {
    // Walks every QFormLayout under the window and matches the row's label text exactly, colon
    // included. It returns null when the field is not a QLineEdit. A missing label adds a
    // non-fatal failure and returns null.
    for (const QFormLayout* layout : window->findChildren<QFormLayout*>()) {
        for (int row = 0; row < layout->rowCount(); ++row) {
            const QLayoutItem* labelItem = layout->itemAt(row, QFormLayout::LabelRole);
            const QLayoutItem* fieldItem = layout->itemAt(row, QFormLayout::FieldRole);
            const auto* text = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
            if (text && text->text() == label && fieldItem)
                return qobject_cast<QLineEdit*>(fieldItem->widget());
        }
    }
    ADD_FAILURE() << "no field " << label.toStdString();
    return nullptr;
}

// The choices made in the GIF window are written to Settings.ini when it closes and are what the
// window shows the next time the program starts.
TEST_F(ToolWindows, VideoToGifKeepsItsChoicesWhenClosed) {
    // A field's on-screen label, its key under [gif] in the settings file, and the value typed
    // into it.
    struct TChoice {
        QString label;
        QString key;
        QString value;
    };
    const QList<TChoice> choices{
        {QStringLiteral("Width:"), QStringLiteral("width"), QStringLiteral("200")},
        {QStringLiteral("Height:"), QStringLiteral("height"), QStringLiteral("150")},
        {QStringLiteral("Max Memory Usage (MB):"), QStringLiteral("mem"), QStringLiteral("512")},
        {QStringLiteral("Delay between GIF frames (1/100 s):"), QStringLiteral("delay"),
         QStringLiteral("7")},
        {QStringLiteral("Number of frames per second to be extracted from video:"),
         QStringLiteral("fps2"), QStringLiteral("4")},
    };
    trigger(QStringLiteral("Video to GIF"));
    TVideoToGifForm* gif = FForm->videoToGifForm();
    for (const TChoice& choice : choices)
        fieldLabelled(gif, choice.label)->setText(choice.value);
    // findChild returns the first checkbox; the next line asserts it is the aspect-ratio box.
    auto* keepAspect = gif->findChild<QCheckBox*>();
    ASSERT_EQ(keepAspect->text(), QStringLiteral("Keep aspect ratio"));
    // Toggled from whatever state it opened in, so the saved value is a change the test made.
    keepAspect->setChecked(!keepAspect->isChecked());
    const bool keptAspect = keepAspect->isChecked();
    const QString settings = FCore->folders().settingsFile();
    // Contents before closing, empty when the file does not exist yet, so the check after close
    // proves that closing wrote something.
    const QString before = QFile::exists(settings) ? readTextFile(settings) : QString();
    gif->close();

    EXPECT_NE(readTextFile(settings), before) << "nothing written on close";
    const TSettingsFile file(settings);
    for (const TChoice& choice : choices)
        EXPECT_EQ(file.readString(QStringLiteral("gif"), choice.key, {}), choice.value)
            << choice.key.toStdString();
    // The default passed is the opposite of the expected value, so a missing AR key fails.
    EXPECT_EQ(file.readBool(QStringLiteral("gif"), QStringLiteral("AR"), !keptAspect), keptAspect);

    // The next start of the program.
    FForm.reset();
    // A new form on the same core reads the same Settings.ini and must show the saved values.
    FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList{});
    FForm->show();
    trigger(QStringLiteral("Video to GIF"));
    gif = FForm->videoToGifForm();
    for (const TChoice& choice : choices)
        EXPECT_EQ(fieldLabelled(gif, choice.label)->text(), choice.value)
            << choice.label.toStdString();
    EXPECT_EQ(gif->findChild<QCheckBox*>()->isChecked(), keptAspect);
    gif->close();
}

// With no FFmpeg that can start (none on the search path, and a file named ffmpeg there that is
// no program), Start reports that FFmpeg could not be started, leaves no GIF and no working
// folder, and the window is ready for another try.
TEST_F(ToolWindows, VideoToGifWhoseFFmpegCannotStart) {
    const QString clip = makeClip(path(QStringLiteral("clip.mp4")), 1.0);
    const QString tools = path(QStringLiteral("tools"));
    ASSERT_TRUE(QDir().mkpath(tools));
    // A shell script named ffmpeg, written as a text file with no execute permission.
    writeTextFile(tools + QStringLiteral("/ffmpeg"), QStringLiteral("#!/bin/sh\nexit 0\n"));
    ASSERT_TRUE(
        QFile::link(toolOnPath(QStringLiteral("convert")), tools + QStringLiteral("/convert")));
    // The form is destroyed first because it refers to the core that is replaced next.
    FForm.reset();
    // The core's tool search path is only the tools folder, so it finds the script and not a
    // system FFmpeg.
    FCore = std::make_unique<TAppCore>(
        FPrompt, withLocalLinks(FBranding),
        TAppCore::TSetup{outDir(), temporaryRoots(FRoot.path()), QStringList{tools}});
    // Proves the core picked the non-executable file before the window is used.
    ASSERT_FALSE(QFileInfo(FCore->tools().FFFMpegPath).isExecutable())
        << FCore->tools().FFFMpegPath.toStdString();
    FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList{});
    FForm->show();

    trigger(QStringLiteral("Video to GIF"));
    TVideoToGifForm* gif = FForm->videoToGifForm();
    gif->sourceEdit()->setText(clip);
    gif->SourceChosen();
    ASSERT_EQ(gif->destinationEdit()->text(), path(QStringLiteral("clip.gif")));
    // Cleared so the single message counted afterwards is the one from Start.
    FPrompt.messages.clear();
    FPrompt.captions.clear();
    gif->startButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gif->run().running(); }, 30000));
    ASSERT_EQ(FPrompt.messages.size(), 1) << FPrompt.messages.join('|').toStdString();
    EXPECT_EQ(FPrompt.captions.first(), QStringLiteral("Error"));
    // Only the start of the message is fixed; the text after it is not checked.
    EXPECT_TRUE(FPrompt.messages.first().startsWith(QStringLiteral("ffmpeg could not be started")))
        << FPrompt.messages.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("clip.gif"))));
    EXPECT_EQ(QDir(FCore->folders().FTempFolder).entryList({QStringLiteral("gif-*")}, QDir::Dirs),
              QStringList());
    EXPECT_TRUE(gif->startButton()->isEnabled());
    EXPECT_FALSE(gif->stopButton()->isEnabled());
    EXPECT_TRUE(gif->sourceEdit()->isEnabled());
    gif->close();
    EXPECT_FALSE(gif->isVisible());
    EXPECT_TRUE(FForm->isEnabled());
}

TEST_F(ToolWindows, DubAndWatermarkFromTheToolsMenu) {
    const QString clip = makeClip(path(QStringLiteral("clip.mp4")), 1.0);
    // One second of an 880 Hz sine made by FFmpeg's lavfi input.
    const QString audio = makeMedia(path(QStringLiteral("new.wav")),
                                    {"-f", "lavfi", "-i", "sine=frequency=880:duration=1"});
    trigger(QStringLiteral("Dub Video"));
    TDubForm* dub = FForm->dubForm();
    ASSERT_TRUE(dub->isVisible());
    // MKV is the default format, which is why the output is Out/dubbed.mkv.
    EXPECT_EQ(dub->formatList()->currentText(), QStringLiteral("MKV"));
    dub->videoEdit()->setText(clip);
    dub->audioEdit()->setText(audio);
    dub->nameEdit()->setText(QStringLiteral("dubbed"));
    dub->startButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dub->run().running(); }, 60000));
    EXPECT_EQ(FPrompt.messages.value(FPrompt.messages.size() - 1),
              QStringLiteral("Finished dubbing."));
    EXPECT_GT(QFileInfo(path(QStringLiteral("Out/dubbed.mkv"))).size(), 0);
    dub->close();

    trigger(QStringLiteral("Watermark"));
    TWatermarkForm* watermark = FForm->watermarkForm();
    ASSERT_TRUE(watermark->isVisible());
    // Ten positions; the X edit is enabled only for the last one, index 9.
    EXPECT_EQ(watermark->positionList()->count(), 10);
    EXPECT_FALSE(watermark->xEdit()->isEnabled());
    watermark->positionList()->setCurrentIndex(9);
    EXPECT_TRUE(watermark->xEdit()->isEnabled());
    // With no video chosen, Start refuses at once: the message and the stopped run are checked
    // without waiting.
    watermark->startButton()->click();
    EXPECT_EQ(FPrompt.messages.value(FPrompt.messages.size() - 1),
              QStringLiteral("Cannot find the video file."));
    EXPECT_FALSE(watermark->run().running());
    watermark->close();
    EXPECT_TRUE(FForm->isEnabled());
}

// The converter tab's "Tools" button pops up the Tools menu under its left edge, and a click on
// each tool's entry there opens that tool's window.
TEST_F(ToolWindows, ToolsButtonOpensEachTool) {
    QPushButton* button = FForm->conversionPanel()->toolsButton();
    ASSERT_EQ(button->text(), QStringLiteral("Tools"));
    QMenu* menu = FForm->toolsMenu();
    // The off-screen display is narrow: the window moves left until the menu fits there, as
    // it would on a real screen, so the menu is not pushed aside.
    const int overflow = button->mapToGlobal(QPoint(0, 0)).x() + menu->sizeHint().width() -
                         button->screen()->availableGeometry().right();
    if (overflow > 0)
        FForm->move(FForm->x() - overflow - 1, FForm->y());
    struct Tool {
        QString entry;
        QWidget* window;
        QString caption;
    };
    const QList<Tool> tools = {
        {QStringLiteral("Image and Audio to Video"), FForm->imageAudiotoVideoForm(),
         QStringLiteral("Image&Audio to Video")},
        {QStringLiteral("Dub Video"), FForm->dubForm(), QStringLiteral("Dub")},
        {QStringLiteral("Video to GIF"), FForm->videoToGifForm(), QStringLiteral("Video to GIF")},
        {QStringLiteral("Watermark"), FForm->watermarkForm(), QStringLiteral("Watermark")}};
    for (const auto& [entry, window, caption] : tools) {
        ASSERT_TRUE(button->isEnabled()) << entry.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
        // The menu opens with its top-left at the button's bottom-left, in global coordinates.
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
        QAction* action = nullptr;
        // If two entries share the text, the last one is used.
        for (QAction* candidate : menu->actions()) {
            if (candidate->text() == entry)
                action = candidate;
        }
        ASSERT_NE(action, nullptr) << entry.toStdString();
        // Clicks the centre of the entry's rectangle inside the menu.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000))
            << entry.toStdString();
        // Choosing an entry closes the menu before the next loop opens it again.
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(window->windowTitle(), caption);
        window->close();
    }
}

} // namespace
