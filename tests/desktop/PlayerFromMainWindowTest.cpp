// The preview and the trim editor opened where the user opens them: the real main window on the
// suite's X server, its list double-clicked and the windows' buttons pressed with the real
// pointer, the menus' own entries, and every question answered in the real message box. A
// window opened from a disabled main window is itself disabled unless it takes care; only this
// way in shows it.
#include "BoxAnswerer.h"
#include "Pointer.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/MainForm.h"
#include "platform/MessageBoxPrompt.h"
#include "player/ClickGauge.h"
#include "player/PreviewForm.h"
#include "player/PreviewSession.h"
#include "player/RangeEditorForm.h"
#include "player/TrimSession.h"
#include "run/BatchMonitor.h"
#include "run/ConverterRun.h"
#include "run/EncodeBar.h"
#include "settings/ConversionPanel.h"
#include "settings/EffectForm.h"
#include "sources/SourceList.h"
#include "sources/SourcePanel.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

constexpr int WaitMs = 15000;
constexpr double ClipSeconds = 6;
constexpr double FrameSeconds = 1.0 / 25;

class PlayerFromMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::pointerAvailable()) << "xdotool is not installed";
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
        QDir().mkpath(path(QStringLiteral("data/Brivantor")));
        QDir().mkpath(path(QStringLiteral("Out")));
        // FFmpeg, MPEG-4 and MP3 in AVI; trims applied.
        test::writeTextFile(path(QStringLiteral("data/Brivantor/Settings.ini")),
                            QStringLiteral("[Options]\nEncoder=1\nVEncoder=3\nAEncoder=1\n"
                                           "Container=0\nSub=0\nOut=%1\nUpdate=0\nplaysound=0\n"
                                           "trim=0\n")
                                .arg(path(QStringLiteral("Out"))));
        FClip = test::makeClip(path(QStringLiteral("clip.avi")), ClipSeconds,
                               QStringLiteral("320x240"));
        FCore = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList());
        FPrompt.setParent(FForm.get());
        FForm->resize(900, 600);
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
        FForm->sourcePanel()->AddFiles({FClip});
        ASSERT_EQ(list().count(), 1);
        FForm->sourcePanel()->selectRows({0});
    }

    void TearDown() override {
        if (!FForm)
            return;
        for (QWidget* window : {static_cast<QWidget*>(FForm->previewForm()),
                                static_cast<QWidget*>(FForm->rangeEditorForm())})
            window->close();
        FForm->converterRun()->monitor().StopRun();
        FForm->close();
        FForm.reset();
    }

    QString path(const QString& relative) const { return FRoot.filePath(relative); }
    TSourceList& list() { return FForm->sourcePanel()->sourceList(); }

    QAction* menuEntry(const QMenu* menu, const QString& text) const {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
        return nullptr;
    }

    // Presses a button of a window with the real pointer, once the window is on the screen.
    static void press(QWidget* window, const char* name) {
        auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // A click where the pointer already rests reaches the button late: each press moves it.
        static int presses = 0;
        test::pointerClick(test::centreOf(button) + QPoint(++presses % 2 == 0 ? 2 : -2, 0));
        // The press arrives through the X server; the events it makes are handled here.
        QCoreApplication::processEvents();
    }

    void doubleClickSource(int row) {
        QTableView* view = FForm->sourcePanel()->fileList();
        const QRect place = view->visualRect(view->model()->index(row, 0));
        test::pointerClick(view->viewport()->mapToGlobal(place.center()),
                           test::TPointerButton::Left, 2);
    }

    QStringList outputs() const {
        QStringList files;
        QDirIterator found(path(QStringLiteral("Out")), QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
        return files;
    }

    QTemporaryDir FRoot;
    TBranding FBranding;
    TMessageBoxPrompt FPrompt;
    test::TBoxAnswerer FAnswers;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TMainForm> FForm;
    QString FClip;
};

double durationOf(const QString& file) {
    const test::TRunResult probe =
        test::runProgram(test::toolOnPath(QStringLiteral("ffprobe")),
                         {QStringLiteral("-v"), QStringLiteral("error"),
                          QStringLiteral("-show_entries"), QStringLiteral("format=duration"),
                          QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    return probe.output.trimmed().toDouble();
}

} // namespace

TEST_F(PlayerFromMainWindow, ADoubleClickedSourcePlaysAndItsDelayAndVolumeChange) {
    doubleClickSource(0);
    TPreviewForm* preview = FForm->previewForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, WaitMs));
    EXPECT_FALSE(FForm->isEnabled());
    press(preview, "PlayBtn");
    const TPreviewSession& session = preview->session();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.position() >= 1; }, WaitMs))
        << "Play did nothing";
    EXPECT_TRUE(preview->positionLabel()->text().startsWith(QLatin1String("00:00:0")));

    const int volume = session.volume();
    press(preview, "AudioDelayUpBtn");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return preview->delaysLabel()->text() == QStringLiteral("0/0.1"); }, WaitMs))
        << preview->delaysLabel()->text().toStdString();
    press(preview, "VolumeUpBtn");
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.volume() == volume + 1; }, WaitMs));

    // Closing with the delay not saved, answering No: the entry keeps its delay, and the list
    // shows what the conversion will use, the stored delay.
    FAnswers.answer = QMessageBox::No;
    preview->close();
    EXPECT_TRUE(FAnswers.dead.isEmpty()) << FAnswers.dead.join('|').toStdString();
    EXPECT_EQ(FAnswers.texts,
              QStringList{QStringLiteral(
                  "Delay values for this video has been changed. Would you like to save it?")});
    EXPECT_EQ(list().item(0)->AudioDelay, 0);
    EXPECT_EQ(list().data(list().index(0, TSourceList::AudioDelayColumn)).toString(),
              QStringLiteral("0"));
    EXPECT_TRUE(FForm->isEnabled());
}

// Every way in gives a preview whose controls work, and gives back the window it came from.
TEST_F(PlayerFromMainWindow, EveryWayToThePreviewGivesAUsableWindow) {
    TPreviewForm* preview = FForm->previewForm();
    TEffectForm* effects = FForm->conversionPanel()->effectForm();
    struct TWayIn {
        const char* name;
        std::function<void()> open;
        QWidget* opener;
    };
    const QList<TWayIn> ways{
        {"double-click", [this] { doubleClickSource(0); }, FForm.get()},
        {"Tools > Delays",
         [this] { menuEntry(FForm->toolsMenu(), QStringLiteral("Delays"))->trigger(); },
         FForm.get()},
        {"Edit > Preview",
         [this] { menuEntry(FForm->editMenu(), QStringLiteral("Preview"))->trigger(); },
         FForm.get()},
        {"Filters > Preview",
         [this, effects] {
             press(FForm.get(), "EffectsBtn");
             ASSERT_TRUE(QTest::qWaitFor([&] { return effects->isVisible(); }, WaitMs));
             press(effects, "PreviewBtn");
         },
         effects},
    };
    for (const TWayIn& way : ways) {
        SCOPED_TRACE(way.name);
        way.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, WaitMs));
        EXPECT_FALSE(way.opener->isEnabled());
        EXPECT_TRUE(preview->findChild<QToolButton*>(QStringLiteral("PlayBtn"))->isEnabled());
        EXPECT_TRUE(preview->positionGauge()->isEnabled());
        preview->close();
        EXPECT_TRUE(way.opener->isEnabled());
    }
    effects->close();
    EXPECT_TRUE(FForm->isEnabled());
    EXPECT_TRUE(FAnswers.texts.isEmpty()) << FAnswers.texts.join('|').toStdString();
}

TEST_F(PlayerFromMainWindow, TheTrimEditorSetsTheRangeTheConversionKeeps) {
    const QString trimEntry = QStringLiteral("Trim (Enable/disable under settings window)");
    TRangeEditorForm* editor = FForm->rangeEditorForm();
    const auto openEditor = [&] {
        menuEntry(FForm->toolsMenu(), trimEntry)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }, WaitMs));
        EXPECT_FALSE(FForm->isEnabled());
        // Every control within the screen, where the pointer can reach it.
        EXPECT_TRUE(editor->screen()->geometry().contains(editor->frameGeometry()))
            << editor->frameGeometry().width();
    };
    const auto pressUntil = [&](const char* button, QLabel* label, const QString& text) {
        press(editor, button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == text; }, WaitMs))
            << button << ": " << label->text().toStdString();
    };

    // Changed and closed, answering No: the entry keeps its range, and the list shows the length
    // the conversion will keep.
    openEditor();
    pressUntil("Start +1 sec", editor->startLabel(), QStringLiteral("00:00:01"));
    FAnswers.answer = QMessageBox::No;
    editor->close();
    EXPECT_TRUE(FForm->isEnabled());
    EXPECT_EQ(FAnswers.texts,
              QStringList{QStringLiteral("Values changed. Would you like to save them?")});
    EXPECT_EQ(list().item(0)->StartPosition, 0);
    EXPECT_EQ(list().item(0)->EndPosition, 6);
    EXPECT_EQ(list().durationText(0), QStringLiteral("00:00:06"));

    // Set 2..4 with the controls, saved: no question, and the conversion keeps two seconds.
    openEditor();
    pressUntil("Start +1 sec", editor->startLabel(), QStringLiteral("00:00:01"));
    pressUntil("Start +1 sec", editor->startLabel(), QStringLiteral("00:00:02"));
    pressUntil("End -1 sec", editor->endLabel(), QStringLiteral("00:00:05"));
    pressUntil("End -1 sec", editor->endLabel(), QStringLiteral("00:00:04"));
    press(editor, "Save Changes");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list().item(0)->EndPosition == 4; }, WaitMs));
    editor->close();
    EXPECT_EQ(FAnswers.texts.size(), 1) << FAnswers.texts.join('|').toStdString();
    EXPECT_TRUE(FAnswers.dead.isEmpty()) << FAnswers.dead.join('|').toStdString();
    ASSERT_TRUE(FForm->isEnabled());
    EXPECT_EQ(list().item(0)->StartPosition, 2);

    QSignalSpy ended(&FForm->converterRun()->monitor(), &TBatchMonitor::runEnded);
    press(FForm.get(), "EncodeButton");
    ASSERT_TRUE(ended.wait(60000)) << FAnswers.texts.join('|').toStdString();
    const QStringList files = outputs();
    ASSERT_EQ(files.size(), 1);
    EXPECT_NEAR(durationOf(files.first()), 2.0, 2 * FrameSeconds) << files.first().toStdString();
}
