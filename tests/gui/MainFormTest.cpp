#include "app/MainForm.h"

#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AboutForm.h"
#include "app/AppCore.h"
#include "log/AppLog.h"
#include "sources/SourceAdder.h"
#include "sources/SourcePanel.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
        FCore = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
    }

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
