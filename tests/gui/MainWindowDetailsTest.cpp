// Small things of the main window met through its own menus and buttons, drawn off screen: Help
// failures shown as failures, download entries that fit their list, the link box and the
// parallel download count, and where save dialogs open.
#include "MediaServer.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/DownloaderUpdate.h"
#include "app/MainForm.h"
#include "app/ToolLocations.h"
#include "downloader/DownloadUIItem.h"
#include "downloader/DownloaderPanel.h"
#include "downloader/ElidedLabel.h"
#include "log/LogForm.h"
#include "platform/SaveFolder.h"
#include "settings/ConversionPanel.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsStore.h"
#include "sources/InfoForm.h"
#include "sources/SourcePanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

class MainWindowDetails : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
    }

    // Builds a fresh core and window for each test. The given tool folders are searched before the
    // system path, so a script placed in one of them is found ahead of any installed tool. Output
    // goes under FRoot and sound playing is off.
    void MakeWindow(const QStringList& toolFolders = {}) {
        FCore = std::make_unique<TAppCore>(
            FPrompt, test::withLocalLinks(FBranding),
            TAppCore::TSetup{test::outDir(), test::temporaryRoots(FRoot.path()),
                             toolFolders + TToolLocations::systemSearchPath()});
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList());
        FForm->resize(900, 600);
        FForm->show();
        TSettingsStore& store = FForm->conversionPanel()->store();
        store.conversion().OutputFolder = path(QStringLiteral("Out"));
        store.program().PlaySound = false;
    }

    QString path(const QString& relative) const { return FRoot.filePath(relative); }

    // Returns the first entry with this caption, or records a failure and returns null.
    static QAction* entry(const QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
        return nullptr;
    }

    // Triggers `action`; `answer` then acts on the modal dialog it opens.
    static void answerDialog(QAction* action, const std::function<void(QDialog*)>& answer) {
        // Trigger blocks while the dialog runs its own event loop, so a zero-delay timer set
        // beforehand fires inside that loop and finds the dialog as the active modal widget. When
        // no modal dialog is up at that moment, answered stays false and the test fails.
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            answered = dialog != nullptr;
            if (dialog)
                answer(dialog);
        });
        action->trigger();
        EXPECT_TRUE(answered) << action->text().toStdString() << " opened no dialog";
    }

    QTemporaryDir FRoot;
    TBranding FBranding;
    test::TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TMainForm> FForm;
};

} // namespace

TEST_F(MainWindowDetails, HelpMenuFailuresAreShownAsErrors) {
    QDir().mkpath(path(QStringLiteral("bin")));
    // The script prints one error line and exits with status 1, as a failed update does.
    const QString standIn = test::writeTextFile(
        path(QStringLiteral("bin/youtube-dl")),
        QStringLiteral("#!/bin/sh\necho 'ERROR: Unable to obtain version info (HTTP Error 404)'\n"
                       "exit 1\n"));
    // Read and execute permission for the owner is enough to run it.
    QFile::setPermissions(standIn, QFile::ReadOwner | QFile::ExeOwner);
    // The bin folder is searched first, so the core must pick this script as its youtube-dl.
    MakeWindow({path(QStringLiteral("bin"))});
    ASSERT_EQ(FCore->tools().FYoutubedlPath, standIn);

    QSignalSpy finished(FForm->downloaderUpdate(), &TDownloaderUpdate::finished);
    // A failed update is shown with the Error caption, and the tool's own line is the message.
    entry(FForm->helpMenu(), QStringLiteral("Update video downloader"))->trigger();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(FPrompt.captions, QStringList{QStringLiteral("Error")});
    EXPECT_EQ(FPrompt.messages,
              QStringList{QStringLiteral("ERROR: Unable to obtain version info (HTTP Error 404)")});

    // The off-screen desktop has no browser at all.
    entry(FForm->helpMenu(), QStringLiteral("Homepage"))->trigger();
    // Failing to open the homepage adds a second Error whose message names the link and the
    // missing browser.
    ASSERT_EQ(FPrompt.captions.size(), 2);
    EXPECT_EQ(FPrompt.captions.last(), QStringLiteral("Error"));
    EXPECT_EQ(FPrompt.messages.last(),
              QStringLiteral("Cannot open ") + FCore->branding().globalVars().HelpHomePageLink +
                  QStringLiteral(": no web browser is set up on this desktop."));
}

TEST_F(MainWindowDetails, ADownloaderThatUpdatedItselfIsNoError) {
    QDir().mkpath(path(QStringLiteral("bin")));
    // Exit status 0 with the tool's line turns into an Info message carrying that line.
    const QString standIn = test::writeTextFile(
        path(QStringLiteral("bin/youtube-dl")),
        QStringLiteral("#!/bin/sh\necho 'Updated yt-dlp to stable@2099.01.01'\n"));
    QFile::setPermissions(standIn, QFile::ReadOwner | QFile::ExeOwner);
    MakeWindow({path(QStringLiteral("bin"))});
    QSignalSpy finished(FForm->downloaderUpdate(), &TDownloaderUpdate::finished);
    entry(FForm->helpMenu(), QStringLiteral("Update video downloader"))->trigger();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(FPrompt.captions, QStringList{QStringLiteral("Info")});
    EXPECT_EQ(FPrompt.messages, QStringList{QStringLiteral("Updated yt-dlp to stable@2099.01.01")});
}

// Long format names and raw tool lines in the progress label would widen an entry past the
// list, hiding "Remove" and "Subtitles" behind a horizontal scroll bar.
TEST_F(MainWindowDetails, DownloadEntriesFitTheListAndLongTextsAreCutWithATooltip) {
    test::TMediaServer server;
    ASSERT_TRUE(server.running());
    MakeWindow();
    FForm->mainPages()->setCurrentIndex(1);
    TDownloaderPanel* panel = FForm->downloaderPanel();
    // Return in the link box adds one entry for the served page; if it does not, the prompt's
    // messages are printed.
    panel->LinkEdit->setText(server.url(QStringLiteral("one.html")));
    QTest::keyClick(panel->LinkEdit, Qt::Key_Return);
    ASSERT_EQ(panel->frames().size(), 1) << FPrompt.messages.join('|').toStdString();
    TDownloadUIItem* frame = panel->frames().first();
    // Both texts are padded with 200 characters, so they are far wider than the list.
    const QString rawLine =
        QStringLiteral("[download]  12.5% of ~ 1.23GiB at  2.00MiB/s ETA 09:59 ") +
        QString(200, QLatin1Char('x'));
    const QString format = QStringLiteral("MP4 ") + QString(200, QLatin1Char('y'));
    // Shows the raw line as the step state at 12 percent, then adds and selects the long format.
    // Processing events lets the layout settle before the sizes are read.
    frame->ShowStepState(rawLine, 12);
    frame->FormatList->addItem(format);
    frame->FormatList->setCurrentIndex(frame->FormatList->count() - 1);
    QApplication::processEvents();

    auto* list = panel->findChild<QScrollArea*>(QStringLiteral("VideoDownloaderList"));
    ASSERT_NE(list, nullptr);
    const QWidget* viewport = list->viewport();
    // A horizontal scroll bar maximum of 0 means the list cannot scroll sideways, so the entry
    // fits the viewport's width.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(frame->width(), viewport->width());
    for (const QWidget* control :
         {static_cast<QWidget*>(frame->DeleteButton), static_cast<QWidget*>(frame->SubtitleList),
          static_cast<QWidget*>(frame->ProgressBar)}) {
        // Each control's rectangle, mapped into viewport coordinates, must lie wholly inside the
        // viewport, so none of them is hidden.
        const QRect place(control->mapTo(viewport, QPoint(0, 0)), control->size());
        EXPECT_TRUE(viewport->rect().contains(place)) << control->metaObject()->className();
    }
    // The label keeps the full line as its text and tooltip but shows a cut version ending in a
    // horizontal ellipsis, U+2026.
    EXPECT_EQ(frame->ProgressLabel->text(), rawLine);
    EXPECT_EQ(frame->ProgressLabel->toolTip(), rawLine);
    EXPECT_TRUE(frame->ProgressLabel->shownText().endsWith(QChar(0x2026)))
        << frame->ProgressLabel->shownText().toStdString();
    EXPECT_EQ(frame->FormatList->toolTip(), format);
    EXPECT_EQ(frame->LinkLabel->toolTip(), server.url(QStringLiteral("one.html")));
}

TEST_F(MainWindowDetails, TheLinkBoxIsWideEnoughForALink) {
    MakeWindow();
    FForm->mainPages()->setCurrentIndex(1);
    const QMenu* menu = FForm->downloaderPanel()->AddLinkBtn->menu();
    // Both commands open an input dialog. It must be at least as wide as a typical link drawn in
    // its own font, and rejecting it leaves the list empty.
    for (const QString& command :
         {QStringLiteral("Add a link"), QStringLiteral("Add playlist/user")}) {
        answerDialog(entry(menu, command), [&](QDialog* dialog) {
            auto* box = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(box, nullptr);
            const QString link =
                QStringLiteral("https://www.example.com/watch?v=abcdefghijk&list=x");
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(link))
                << command.toStdString();
            dialog->reject();
        });
    }
    EXPECT_TRUE(FForm->downloaderPanel()->frames().isEmpty());
}

TEST_F(MainWindowDetails, ATypedParallelDownloadCountWorksAsTheSliderDoes) {
    MakeWindow();
    FForm->mainPages()->setCurrentIndex(1);
    QTest::mouseClick(FForm->downloaderPanel()->DownloadSettingsBtn, Qt::LeftButton);
    TSettingsForm* settings = FForm->conversionPanel()->settingsForm();
    ASSERT_TRUE(settings->isVisible());
    ASSERT_TRUE(settings->isEnabled());
    auto* field = settings->findChild<QLineEdit*>(QStringLiteral("DownloadCountEdit"));
    auto* slider = settings->findChild<QSlider*>(QStringLiteral("DownloadCountSlider"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(slider, nullptr);
    const ProgramSettings& program = FForm->conversionPanel()->store().program();
    // Each typed value must bring the slider, the saved setting and the field to the same number.
    // A typed 0 is below the range and comes out as DownloadCountMin.
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"5", 5}, {"0", ProgramSettings::DownloadCountMin}, {"8", 8}};
    for (const auto& typed : cases) {
        // Selecting all first makes the typed digits replace the field's text, and Return commits
        // it.
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(typed.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(slider->value(), typed.value) << typed.typed;
        EXPECT_EQ(program.DownloadCount, typed.value) << typed.typed;
        EXPECT_EQ(field->text(), QString::number(typed.value)) << typed.typed;
    }
    settings->close();
}

// Save dialogs open in the user's documents, then where the user last saved.
TEST_F(MainWindowDetails, SaveDialogsOpenInDocumentsThenTheLastFolder) {
    // HOME and the configuration folder point into FRoot while this test runs. The guard puts them
    // back and forgets the remembered save folder, so later tests start from documents again.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("home/.config")).toUtf8());
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
        TSaveFolder::reset();
    });
    // Forgets any folder remembered by an earlier test, so the first dialog opens in documents.
    TSaveFolder::reset();
    const QString documents = path(QStringLiteral("home/Documents"));
    const QString elsewhere = path(QStringLiteral("elsewhere"));
    QDir().mkpath(documents);
    QDir().mkpath(elsewhere);
    MakeWindow();

    FForm->ShowLogForm();
    TLogForm* logs = FForm->logForm();
    QStringList proposed;
    // The asker records the offered path and answers with a file in another folder, which the next
    // save then offers.
    logs->setSavePathAsker([&](const QString& offered) {
        proposed << offered;
        return QDir(elsewhere).filePath(QStringLiteral("mylog.txt"));
    });
    QTest::mouseClick(logs->saveButton(), Qt::LeftButton);
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(QFileInfo(proposed.first()).absolutePath(), documents);
    EXPECT_TRUE(QFileInfo::exists(QDir(elsewhere).filePath(QStringLiteral("mylog.txt"))));
    QTest::mouseClick(logs->saveButton(), Qt::LeftButton);
    ASSERT_EQ(proposed.size(), 2);
    EXPECT_EQ(QFileInfo(proposed.last()).absolutePath(), elsewhere);
    logs->close();

    // The file information window's dialog opens there too.
    const QString clip = test::makeClip(path(QStringLiteral("clip.mp4")), 1);
    FForm->sourcePanel()->AddFiles({clip});
    FForm->sourcePanel()->selectRows({0});
    FForm->sourcePanel()->propertiesAction()->trigger();
    TInfoForm* info = FForm->sourcePanel()->infoForm();
    ASSERT_TRUE(info->isVisible());
    auto* save = info->findChild<QPushButton*>(QStringLiteral("SaveBtn"));
    ASSERT_NE(save, nullptr);
    QString opened;
    // The file dialog is modal, so the timer fires inside its loop, reads the folder the dialog
    // opened in and rejects it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = dialog->directory().absolutePath();
        dialog->reject();
    });
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(opened, elsewhere);
    info->close();
}
