// The converter tab's source list as the user meets it, drawn off screen, on real media.
#include "sources/SourcePanel.h"

#include "../core/SourceMediaFixture.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/MainForm.h"
#include "platform/MediaInfoLibrary.h"
#include "sources/FileInfoItem.h"
#include "sources/InfoForm.h"
#include "sources/PleaseWaitForm.h"
#include "sources/SourceAdder.h"
#include "sources/SourceList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Returns all entries of a combo box in order, to compare whole selector contents.
QStringList itemsOf(const QComboBox* selector) {
    QStringList items;
    for (int i = 0; i < selector->count(); ++i)
        items << selector->itemText(i);
    return items;
}

// Returns the menu entry texts, used to check that the main window's menus carry the panel's
// commands.
QStringList actionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// What the list shows when the pointer rests on it at `place`.
QString hintAt(const QTableView* list, const QPoint& place) {
    // The tool tip event is sent straight to the viewport with both local and global positions, as
    // a resting pointer would produce. The hint is then read back from QToolTip, and an empty
    // string means no tip was shown.
    QHelpEvent rest(QEvent::ToolTip, place, list->viewport()->mapToGlobal(place));
    QApplication::sendEvent(list->viewport(), &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The media files are made once for the whole suite and shared by every test. Each test gets its
// own core, prompt and a shown panel of 600 by 400.
class SourcePanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The media info library is loaded, with an empty path, before any file is made or probed.
        TMediaInfoLibrary::instance().load(QString());
        media = std::make_unique<QTemporaryDir>();
        const QString root = media->path();
        // Creates an MKV with English and French audio tracks. movie.srt is written next to
        // movie.mp4 so that it can be found as that clip's subtitle file, and tone.mp3 carries
        // audio only.
        twoAudio = makeTwoAudioMkv(root, QStringLiteral("two audio.mkv"), QStringLiteral("eng"),
                                   QStringLiteral("fre"), true);
        movie = makeClip(root + QStringLiteral("/movie.mp4"), 2);
        writeTextFile(root + QStringLiteral("/movie.srt"), QStringLiteral("1\n"));
        tone = makeAudioOnly(root + QStringLiteral("/tone.mp3"));
    }
    // Frees the shared folder and its files after the last test.
    static void TearDownTestSuite() { media.reset(); }

    void SetUp() override {
        ASSERT_TRUE(branding.Load(TBranding::BrandingFilePath(outDir())));
        core = test::makeBuiltCore(prompt, branding, root.path());
        panel = std::make_unique<TSourcePanel>(*core, prompt);
        // A fixed size keeps row positions, and the free area below the rows, predictable for the
        // hint test.
        panel->resize(600, 400);
        panel->show();
    }

    // The panel is destroyed before the core and prompt it refers to.
    void TearDown() override { panel.reset(); }

    TSourceList& list() { return panel->sourceList(); }

    QTemporaryDir root;
    TBranding branding;
    TRecordingPrompt prompt;
    std::unique_ptr<TAppCore> core;
    std::unique_ptr<TSourcePanel> panel;

    static inline std::unique_ptr<QTemporaryDir> media;
    static inline QString twoAudio, movie, tone;
};

} // namespace

// The adder emits addingFile for each file while adding is under way. The handler samples the wait
// window and the panel at that moment, because once AddFiles returns the wait window is hidden
// again.
TEST_F(SourcePanelTest, PleaseWaitShowsWhileAddingAndTheListShowsEachSource) {
    QStringList statuses;
    bool panelEnabled = true;
    bool waitVisibleAndEnabled = false;
    QObject::connect(&panel->adder(), &TSourceAdder::addingFile, [&](const QString&) {
        statuses << panel->pleaseWaitForm()->status();
        panelEnabled = panel->isEnabled();
        waitVisibleAndEnabled = panel->pleaseWaitForm()->isVisible() &&
                                panel->pleaseWaitForm()->isEnabled() &&
                                panel->pleaseWaitForm()->abortButton()->isEnabled();
    });
    panel->AddFiles({twoAudio, tone});
    // The status shows the file name only, without its folder.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("two audio.mkv"), QStringLiteral("tone.mp3")}));
    EXPECT_FALSE(panelEnabled);
    EXPECT_TRUE(waitVisibleAndEnabled);
    EXPECT_FALSE(panel->pleaseWaitForm()->isVisible());
    // Afterwards the status returns to its idle text, and the list draws updates again.
    EXPECT_EQ(panel->pleaseWaitForm()->status(), QStringLiteral("Adding files, please wait..."));
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(panel->fileList()->updatesEnabled());

    const QAbstractItemModel* model = panel->fileList()->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File Name"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("two audio.mkv"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("00:00:02"));
    EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(model->index(1, 3).data().toString(), QStringLiteral("0"));
    // The adder remembers the folder of the files it added.
    EXPECT_EQ(panel->adder().lastOpenedDir(), media->path());
}

// The abort is clicked from a zero timer, which runs only while AddFiles is processing events, so
// the wait window has to handle input during a probe. That run keeps no sources, and the stop flag
// is cleared so the next AddFiles succeeds.
TEST_F(SourcePanelTest, TheAbortButtonStopsAddingWhileAProbeRuns) {
    const QMetaObject::Connection clickAbort =
        QObject::connect(&panel->adder(), &TSourceAdder::addingFile, panel.get(), [&] {
            QTimer::singleShot(0, panel.get(),
                               [&] { panel->pleaseWaitForm()->abortButton()->click(); });
        });
    panel->AddFiles({twoAudio, movie, tone});
    // The connection is removed so that the second AddFiles is not aborted as well.
    QObject::disconnect(clickAbort);
    EXPECT_EQ(list().count(), 0);
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_FALSE(core->FFileAddingStoppedByUser);
    panel->AddFiles({tone});
    EXPECT_EQ(list().count(), 1);
}

// The selectors show the streams of the selected row. Changing a selector writes into that
// source's item, and selecting another row reloads the selectors from that item.
TEST_F(SourcePanelTest, SelectorsFollowTheSelectedRowAndWriteChoicesBack) {
    panel->AddFiles({twoAudio, movie});
    ASSERT_EQ(list().count(), 2);
    QComboBox* audio = panel->audioSelector();
    QComboBox* kind = panel->subtitleKindSelector();
    QComboBox* subtitle = panel->subtitleSelector();

    panel->selectRows({0});
    ASSERT_EQ(audio->count(), 2);
    EXPECT_TRUE(audio->itemText(0).startsWith(QStringLiteral("1. ENG, AAC (LC)")));
    EXPECT_TRUE(audio->itemText(1).startsWith(QStringLiteral("2. FRE, AAC (LC)")));
    EXPECT_EQ(audio->currentIndex(), 0);
    // The MKV opens on its embedded subtitle, while movie.mp4 opens on the srt file beside it.
    EXPECT_EQ(kind->currentText(), QStringLiteral("Embedded"));
    EXPECT_EQ(itemsOf(subtitle), QStringList{QStringLiteral("ENG, SUBTITLE (SRT)")});
    audio->setCurrentIndex(1);
    EXPECT_EQ(list().item(0)->AudioIndex, 1);

    panel->selectRows({1});
    EXPECT_EQ(kind->currentText(), QStringLiteral("Subtitle Files"));
    EXPECT_EQ(itemsOf(subtitle), QStringList{media->path() + QStringLiteral("/movie.srt")});
    EXPECT_EQ(subtitle->currentIndex(), 0);
    // Choosing Embedded for a file without embedded subtitles leaves the subtitle list empty but
    // still records the kind on the item.
    kind->setCurrentText(QStringLiteral("Embedded"));
    EXPECT_EQ(list().item(1)->SelectedSubtitleType, TSubtitleType::embedded);
    EXPECT_EQ(subtitle->count(), 0);

    panel->selectRows({0});
    EXPECT_EQ(audio->currentIndex(), 1);
    // With no row selected, the selectors are emptied.
    panel->SelectNoneClick();
    EXPECT_EQ(audio->count(), 0);
    EXPECT_EQ(subtitle->count(), 0);
    // The choices stayed with their sources.
    EXPECT_EQ(list().item(0)->AudioIndex, 1);
    EXPECT_EQ(list().item(1)->SelectedSubtitleType, TSubtitleType::embedded);
}

// With the top row among those selected, Up rotates the selected rows: rows 0 and 1 trade places
// here, and in the ten-thousand test the first row ends up last. The selection moves with the
// rows.
TEST_F(SourcePanelTest, UpDownRemoveAndSelectionCommandsKeepRowsAndSourcesTogether) {
    panel->AddFiles({twoAudio, movie, tone});
    ASSERT_EQ(list().count(), 3);
    panel->selectRows({0, 1});
    panel->UpClick();
    EXPECT_EQ(list().item(0)->FilePath, movie);
    EXPECT_EQ(list().item(1)->FilePath, twoAudio);
    EXPECT_EQ(panel->selectedRows(), (QList<int>{0, 1}));
    panel->selectRows({2});
    // Down on the last row leaves the order as it was.
    panel->DownClick();
    EXPECT_EQ(list().item(2)->FilePath, tone);
    EXPECT_EQ(panel->selectedRows(), QList<int>{2});

    // Reverse selection selects exactly the rows that were not selected.
    panel->ReverseSelectionClick();
    EXPECT_EQ(panel->selectedRows(), (QList<int>{0, 1}));
    panel->RemoveClick();
    ASSERT_EQ(list().count(), 1);
    EXPECT_EQ(list().item(0)->FilePath, tone);
    panel->SelectAllClick();
    EXPECT_EQ(panel->audioSelector()->count(), 1);

    // A second panel, whose prompt answers no, keeps its list after Remove All, and the question
    // is asked exactly once.
    TRecordingPrompt no(false);
    TSourcePanel other(*core, no);
    other.AddFiles({tone});
    other.RemoveAllClick();
    EXPECT_EQ(other.sourceList().count(), 1);
    EXPECT_EQ(no.questions, QStringList{QStringLiteral("Remove All: Remove all from file list?")});
    panel->RemoveAllClick();
    EXPECT_EQ(list().count(), 0);
    EXPECT_EQ(panel->audioSelector()->count(), 0);
}

// Resting on the list names how many files it holds; resting on a row names that file's path.
TEST_F(SourcePanelTest, TheListsHintCountsItsFiles) {
    // With a 400-pixel panel and at most three rows, a point 5 pixels above the viewport's bottom
    // lies below every row.
    const QTableView* files = panel->fileList();
    const QPoint belowTheRows(20, files->viewport()->height() - 5);
    EXPECT_EQ(hintAt(files, belowTheRows), QStringLiteral("List of files (0 files)"));
    panel->AddFiles({twoAudio, movie, tone});
    ASSERT_EQ(list().count(), 3);
    EXPECT_EQ(hintAt(files, belowTheRows), QStringLiteral("List of files (3 files)"));
    // Resting on the centre of a row's cell gives that file's full path instead of the count.
    EXPECT_EQ(hintAt(files, files->visualRect(files->model()->index(1, 0)).center()), movie);
    panel->selectRows({0, 2});
    panel->RemoveClick();
    EXPECT_EQ(hintAt(files, belowTheRows), QStringLiteral("List of files (1 files)"));
    panel->RemoveAllClick();
    EXPECT_EQ(hintAt(files, belowTheRows), QStringLiteral("List of files (0 files)"));
}

TEST_F(SourcePanelTest, TheDeleteKeyRemovesTheSelectedRowsAndNoFileIsListedTwice) {
    // Duplicates are dropped both within one call and across calls: the second movie and the
    // second tone add nothing, which leaves three rows.
    panel->AddFiles({twoAudio, movie, tone, movie});
    panel->AddFiles({tone});
    ASSERT_EQ(list().count(), 3);
    EXPECT_EQ(list().item(2)->FilePath, tone);

    // The Delete shortcut is looked up only for the window that holds focus, so the test waits for
    // activation before pressing the key.
    panel->windowHandle()->requestActivate();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel->windowHandle(); }));
    panel->fileList()->setFocus();
    panel->selectRows({0, 2});
    // Through the window, as the display delivers it, so that shortcuts are looked up.
    QTest::keyClick(panel->windowHandle(), Qt::Key_Delete);
    ASSERT_EQ(list().count(), 1);
    EXPECT_EQ(list().item(0)->FilePath, movie);
    EXPECT_EQ(panel->removeAction()->shortcut(), QKeySequence(QKeySequence::Delete));
    // Delete removes the rows without asking.
    EXPECT_TRUE(prompt.questions.isEmpty());
    panel->AddFiles({tone});
    EXPECT_EQ(list().count(), 2) << "a removed file can be added again";
}

TEST_F(SourcePanelTest, DroppedFilesAreAddedAndTheOthersNamed) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(media->path()), QUrl::fromLocalFile(tone),
                  QUrl::fromLocalFile(media->path() + QStringLiteral("/movie.srt"))});
    // Drag and drop events go to the top-level window. The folder and the srt are refused and only
    // the mp3 is added; the list and the message are checked with timed waits.
    QWidget* target = panel->window();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    QTRY_COMPARE_WITH_TIMEOUT(list().count(), 1, 10000);
    EXPECT_EQ(list().item(0)->FilePath, tone);
    // What was not taken is named once.
    QTRY_COMPARE_WITH_TIMEOUT(prompt.messages.size(), 1, 10000);
    EXPECT_TRUE(
        prompt.messages.at(0).contains(QStringLiteral("Folder, not a file: ") + media->path()));
    EXPECT_TRUE(prompt.messages.at(0).contains(QStringLiteral("Not a source file: ") +
                                               media->path() + QStringLiteral("/movie.srt")));
}

TEST_F(SourcePanelTest, PropertiesShowsTheReportAndSaveWritesItVerbatim) {
    panel->AddFiles({twoAudio});
    // Properties does nothing when no row is selected. With a selected row it opens the info
    // window and disables the panel until OK is pressed.
    panel->Properties1Click(); // no selected row: nothing
    EXPECT_FALSE(panel->infoForm()->isVisible());
    panel->selectRows({0});
    panel->Properties1Click();
    TInfoForm* info = panel->infoForm();
    ASSERT_TRUE(info->isVisible());
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Properties"));
    EXPECT_FALSE(panel->isEnabled());
    QTreeWidget* table = info->infos();
    EXPECT_EQ(table->headerItem()->text(0), QStringLiteral("Field"));
    EXPECT_EQ(table->headerItem()->text(1), QStringLiteral("Value"));
    ASSERT_GT(table->topLevelItemCount(), 5);
    EXPECT_EQ(table->topLevelItem(0)->text(0), QStringLiteral("General"));
    EXPECT_EQ(table->topLevelItem(0)->text(1), QString());
    EXPECT_EQ(panel->propertiesAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));

    EXPECT_EQ(info->proposedFileName(), QStringLiteral("BrivantorFileInfo.txt"));
    const QString saved = root.filePath(info->proposedFileName());
    // Saving writes the shown report text unchanged. Saving into a folder that does not exist
    // returns false and reports it under the caption Error.
    ASSERT_TRUE(info->SaveReport(saved));
    EXPECT_EQ(readTextFile(saved), info->report().text());
    EXPECT_FALSE(info->SaveReport(root.filePath(QStringLiteral("none/x.txt"))));
    EXPECT_EQ(prompt.captions.value(0), QStringLiteral("Error"));

    // OK hides the window, clears the table and re-enables the panel.
    info->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(table->topLevelItemCount(), 0);
    EXPECT_TRUE(panel->isEnabled());
}

// Ten thousand items are appended straight to the list without probing. The names are zero-padded
// to five digits, so clip00000 is the first item.
TEST_F(SourcePanelTest, TenThousandSourcesSelectMoveAndRemove) {
    for (int i = 0; i < 10000; ++i) {
        auto item = std::make_unique<TFileInfoItem>();
        item->FilePath = QStringLiteral("/media/clip%1.mkv").arg(i, 5, 10, QLatin1Char('0'));
        list().Append(std::move(item), QStringLiteral("00:00:10"));
    }
    panel->SelectAllClick();
    EXPECT_EQ(panel->selectedRows().size(), 10000);
    panel->UpClick(); // every row selected: the first ends up last
    EXPECT_EQ(list().item(9999)->FilePath, QStringLiteral("/media/clip00000.mkv"));
    EXPECT_EQ(panel->selectedRows().size(), 10000);
    panel->ReverseSelectionClick();
    EXPECT_TRUE(panel->selectedRows().isEmpty());
    panel->selectRows({0, 2, 4, 9999});
    panel->RemoveClick();
    EXPECT_EQ(list().count(), 9996);
    // After the removal, the view's model has the same number of rows as the list.
    EXPECT_EQ(panel->fileList()->model()->rowCount(), 9996);
}

TEST_F(SourcePanelTest, MainWindowMenusAndTheListFileArgument) {
    const QString listFile = writeTextFile(root.filePath(QStringLiteral("SOURCES.TXT")),
                                           tone + QLatin1Char('\n') + movie + QLatin1Char('\n'));
    // The fixture's panel is dropped before the main window builds its own panel over the same
    // core. The list file holds one path per line, and its sources appear in file order.
    panel.reset();
    TMainForm form(*core, prompt, {listFile});
    EXPECT_TRUE(actionTexts(form.fileMenu()).contains(QStringLiteral("Add Folder Tree")));
    EXPECT_TRUE(actionTexts(form.editMenu()).contains(QStringLiteral("Select All")));
    EXPECT_TRUE(actionTexts(form.toolsMenu()).contains(QStringLiteral("File Info")));
    form.show();
    TSourceList& sources = form.sourcePanel()->sourceList();
    ASSERT_EQ(sources.count(), 2);
    EXPECT_EQ(sources.item(0)->FilePath, tone);
    EXPECT_EQ(sources.item(1)->FilePath, movie);
    EXPECT_TRUE(form.isEnabled());
    form.close();
}
