/*
 * Builds the source panel: a QTableView over a TSourceList model, buttons and a context menu to
 * add, remove, reorder and select rows, and audio and subtitle selectors for the selected file.
 * All adding goes through TSourceAdder, whose started and finished signals show and hide the
 * Please wait form and lock and release the main window; the form's Abort goes back to the adder.
 * The panel filters the main window's drag and drop events so dropped files get added. The
 * selectors follow the lowest selected row, and FFilling marks refills made by code so their
 * change signals do not write back into the item.
 */
#include "sources/SourcePanel.h"

#include "app/AppCore.h"
#include "platform/WindowLock.h"
#include "settings/MainMenus.h"
#include "sources/FileInfoExtractor.h"
#include "sources/FolderReveal.h"
#include "sources/InfoForm.h"
#include "sources/PleaseWaitForm.h"
#include "sources/SourceAdder.h"
#include "sources/SourceExtensions.h"
#include "sources/SourceList.h"
#include "sources/TrackSelectors.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brivantor {

namespace {

// Pixels added to the caption width of each fitted column.
constexpr int kColumnPadding = 20;

// The combo box emits its change signals while it is refilled here, so callers set FFilling around
// the call.
void fillSelector(QComboBox* selector, const TSelectorContent& content) {
    selector->clear();
    selector->addItems(content.items);
    selector->setCurrentIndex(content.index);
}

} // namespace

TSourcePanel::TSourcePanel(TAppCore& core, TUserPrompt& prompt, QWidget* parent)
    : QWidget(parent), FCore(core), FPrompt(prompt) {
    setObjectName(QStringLiteral("SourcePanel"));
    FList = new TSourceList(this);
    FFileInfo = new TFileInfoExtractor(core.tools().FFFMpegPath, core.tools().FMPlayerPath, this);
    // The adder takes FList and FFileInfo by reference, so both are created before it.
    FAdder = new TSourceAdder(*FList, *FFileInfo, prompt, core.FFileAddingStoppedByUser, this);
    FAdder->setSettingsFile(core.folders().settingsFile());
    FPleaseWait = new TPleaseWaitForm(this);
    FInfoForm = new TInfoForm(prompt, core.applicationTitle(), this);
    // Releases the lock that Properties1Click takes when it shows the form.
    connect(FInfoForm, &TInfoForm::closedForm, this, [this] { TWindowLock::Release(window()); });
    // Order matters: CreateControls attaches FRemoveAction and uses FContextMenu, both made by
    // CreateActions, and ConnectAdder needs FPleaseWait and FAdder.
    CreateActions();
    CreateControls();
    ConnectAdder();
    // Files dropped anywhere on the main window come here.
    window()->setAcceptDrops(true);
    // window() is read here, so the filter goes on whatever top-level window the panel has at
    // construction.
    window()->installEventFilter(this);
}

TSourcePanel::~TSourcePanel() = default;

void TSourcePanel::CreateActions() {
    FContextMenu = new QMenu(this);
    FContextMenu->addAction(QStringLiteral("Select All"), this, &TSourcePanel::SelectAllClick);
    FContextMenu->addAction(QStringLiteral("Select None"), this, &TSourcePanel::SelectNoneClick);
    FContextMenu->addAction(QStringLiteral("Reverse Selection"), this,
                            &TSourcePanel::ReverseSelectionClick);
    FContextMenu->addSeparator();
    // Kept so CreateControls can also attach it to the list, where the Delete key triggers it.
    FRemoveAction =
        FContextMenu->addAction(QStringLiteral("Remove"), this, &TSourcePanel::RemoveClick);
    FRemoveAction->setShortcut(QKeySequence::Delete);
    // With this context, Delete fires only while the focus is inside a widget that holds the
    // action.
    FRemoveAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FContextMenu->addAction(QStringLiteral("Remove All"), this, &TSourcePanel::RemoveAllClick);
    FContextMenu->addSeparator();
    FContextMenu->addAction(QStringLiteral("Up"), this, &TSourcePanel::UpClick);
    FContextMenu->addAction(QStringLiteral("Down"), this, &TSourcePanel::DownClick);
    FContextMenu->addSeparator();
    FContextMenu->addAction(QStringLiteral("Open Directory"), this,
                            &TSourcePanel::OpenDirectoryClick);
    FPropertiesAction = FContextMenu->addAction(QStringLiteral("Properties"), this,
                                                &TSourcePanel::Properties1Click);
    FPropertiesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    addAction(FPropertiesAction);
}

void TSourcePanel::CreateControls() {
    FFileList = new QTableView(this);
    FFileList->setObjectName(QStringLiteral("FileList"));
    FFileList->setModel(FList);
    FFileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FFileList->setShowGrid(false);
    FFileList->setWordWrap(false);
    FFileList->setAlternatingRowColors(true);
    FFileList->verticalHeader()->hide();
    FFileList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has the same fixed height: the font's line height plus 6 pixels.
    FFileList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    FFileList->horizontalHeader()->setSectionResizeMode(TSourceList::FileNameColumn,
                                                        QHeaderView::Stretch);
    // The first column takes what the others leave; they fit their captions.
    for (int column = TSourceList::DurationColumn; column < TSourceList::ColumnCount; ++column) {
        const QString caption = FList->headerData(column, Qt::Horizontal).toString();
        // For example, a caption 60 pixels wide gives an 80-pixel column.
        FFileList->setColumnWidth(
            column, FFileList->horizontalHeader()->fontMetrics().horizontalAdvance(caption) +
                        kColumnPadding);
    }
    // The Delete key removes the selected rows while the list has the focus.
    FFileList->addAction(FRemoveAction);
    FFileList->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a table view the request point is in viewport coordinates, so it is mapped from the
    // viewport to place the menu.
    connect(FFileList, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        FContextMenu->popup(FFileList->viewport()->mapToGlobal(at));
    });
    connect(FFileList, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT previewRequested(index.row()); });
    // Each selection change refills the selectors from the new lowest selected row.
    connect(FFileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TSourcePanel::FileListSelectItem);
    // The list's hint counts its files; a row's own hint (its path) shows over that row.
    const auto showCount = [this] {
        FFileList->setToolTip(QStringLiteral("List of files (%1 files)").arg(FList->rowCount()));
    };
    showCount();
    // The same lambda is used for inserts, removals and resets, so the count stays right after all
    // three; 3 rows read "List of files (3 files)".
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(FList, changed, this, showCount);
    connect(FList, &QAbstractItemModel::modelReset, this, showCount);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Buttons on top, the list taking all spare height, the selectors below it.
    layout->addWidget(CreateButtons());
    layout->addWidget(FFileList, 1);
    layout->addWidget(CreateSelectors());
}

QWidget* TSourcePanel::CreateButtons() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* addButton = new QToolButton(bar);
    addButton->setObjectName(QStringLiteral("AddFileBtn"));
    addButton->setText(QStringLiteral("Add File"));
    // Clicking the main part of the button runs AddFileClick; its arrow opens the menu with all
    // three ways to add.
    addButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* addMenu = new QMenu(addButton);
    addMenu->addAction(QStringLiteral("Add Files"), this, &TSourcePanel::AddFileClick);
    addMenu->addAction(QStringLiteral("Add Folder"), this, &TSourcePanel::AddFolderClick);
    addMenu->addAction(QStringLiteral("Add Folder Tree"), this, &TSourcePanel::AddFolderTreeClick);
    addButton->setMenu(addMenu);
    connect(addButton, &QToolButton::clicked, this, &TSourcePanel::AddFileClick);
    row->addWidget(addButton);
    // Each caption gets a push button connected to its member function.
    const std::pair<const char*, void (TSourcePanel::*)()> buttons[] = {
        {"Remove", &TSourcePanel::RemoveClick},
        {"Remove All", &TSourcePanel::RemoveAllClick},
        {"Up", &TSourcePanel::UpClick},
        {"Down", &TSourcePanel::DownClick},
    };
    for (const auto& [caption, handler] : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(caption), bar);
        connect(button, &QPushButton::clicked, this, handler);
        row->addWidget(button);
    }
    row->addStretch();
    return bar;
}

QWidget* TSourcePanel::CreateSelectors() {
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    FAudioTrackList = new QComboBox(box);
    FAudioTrackList->setObjectName(QStringLiteral("AudioTrackList"));
    FSubtitleTypeList = new QComboBox(box);
    FSubtitleTypeList->setObjectName(QStringLiteral("SubtitleTypeList"));
    // FileListSelectItem picks one of these by its text; when SubtitleKind returns another text,
    // setCurrentText leaves the current kind as it is.
    FSubtitleTypeList->addItems(
        {TTrackSelectors::embeddedKind(), TTrackSelectors::subtitleFilesKind()});
    FSubtitleList = new QComboBox(box);
    FSubtitleList->setObjectName(QStringLiteral("SubtitleList"));
    for (QComboBox* selector : {FAudioTrackList, FSubtitleList}) {
        selector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The size hint comes from 20 characters, not from the longest item, so long track names
        // do not widen the panel.
        selector->setMinimumContentsLength(20);
    }
    auto* subtitleRow = new QHBoxLayout;
    subtitleRow->addWidget(FSubtitleTypeList);
    subtitleRow->addWidget(FSubtitleList, 1);
    form->addRow(QStringLiteral("Audio Track:"), FAudioTrackList);
    form->addRow(QStringLiteral("Subtitle:"), subtitleRow);
    connect(FAudioTrackList, &QComboBox::currentIndexChanged, this,
            &TSourcePanel::AudioTrackListChange);
    connect(FSubtitleTypeList, &QComboBox::currentIndexChanged, this,
            &TSourcePanel::SubtitleTypeListChange);
    connect(FSubtitleList, &QComboBox::currentIndexChanged, this,
            &TSourcePanel::SubtitleListChange);
    return box;
}

void TSourcePanel::ConnectAdder() {
    connect(FAdder, &TSourceAdder::addingStarted, this, &TSourcePanel::AddingStarted);
    connect(FAdder, &TSourceAdder::addingFile, FPleaseWait, &TPleaseWaitForm::setStatus);
    connect(FAdder, &TSourceAdder::addingFinished, this, &TSourcePanel::AddingFinished);
    // Abort from the wait form goes straight to the adder.
    connect(FPleaseWait, &TPleaseWaitForm::abortClicked, FAdder, &TSourceAdder::Abort);
}

// A null menu is skipped. The three add actions go before the File menu's first existing action,
// with a separator between them; on an empty File menu they are appended and no separator is
// added.
void TSourcePanel::populateMenus(const TMainMenus& menus) {
    if (menus.file) {
        QAction* first = menus.file->actions().value(0);
        auto* addFiles = new QAction(QStringLiteral("Add Files"), menus.file);
        auto* addFolder = new QAction(QStringLiteral("Add Folder"), menus.file);
        auto* addTree = new QAction(QStringLiteral("Add Folder Tree"), menus.file);
        connect(addFiles, &QAction::triggered, this, &TSourcePanel::AddFileClick);
        connect(addFolder, &QAction::triggered, this, &TSourcePanel::AddFolderClick);
        connect(addTree, &QAction::triggered, this, &TSourcePanel::AddFolderTreeClick);
        menus.file->insertActions(first, {addFiles, addFolder, addTree});
        if (first)
            menus.file->insertSeparator(first);
    }
    if (menus.edit)
        menus.edit->addAction(QStringLiteral("Select All"), this, &TSourcePanel::SelectAllClick);
    if (menus.tools)
        menus.tools->addAction(QStringLiteral("File Info"), this, &TSourcePanel::Properties1Click);
}

void TSourcePanel::AddingStarted(const QString& statusText) {
    // Updates are off while files are added, so inserted rows are not painted one by one;
    // AddingFinished turns them back on.
    FFileList->setUpdatesEnabled(false);
    FPleaseWait->setStatus(statusText);
    TWindowLock::Lock(window(), FPleaseWait);
    FPleaseWait->show();
    FPleaseWait->raise();
}

void TSourcePanel::AddingFinished() {
    FPleaseWait->hide();
    TWindowLock::Release(window());
    FFileList->setUpdatesEnabled(true);
}

// The adder's last folder is offered only while it still is a directory; otherwise the empty
// string lets the dialog choose its own start.
QString TSourcePanel::dialogFolder() const {
    const QString folder = FAdder->lastOpenedDir();
    return QFileInfo(folder).isDir() ? folder : QString();
}

void TSourcePanel::AddFileClick() {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Add File"), dialogFolder(), TSourceExtensions::fileDialogFilter());
    // A cancelled dialog passes an empty list to the adder unchanged; the folder dialogs below
    // likewise pass an empty string.
    AddFiles(files);
}

void TSourcePanel::AddFolderClick() {
    AddFolder(
        QFileDialog::getExistingDirectory(this, QStringLiteral("Add Folder"), dialogFolder()));
}

void TSourcePanel::AddFolderTreeClick() {
    AddFolderTree(
        QFileDialog::getExistingDirectory(this, QStringLiteral("Add Folder Tree"), dialogFolder()));
}

void TSourcePanel::AddFiles(const QStringList& files) {
    FAdder->AddFiles(files);
}

void TSourcePanel::AddFolder(const QString& folder) {
    FAdder->AddFolder(folder);
}

void TSourcePanel::AddFolderTree(const QString& folder) {
    FAdder->AddFolderTree(folder);
}

void TSourcePanel::DropPaths(const QStringList& paths) {
    FAdder->AddDroppedPaths(paths);
}

void TSourcePanel::AddListFile(const QString& listFile) {
    FAdder->AddListFile(listFile);
}

bool TSourcePanel::eventFilter(QObject* watched, QEvent* event) {
    // Only the main window's events are handled here; all others go to the base filter.
    if (watched != window())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // URLs are accepted only while no adding runs; otherwise the event goes on to the window
        // unhandled, and the drop is refused.
        if (drag->mimeData()->hasUrls() && !FAdder->isAdding()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        QStringList paths;
        for (const QUrl& url : drop->mimeData()->urls()) {
            // Only local-file URLs are kept; any other URL is dropped without notice.
            if (url.isLocalFile())
                paths << url.toLocalFile();
        }
        drop->acceptProposedAction();
        // Added once the drop is over, so the program the files came from is not kept waiting.
        QTimer::singleShot(0, this, [this, paths] { DropPaths(paths); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// QItemSelectionModel::selectedRows lists rows in the order they were selected, so they are sorted
// ascending here.
QList<int> TSourcePanel::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : FFileList->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TSourcePanel::selectedSource() const {
    const QList<int> rows = selectedRows();
    // -1 when nothing is selected; callers of selectedItem test its result for null.
    return rows.isEmpty() ? -1 : rows.first();
}

TFileInfoItem* TSourcePanel::selectedItem() {
    return FList->item(selectedSource());
}

// Merges runs of consecutive rows into ranges across all columns: rows 1, 2, 3, 7 give the ranges
// 1 to 3 and 7 to 7. Unsorted input only gives more, smaller ranges, and an empty list clears the
// selection, since ClearAndSelect replaces the old one.
void TSourcePanel::selectRows(const QList<int>& rows) {
    QItemSelection selection;
    const int lastColumn = TSourceList::ColumnCount - 1;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype end = i + 1;
        while (end < rows.size() && rows.at(end) == rows.at(end - 1) + 1)
            ++end;
        selection.select(FList->index(rows.at(i), 0), FList->index(rows.at(end - 1), lastColumn));
        i = end;
    }
    FFileList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TSourcePanel::UpClick() {
    const QList<int> moved = FList->MoveUp(selectedRows());
    selectRows(moved);
    if (!moved.isEmpty())
        FFileList->selectionModel()->setCurrentIndex(FList->index(moved.first(), 0),
                                                     QItemSelectionModel::NoUpdate);
}

void TSourcePanel::DownClick() {
    const QList<int> moved = FList->MoveDown(selectedRows());
    selectRows(moved);
    if (!moved.isEmpty())
        FFileList->selectionModel()->setCurrentIndex(FList->index(moved.last(), 0),
                                                     QItemSelectionModel::NoUpdate);
}

void TSourcePanel::RemoveClick() {
    FList->Remove(selectedRows());
    // Refreshes the selectors from whatever is still selected, or clears them.
    FileListSelectItem();
}

void TSourcePanel::RemoveAllClick() {
    // The selectors are cleared only when RemoveAll reports that it removed the rows.
    if (FList->RemoveAll(FPrompt))
        ClearSelectors();
}

void TSourcePanel::SelectAllClick() {
    FFileList->selectAll();
}

void TSourcePanel::SelectNoneClick() {
    FFileList->clearSelection();
}

void TSourcePanel::ReverseSelectionClick() {
    // ReversedSelection gets the sorted selection and the row count.
    selectRows(TSourceList::ReversedSelection(selectedRows(), FList->count()));
}

void TSourcePanel::OpenDirectoryClick() {
    const TFileInfoItem* item = selectedItem();
    // Nothing happens when nothing is selected or the file's folder no longer exists.
    if (item && QFileInfo(item->FilePath).absoluteDir().exists())
        TFolderReveal::ShowInFileManager(item->FilePath);
}

void TSourcePanel::Properties1Click() {
    const TFileInfoItem* item = selectedItem();
    if (!item)
        return;
    FInfoForm->FillFileInfo(item->FilePath);
    // The main window stays locked until the form's closedForm releases it.
    TWindowLock::Lock(window(), FInfoForm);
    FInfoForm->show();
    FInfoForm->raise();
}

void TSourcePanel::ClearSelectors() {
    // Clearing changes the current index; FFilling keeps AudioTrackListChange and
    // SubtitleListChange from writing that into the item.
    FFilling = true;
    FAudioTrackList->clear();
    FSubtitleList->clear();
    FFilling = false;
}

void TSourcePanel::FileListSelectItem() {
    TFileInfoItem* item = selectedItem();
    if (!item) {
        ClearSelectors();
        return;
    }
    FFilling = true;
    fillSelector(FAudioTrackList, TTrackSelectors::AudioSelector(*item));
    const QString kind = TTrackSelectors::SubtitleKind(*item);
    // Setting the kind emits SubtitleTypeListChange, which returns at once while FFilling is set,
    // so the subtitle list is filled only once, on the next line.
    FSubtitleTypeList->setCurrentText(kind);
    fillSelector(FSubtitleList, TTrackSelectors::KindSelectorChanged(*item, kind));
    FFilling = false;
}

void TSourcePanel::AudioTrackListChange() {
    TFileInfoItem* item = selectedItem();
    if (FFilling || !item)
        return;
    // The third argument is true when the list has items or shows a text.
    TTrackSelectors::AudioSelectorChanged(*item, FAudioTrackList->currentIndex(),
                                          FAudioTrackList->count() > 0 ||
                                              !FAudioTrackList->currentText().isEmpty());
}

void TSourcePanel::SubtitleTypeListChange() {
    TFileInfoItem* item = selectedItem();
    if (FFilling || !item)
        return;
    // The refill changes the subtitle list's index; FFilling keeps SubtitleListChange from
    // treating that as a user choice.
    FFilling = true;
    fillSelector(FSubtitleList,
                 TTrackSelectors::KindSelectorChanged(*item, FSubtitleTypeList->currentText()));
    FFilling = false;
}

void TSourcePanel::SubtitleListChange() {
    TFileInfoItem* item = selectedItem();
    if (FFilling || !item)
        return;
    // The last argument is true when the subtitle list is empty for the chosen kind.
    TTrackSelectors::SubtitleSelectorChanged(*item, FSubtitleTypeList->currentText(),
                                             FSubtitleList->currentIndex(),
                                             FSubtitleList->count() == 0);
}

} // namespace brivantor
