// The log window, the support bundle with its screenshot, and the shell actions of the main
// window.
#include "MediaServer.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "ZipEntries.h"
#include "app/AboutForm.h"
#include "app/AppCore.h"
#include "app/DownloaderUpdate.h"
#include "app/MainForm.h"
#include "downloader/DownloadProcess.h"
#include "downloader/DownloadRun.h"
#include "downloader/DownloaderPanel.h"
#include "log/AppLog.h"
#include "log/LogBook.h"
#include "log/LogBundle.h"
#include "log/LogForm.h"
#include "run/ConverterRun.h"
#include "run/ConvertingView.h"
#include "run/EncodeBar.h"
#include "settings/ConversionPanel.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Collects the captions of the menu's entries in menu order, leaving out separators so a list of
// expected captions need not hold their empty texts.
QStringList actionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

// A JPEG is progressive when its frame header is SOF2 (0xFFC2).
bool isProgressiveJpeg(const QByteArray& data) {
    // Walks the JPEG segment by segment. The scan starts at offset 2, past the two-byte
    // start-of-image marker. Each step reads a marker pair and a big-endian length that counts its
    // own two bytes but not the marker, so the next segment is 2 + length further on. For example,
    // an APP0 segment at offset 2 with length 16 moves the scan to offset 20. Data too short to
    // hold another marker and length ends the loop with false.
    for (qsizetype at = 2; at + 4 <= data.size();) {
        // A byte other than 0xFF where a marker should start means the layout is not understood,
        // which counts as not progressive.
        if (static_cast<uchar>(data.at(at)) != 0xFF)
            return false;
        const uchar marker = static_cast<uchar>(data.at(at + 1));
        if (marker == 0xC2)
            return true;
        // A baseline or extended sequential frame header, or a start of scan met before any frame
        // header, settles the answer as not progressive.
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xDA)
            return false;
        const int length =
            (static_cast<uchar>(data.at(at + 2)) << 8) | static_cast<uchar>(data.at(at + 3));
        at += 2 + length;
    }
    return false;
}

// The page of the log window under the tab captioned `tab` and, on a page with tabs of its own,
// its tab `subTab`.
QPlainTextEdit* logView(const TLogForm* window, const QString& tab, const QString& subTab = {}) {
    // Tabs are matched by caption. With no sub-tab asked for, the page's own view comes from the
    // window; otherwise the first tab widget found inside the page is searched by caption.
    const QTabWidget* pages = window->pages();
    for (int index = 0; index < pages->count(); ++index) {
        if (pages->tabText(index) != tab)
            continue;
        if (subTab.isEmpty())
            return window->pageView(index);
        const auto* subPages = pages->widget(index)->findChild<QTabWidget*>();
        // The loop ends at once when the page holds no tab widget. A matching sub-page that is not
        // a QPlainTextEdit gives null from qobject_cast.
        for (int sub = 0; subPages && sub < subPages->count(); ++sub) {
            if (subPages->tabText(sub) == subTab)
                return qobject_cast<QPlainTextEdit*>(subPages->widget(sub));
        }
    }
    // Reached only when no caption matched. The failure names the captions asked for, and null is
    // returned.
    ADD_FAILURE() << "no log page " << tab.toStdString() << " " << subTab.toStdString();
    return nullptr;
}

// Shows the tab captioned `tab` in the log window.
void showTab(const TLogForm* window, const QString& tab) {
    QTabWidget* pages = window->pages();
    // Every tab with the caption is made current in turn, so with duplicates the last one wins.
    // The assertion then fails the test when no tab matched and another page is still current.
    for (int index = 0; index < pages->count(); ++index) {
        if (pages->tabText(index) == tab)
            pages->setCurrentIndex(index);
    }
    ASSERT_EQ(pages->tabText(pages->currentIndex()), tab);
}

// The main window with its own per-user folders and home, so the desktop is the test's.
class LogWindow : public ::testing::Test {
protected:
    // HOME and XDG_CONFIG_HOME are pointed into the temporary folder before the core is built. The
    // desktop, documents and configuration the program finds therefore all lie under FRoot, and
    // the old values are kept for TearDown.
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        FSavedHome = qgetenv("HOME");
        FSavedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", FRoot.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FRoot.filePath(QStringLiteral("home/.config")).toUtf8());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
        FCore = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
        // The log is one instance shared by the whole test run, so its pages are emptied to keep
        // entries from earlier tests out of the checks on page contents.
        TAppLog& log = TAppLog::instance();
        for (TLogPage page : {TLogPage::MainLog, TLogPage::OtherLog, TLogPage::DVDCMDLog})
            log.clearPage(page);
    }
    // Puts the saved environment back so later tests see the real home and configuration folders
    // again.
    void TearDown() override {
        qputenv("HOME", FSavedHome);
        qputenv("XDG_CONFIG_HOME", FSavedConfig);
    }

    QTemporaryDir FRoot;
    QByteArray FSavedHome;
    QByteArray FSavedConfig;
    TBranding FBranding;
    test::TRecordingPrompt FPrompt;
    // Declared after the folder, so it is destroyed before the temporary folder it was built on is
    // removed.
    std::unique_ptr<TAppCore> FCore;
};

TEST_F(LogWindow, ShowsThePagesInTheirTabsAndClearsAndSavesTheShownOne) {
    TMainForm form(*FCore, FPrompt, {});
    form.show();
    AddToLog(0, QStringLiteral("main entry"));
    AddToLog(6, QStringLiteral("dvd command entry"));
    TAppLog::instance().appendToPage(TLogPage::OtherLog, {QStringLiteral("tool said")});

    // The DVD ripper's runner, as a stand-in giving its console lines.
    form.logBook()->setDVDConsoleLines([] { return QStringList{QStringLiteral("dvd console")}; });

    // The encode bar's Logs button and the converting view's Log button both go through
    // logRequested, hence two emissions for two clicks.
    QSignalSpy requested(form.converterRun(), &TConverterRun::logRequested);
    form.converterRun()->encodeBar()->logsButton()->click();
    form.converterRun()->convertingView()->logButton()->click();
    EXPECT_EQ(requested.count(), 2);
    TLogForm* window = form.logForm();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Encoder Logs"));
    QStringList tabs;
    for (int index = 0; index < window->pages()->count(); ++index)
        tabs << window->pages()->tabText(index);
    EXPECT_EQ(tabs, (QStringList{"Main", "Video/Audio Converter", "MPlayer", "Others",
                                 "Video Downloader", "DVD Ripper"}));
    // The encoder selector runs from Encoder 1 to Encoder 16, and the download selector starts on
    // the first download process.
    QComboBox* encoders = window->encoderSelector();
    EXPECT_EQ(encoders->itemText(0), QStringLiteral("Encoder 1"));
    EXPECT_EQ(encoders->itemText(encoders->count() - 1), QStringLiteral("Encoder 16"));
    EXPECT_EQ(window->downloadSelector()->currentText(), QStringLiteral("Download Process 1"));
    EXPECT_TRUE(logView(window, QStringLiteral("Main"))
                    ->toPlainText()
                    .contains(QStringLiteral("] main entry")));
    const QString dvd = QStringLiteral("DVD Ripper");
    EXPECT_EQ(logView(window, dvd, QStringLiteral("Console Output"))->toPlainText(),
              QStringLiteral("dvd console"));
    EXPECT_TRUE(logView(window, dvd, QStringLiteral("Command lines"))
                    ->toPlainText()
                    .contains(QStringLiteral("dvd command entry")));
    // Choosing another encoder changes what the Video/Audio Converter page shows: its text then
    // starts with that encoder's log and its command lines.
    encoders->setCurrentIndex(encoders->findText(QStringLiteral("Encoder 5")));
    EXPECT_TRUE(logView(window, QStringLiteral("Video/Audio Converter"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("Encoder 5 log\nEncoder 5 command lines:")));

    QString proposed;
    const QString saved = FRoot.filePath(QStringLiteral("saved.txt"));
    // The asker takes the place of the save dialog. It records the name offered and answers with a
    // path in the temporary folder, so nothing modal opens.
    window->setSavePathAsker([&](const QString& name) {
        proposed = name;
        return saved;
    });
    showTab(window, QStringLiteral("Others"));
    window->SaveBtnClick();
    // The page's own name, in a folder of the user's rather than the working folder.
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("EncoderLog3.txt"));
    EXPECT_TRUE(QFileInfo(proposed).isAbsolute()) << proposed.toStdString();
    // The file gets each page line followed by a newline, while the view shows the same line
    // without one.
    EXPECT_EQ(test::readTextFile(saved), QStringLiteral("tool said\n"));
    EXPECT_TRUE(FPrompt.messages.isEmpty());
    // A folder that does not exist makes the write fail. The window reports this through the
    // prompt with the Error caption and the path it tried.
    const QString unwritable = FRoot.filePath(QStringLiteral("no such folder/saved.txt"));
    window->setSavePathAsker([&](const QString&) { return unwritable; });
    window->SaveBtnClick();
    EXPECT_EQ(FPrompt.messages, QStringList{QStringLiteral("Cannot save ") + unwritable});
    EXPECT_EQ(FPrompt.captions, QStringList{QStringLiteral("Error")});

    showTab(window, QStringLiteral("Main"));
    // Clear selected empties only the shown page, so the Others page keeps its line. Clear all
    // then empties every page, the DVD ripper's sub-pages included.
    window->ClearSelectedClick();
    EXPECT_TRUE(logView(window, QStringLiteral("Main"))->toPlainText().isEmpty());
    EXPECT_EQ(logView(window, QStringLiteral("Others"))->toPlainText(),
              QStringLiteral("tool said"));
    window->ClearAllClick();
    EXPECT_TRUE(logView(window, QStringLiteral("Others"))->toPlainText().isEmpty());
    EXPECT_TRUE(logView(window, dvd, QStringLiteral("Command lines"))->toPlainText().isEmpty());
    form.close();
}

// "Log" in the middle of a download: the runners' lines so far are written to their log files
// and the page shows the selected one.
TEST_F(LogWindow, DownloaderPageShowsADownloadStillGoingOn) {
    // The media server serves the page the downloader fetches; the test needs the download of
    // slow.html to be still running once the first console line appears.
    test::TMediaServer server;
    ASSERT_TRUE(server.running());
    TMainForm form(*FCore, FPrompt, {});
    form.show();
    // Output goes under the temporary folder and sound playing is off for this run.
    form.conversionPanel()->store().conversion().OutputFolder =
        FRoot.filePath(QStringLiteral("Out"));
    form.conversionPanel()->store().program().PlaySound = false;
    TDownloaderPanel* panel = form.downloaderPanel();
    // With conversion of downloads off, only the download itself runs.
    panel->ConvertDownloadedBtn->setChecked(false);
    panel->LinkEdit->setText(server.url(QStringLiteral("slow.html")));
    // Return in the link box adds one entry for the link.
    QTest::keyClick(panel->LinkEdit, Qt::Key_Return);
    ASSERT_EQ(panel->frames().size(), 1);
    QTest::mouseClick(panel->StartDownloadBtn, Qt::LeftButton);
    const TDownloadProcess& runner = panel->run().runner(0);
    // Waits up to 60 seconds for the first console line from the first runner; until then there is
    // nothing to compare the log page with.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.GetConsoleOutput().isEmpty(); }, 60000));
    ASSERT_TRUE(panel->run().running());

    // What yt-dlp has said so far about the link, line for line, while it still runs.
    const QStringList said = runner.GetConsoleOutput();
    form.converterRun()->convertingView()->logButton()->click();
    TLogForm* window = form.logForm();
    ASSERT_EQ(window->downloadSelector()->currentText(), QStringLiteral("Download Process 1"));
    const QString page = logView(window, QStringLiteral("Video Downloader"))->toPlainText();
    // The page starts with the runner's lines so far, joined by newlines, and it names the link.
    EXPECT_TRUE(page.startsWith(said.join(QLatin1Char('\n')))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("slow.html"))) << page.toStdString();

    // Stops the download and waits for the run to end, so the form is not closed while a process
    // still goes on.
    QTest::mouseClick(panel->StopDownloadBtn, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->run().running(); }, 20000));
    form.close();
}

TEST_F(LogWindow, GenerateLogsPutsTheBundleWithAProgressiveScreenshotOnTheDesktop) {
    TMainForm form(*FCore, FPrompt, {});
    form.resize(640, 480);
    form.show();
    // The desktop is home/Desktop under the temporary folder, because SetUp pointed HOME there.
    const QString zipPath = FRoot.filePath(QStringLiteral("home/Desktop/Brivantor_log.zip"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(zipPath).path()));
    // A file already at the bundle's path has to be replaced: the zip read back must list exactly
    // the bundle's entry names.
    test::writeTextFile(zipPath, QStringLiteral("an earlier bundle"));

    // The call reports success, and the prompt's first message tells where the bundle went.
    EXPECT_TRUE(form.GenerateLogsMenuClick());
    EXPECT_EQ(FPrompt.messages.value(0),
              QStringLiteral("\"Brivantor_log.zip\" is created at your desktop.\n") + zipPath);
    const QList<test::TZipEntry> entries = test::readZipEntries(zipPath);
    QStringList names;
    for (const test::TZipEntry& entry : entries)
        names << entry.name;
    EXPECT_EQ(names, TLogBundle::EntryNames(true));
    // Looks an entry up by name and gives empty data when the bundle lacks it, so the check below
    // fails instead of reading out of range.
    const auto entryNamed = [&](const QString& name) {
        const qsizetype at = names.indexOf(name);
        return at < 0 ? QByteArray() : entries.at(at).data;
    };
    // The settings were saved first, so the copy is the window's current state.
    const QByteArray settings = entryNamed(QStringLiteral("settings.ini"));
    // Lowercasing lets the section header match in any letter case.
    EXPECT_TRUE(settings.toLower().contains("[options]")) << settings.left(200).toStdString();
    // The screenshot is the last entry. Its data must hold a progressive frame header and decode
    // to the same size as a fresh grab of the window.
    ASSERT_TRUE(names.last().endsWith(QLatin1String(".jpg"))) << names.last().toStdString();
    const QByteArray jpeg = entries.last().data;
    EXPECT_TRUE(isProgressiveJpeg(jpeg));
    const QImage picture = QImage::fromData(jpeg, "JPEG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), form.grab().size());
    form.close();
}

TEST_F(LogWindow, HelpAndToolsMenusOfferTheShellActions) {
    TMainForm form(*FCore, FPrompt, {});
    form.show();
    // The Help menu holds these eight entries in this order, separators aside.
    EXPECT_EQ(actionTexts(form.helpMenu()),
              (QStringList{"Homepage", "More free tools", "Contact technical support",
                           "Report a bug", "Supported video sites", "Update video downloader",
                           "Generate logs", "About"}));
    EXPECT_TRUE(actionTexts(form.toolsMenu()).contains(QStringLiteral("Scripts folder")));

    // "Scripts folder" makes the folder again when it went missing.
    const QString scripts = FCore->folders().scriptFolder();
    // The folder is deleted first, so the call has to make it again and hand back the same path
    // without any message.
    QDir(scripts).removeRecursively();
    EXPECT_EQ(FCore->PrepareScriptsFolder(), scripts);
    EXPECT_TRUE(QFileInfo(scripts).isDir());
    EXPECT_TRUE(FPrompt.messages.isEmpty());
    form.close();
}

// Stands in for the desktop's handlers: records what the program asks the desktop to open.
class TOpenedLinks : public QObject {
    Q_OBJECT
public:
    // Routing these schemes to this object makes every QDesktopServices::openUrl call for them
    // land in open, instead of in a browser or file manager. The slot is found by name, which
    // Q_INVOKABLE allows.
    TOpenedLinks() {
        for (const QString& scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Handlers stay registered until removed, so they are unset here and the routing ends with the
    // object's lifetime.
    ~TOpenedLinks() override {
        for (const QString& scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    Q_INVOKABLE void open(const QUrl& url) { urls << url.toString(); }

    QStringList urls;

private:
    static QStringList schemes() {
        return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")};
    }
};

// Triggers the first entry with the caption; an absent caption is recorded as a failure.
void triggerAction(const QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions()) {
        if (action->text() == caption) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no " << caption.toStdString() << " in the menu";
}

// The Help links open the branding's addresses with the desktop's handler; the
// Tools menu's "Scripts folder" opens the folder.
TEST_F(LogWindow, HelpLinksAndScriptsFolderOpenTheirTargets) {
    // The three Help addresses are set to known local values so the opened URLs can be compared
    // exactly. A new core is built because the fixture's core holds the unmodified branding.
    TBranding branding = test::withLocalLinks(FBranding);
    TGlobalVars links = branding.globalVars();
    links.HelpHomePageLink = QStringLiteral("http://127.0.0.1:9/home/");
    links.HelpMoreFreeToolsLink = QStringLiteral("http://127.0.0.1:9/tools");
    links.HelpSupportLink = QStringLiteral("http://127.0.0.1:9/support");
    branding.setGlobalVars(links);
    TAppCore core(
        FPrompt, branding,
        {test::outDir(), test::temporaryRoots(FRoot.path()), TToolLocations::systemSearchPath()});
    TMainForm form(core, FPrompt, {});
    form.show();
    TOpenedLinks opened;

    // Each of these five entries opens one URL. Report a bug opens the support address too, and
    // the supported sites' list is an https address.
    for (const char* caption : {"Homepage", "More free tools", "Contact technical support",
                                "Report a bug", "Supported video sites"})
        triggerAction(form.helpMenu(), QString::fromLatin1(caption));
    triggerAction(form.helpMenu(), QStringLiteral("About"));
    // The About box's homepage button adds a sixth URL, the homepage again.
    form.aboutForm()->findChild<QPushButton*>(QStringLiteral("HomepageBtn"))->click();
    ASSERT_EQ(opened.urls.size(), 6);
    EXPECT_EQ(opened.urls.mid(0, 4),
              (QStringList{links.HelpHomePageLink, links.HelpMoreFreeToolsLink,
                           links.HelpSupportLink, links.HelpSupportLink}));
    EXPECT_TRUE(opened.urls.at(4).startsWith(QStringLiteral("https://"))) << "the sites' list";
    EXPECT_EQ(opened.urls.at(5), links.HelpHomePageLink);
    form.aboutForm()->close();

    const QMenu* tools = form.toolsMenu();
    // The earlier URLs are dropped so that only the folder's own opening is compared.
    opened.urls.clear();
    const QString scripts = core.folders().scriptFolder();
    QDir(scripts).removeRecursively();
    // Triggering remakes the deleted folder, then opens it as a file URL of its absolute path.
    triggerAction(tools, QStringLiteral("Scripts folder"));
    EXPECT_TRUE(QFileInfo(scripts).isDir());
    EXPECT_EQ(opened.urls,
              QStringList{QUrl::fromLocalFile(QFileInfo(scripts).absoluteFilePath()).toString()});
    form.close();
}

TEST_F(LogWindow, ScriptsFolderThatCannotBeMadeIsReported) {
    const QString appData = FCore->folders().FAppDataFolder;
    ASSERT_TRUE(QDir().mkpath(appData));
    // A plain file named Script in the app data folder occupies the place where the folder must
    // go, so the folder cannot be made. The name is appended without a separator, so
    // FAppDataFolder is taken to end in one.
    test::writeTextFile(appData + QStringLiteral("Script"), QStringLiteral("a file in the way"));
    FCore->PrepareScriptsFolder();
    EXPECT_EQ(FPrompt.captions, QStringList{"Error"});
    EXPECT_EQ(FPrompt.messages, QStringList{"Cannot find or create script folder!"});
}

// A packaged yt-dlp answers "-U" by naming the package manager; that answer reaches the user.
TEST_F(LogWindow, UpdateVideoDownloaderShowsWhatTheToolSaid) {
    // Echoing its arguments shows that Start passes -U. The error line goes to standard error, and
    // the exit status is 1.
    const QString fake = test::writeTextFile(
        FRoot.filePath(QStringLiteral("fake-ytdl")),
        QStringLiteral("#!/bin/sh\necho \"args: $*\"\necho \"ERROR: use your package manager\" "
                       ">&2\nexit 1\n"));
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TDownloaderUpdate update;
    QSignalSpy finished(&update, &TDownloaderUpdate::finished);
    ASSERT_TRUE(update.Start(fake));
    ASSERT_TRUE(finished.wait(10000));
    // The finished text carries the lines of both streams.
    EXPECT_EQ(finished.at(0).at(0).toString(),
              QStringLiteral("args: -U\nERROR: use your package manager"));

    // A program that does not exist makes Start return false, yet finished is still sent, with a
    // non-empty text.
    EXPECT_FALSE(update.Start(FRoot.filePath(QStringLiteral("missing-ytdl"))));
    ASSERT_EQ(finished.count(), 2);
    EXPECT_FALSE(finished.at(1).at(0).toString().isEmpty());
}

} // namespace

#include "LogWindowTest.moc"
