/*
 * Drives the main window and checks its title, tabs, menus and startup log lines, the modal About
 * box, the add dialogs' remembered folder, the state saved on each way of leaving, the filters
 * window and the encode button's messages. Windows run on cores built over the fixture's temporary
 * folder. Tests about saved state build a second core on the same folder after the first window is
 * gone, so the second start reads what the first one wrote. The recording prompt collects each
 * message and caption, and the tests compare those instead of seeing dialogs. The quick encode job
 * runs ffmpeg from the search path on short clips made in the folder.
 */
#include "app/MainForm.h"

#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AboutForm.h"
#include "app/AppCore.h"
#include "log/AppLog.h"
#include "platform/ArgumentLine.h"
#include "run/BatchMonitor.h"
#include "run/ConverterRun.h"
#include "run/EncodeBar.h"
#include "run/MyProcess.h"
#include "settings/AdvancedOptionsForm.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionPanel.h"
#include "settings/EffectForm.h"
#include "settings/SettingsStore.h"
#include "sources/SourceAdder.h"
#include "sources/SourcePanel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

class MainWindow : public ::testing::Test {
protected:
    // Loads the branding from the build's output folder, then builds a core whose per-user folders
    // sit under FRoot.
    void SetUp() override {
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
        FCore = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
    }

    // Unlike the log window tests' helper, this one keeps separators, which show as empty texts.
    // The tests here only look for one caption with contains.
    static QStringList actionTexts(const QMenu* menu) {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text();
        return texts;
    }

    QTemporaryDir FRoot;
    TBranding FBranding;
    test::TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
};

} // namespace

TEST_F(MainWindow, ShowsTitleTabsAndMenus) {
    TMainForm form(*FCore, FPrompt, {});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brivantor"));
    ASSERT_EQ(form.mainPages()->count(), 3);
    EXPECT_EQ(form.mainPages()->tabText(0), QStringLiteral("Video Converter"));
    EXPECT_EQ(form.mainPages()->tabText(1), QStringLiteral("Video Downloader"));
    EXPECT_EQ(form.mainPages()->tabText(2), QStringLiteral("DVD Ripper"));
    EXPECT_EQ(form.fileMenu()->title(), QStringLiteral("File"));
    EXPECT_TRUE(actionTexts(form.fileMenu()).contains(QStringLiteral("Exit")));
    EXPECT_EQ(form.editMenu()->title(), QStringLiteral("Edit"));
    EXPECT_EQ(form.toolsMenu()->title(), QStringLiteral("Tools"));
    EXPECT_TRUE(actionTexts(form.helpMenu()).contains(QStringLiteral("About")));

    // The log is shared by all tests, so only entries added by showing this window are examined.
    // The last four of them are the version, the OS, the CPU and an empty line.
    const qsizetype before = TAppLog::instance().page(TLogPage::MainLog).size();
    form.show();
    const QStringList logged = TAppLog::instance().page(TLogPage::MainLog).mid(before);
    ASSERT_GE(logged.size(), 4);
    EXPECT_TRUE(logged[logged.size() - 4].endsWith(QStringLiteral("] Version: ") +
                                                   FBranding.globalVars().Version));
    EXPECT_TRUE(logged[logged.size() - 3].contains(QStringLiteral("] OS: ")));
    EXPECT_TRUE(logged[logged.size() - 2].contains(QStringLiteral("] CPU: ")));
    EXPECT_EQ(logged.last(), QString());
    form.close();
}

TEST_F(MainWindow, AboutBoxDisablesTheMainWindowUntilClosed) {
    TMainForm form(*FCore, FPrompt, {});
    form.show();
    // While the About box is open the main window is disabled; the OK button hides the box and
    // enables the window again.
    form.AboutMenuClick();
    TAboutForm* about = form.aboutForm();
    ASSERT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
    EXPECT_FALSE(form.isEnabled());
    EXPECT_EQ(about->versionText(), QStringLiteral("Version: ") + FBranding.globalVars().Version);
    EXPECT_TRUE(about->copyrightText().contains(FBranding.globalVars().CopyRight));
    EXPECT_NE(about->findChild<QPushButton*>(QStringLiteral("HomepageBtn")), nullptr);
    EXPECT_EQ(about->findChild<QPushButton*>(QStringLiteral("HomepageBtn"))->text(),
              QStringLiteral("Visit Homepage"));
    about->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(form.isEnabled());
    form.close();
}

TEST_F(MainWindow, RemembersTheFolderTheAddDialogsLastOpened) {
    const QString folder = FRoot.filePath(QStringLiteral("videos"));
    QDir().mkpath(folder);
    {
        TMainForm form(*FCore, FPrompt, {});
        form.show();
        form.sourcePanel()->adder().AddFolder(folder);
        form.close();
    }
    auto restarted = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
    TMainForm form(*restarted, FPrompt, {});
    form.show();
    EXPECT_EQ(form.sourcePanel()->adder().lastOpenedDir(), folder);
    form.close();
}

namespace {

// Builds one job that runs ffmpeg from the search path to turn the source into MPEG-4 video with
// MP2 audio. The -y flag lets ffmpeg overwrite an existing output without asking, and both paths
// are quoted for the argument line.
TEncodeJob quickJob(const QString& source, const QString& output) {
    TEncodeJob job;
    job.ProcessPath = test::toolOnPath(QStringLiteral("ffmpeg"));
    job.ProcessType = TProcessType::ffmpeg;
    job.CommandLine = QStringLiteral(" -y -i ") + TArgumentLine::quoted(source) +
                      QStringLiteral(" -c:v mpeg4 -c:a mp2 ") + TArgumentLine::quoted(output);
    job.SourceFileName = source;
    job.SourceDuration = 1;
    job.EncodingInformation = QStringLiteral(" Encoding");
    job.EncodingOutputFilePath = output;
    return job;
}

// Returns the first entry with exactly this caption, or records a failure and returns null.
QAction* menuAction(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}

} // namespace

// The close box, File > Exit and the post-encode action "Close" keep the same state: the
// profile, the codecs, the codec options and the window's size.
TEST_F(MainWindow, EveryWayOutSavesTheSameState) {
    const QString clip = test::makeClip(FRoot.filePath(QStringLiteral("clip.mp4")), 0.5);
    struct TWayOut {
        const char* name;
        std::function<void(TMainForm&)> leave;
    };
    // The three ways out are run in turn, each on fresh cores over the same folder.
    const QList<TWayOut> waysOut{
        {"close box", [](TMainForm& form) { form.close(); }},
        {"File > Exit",
         [](TMainForm& form) { menuAction(form.fileMenu(), QStringLiteral("Exit"))->trigger(); }},
        {"post-encode Close",
         [&](TMainForm& form) {
             TConverterRun* run = form.converterRun();
             // With an empty sound search path, the run has nowhere to look for a sound when it
             // ends.
             run->monitor().setSoundSearchPath({});
             // The job builder is replaced, so the run resets the monitor and then encodes one
             // quick job on the first encoder.
             run->setJobBuilder([&](TBatchMonitor& monitor, QString&) {
                 monitor.ResetRun();
                 monitor.Encoder(0).EncodeJobs()
                     << quickJob(clip, FRoot.filePath(QStringLiteral("out.avi")));
                 return true;
             });
             // With the post-encode action set to close, the window closes itself when the run is
             // done. The wait ends once the monitor stops running.
             form.conversionPanel()->store().program().PostEncodeAction = peClose;
             run->StartBtnClick();
             ASSERT_TRUE(QTest::qWaitFor([&] { return !run->monitor().running(); }, 60000));
         }},
    };
    int way = 0;
    for (const TWayOut& wayOut : waysOut) {
        SCOPED_TRACE(wayOut.name);
        // Each round uses its own values, so a value saved by an earlier round cannot pass. For
        // example, round 1 picks profile 1, codec vcMpeg4 + 1, bitrate 701 and size 910 by 610.
        const QSize size(900 + 10 * way, 600 + 10 * way);
        const QString bitrate = QString::number(700 + way);
        {
            auto core = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
            TMainForm form(*core, FPrompt, {});
            form.show();
            TConversionPanel* panel = form.conversionPanel();
            panel->ProfileListChange(way);
            panel->findChild<QComboBox*>(QStringLiteral("VideoEncoderList"))
                ->setCurrentIndex(vcMpeg4 + way);
            panel->advancedOptionsForm()
                ->findChild<QComboBox*>(QStringLiteral("VideobitrateList"))
                ->setCurrentText(bitrate);
            form.resize(size);
            wayOut.leave(form);
            EXPECT_FALSE(form.isVisible());
        }
        // A new core on the same folder reads what the closed window saved.
        auto core = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
        TMainForm form(*core, FPrompt, {});
        form.show();
        const TSettingsStore& store = form.conversionPanel()->store();
        EXPECT_EQ(store.windowState().ProfileIndex, way);
        EXPECT_EQ(store.conversion().VideoCodecIndex, vcMpeg4 + way);
        EXPECT_EQ(store.conversion().VideoBitrate, bitrate);
        EXPECT_EQ(form.size(), size);
        form.close();
        ++way;
    }
}

TEST_F(MainWindow, TheFiltersWindowListsTheSources) {
    const QString first = test::makeClip(FRoot.filePath(QStringLiteral("first.mp4")), 1);
    const QString second = test::makeClip(FRoot.filePath(QStringLiteral("second.mp4")), 1);
    TMainForm form(*FCore, FPrompt, {});
    form.show();
    // The effects window lists the sources by file name, in the order they were added, and selects
    // the first.
    form.sourcePanel()->AddFiles({first, second});
    menuAction(form.toolsMenu(), QStringLiteral("Video-Audio Effects"))->trigger();
    TEffectForm* filters = form.conversionPanel()->effectForm();
    ASSERT_TRUE(filters->isVisible());
    EXPECT_EQ(filters->fileNames(),
              QStringList({QStringLiteral("first.mp4"), QStringLiteral("second.mp4")}));
    EXPECT_EQ(filters->findChild<QComboBox*>(QStringLiteral("FileList"))->currentIndex(), 0);
    filters->close();
    form.close();
}

TEST_F(MainWindow, EncodeSaysWhenTheListIsEmptyAndWhereTheScriptWent) {
    TMainForm form(*FCore, FPrompt, {});
    form.show();
    TConverterRun* run = form.converterRun();
    run->monitor().setSoundSearchPath({});
    QPushButton* encode = run->encodeBar()->encodeButton();
    // With no sources, Encode only says so: nothing runs and the button stays enabled.
    QTest::mouseClick(encode, Qt::LeftButton);
    EXPECT_EQ(FPrompt.messages,
              QStringList(QStringLiteral(
                  "There are no files to convert. Please add files to the list first.")));
    EXPECT_FALSE(run->monitor().running());
    EXPECT_TRUE(encode->isEnabled());

    FPrompt.messages.clear();
    form.sourcePanel()->AddFiles({test::makeClip(FRoot.filePath(QStringLiteral("clip.mp4")), 1)});
    ConversionSettings& settings = form.conversionPanel()->store().conversion();
    // With ExportScript on, encoding also writes the command lines to a script in the scripts
    // folder, marked executable, and reports its path with the Info caption.
    settings.ExportScript = true;
    settings.OutputFolder = FRoot.filePath(QStringLiteral("out"));
    QTest::mouseClick(encode, Qt::LeftButton);
    ASSERT_EQ(FPrompt.messages.size(), 1) << FPrompt.messages.join('\n').toStdString();
    const QString said = FPrompt.messages.first();
    const QString prefix = QStringLiteral("The command lines were written to the script ");
    ASSERT_TRUE(said.startsWith(prefix)) << said.toStdString();
    // The script path is whatever follows the fixed prefix of the message.
    const QString script = said.mid(prefix.size());
    EXPECT_TRUE(script.startsWith(FCore->folders().scriptFolder())) << script.toStdString();
    EXPECT_TRUE(QFileInfo(script).isExecutable());
    EXPECT_EQ(FPrompt.captions.last(), QStringLiteral("Info"));
    // The encode itself still runs, so the window is closed only after the monitor stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->monitor().running(); }, 60000));
    form.close();
}
