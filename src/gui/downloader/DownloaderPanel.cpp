/*
 * Hosts the downloader tab: a link row, a credentials row that stays hidden until asked for, a
 * scrolling list of entry frames and a run row. TDownloadList holds the entries and reports
 * additions and removals; this panel mirrors them into FVideoDownloadListItems in the same order,
 * so each frame's index matches its entry. Every add goes through WithAddingWindow, which keeps
 * the window locked while the add runs. Downloads go to TDownloadRun, which has this panel as its
 * host and reports each entry's step through stepState.
 */
#include "downloader/DownloaderPanel.h"

#include "app/AppCore.h"
#include "downloader/BatchAddForm.h"
#include "downloader/DownloadList.h"
#include "downloader/DownloadRun.h"
#include "downloader/DownloadUIItem.h"
#include "downloader/VideoAddingForm.h"
#include "log/AppLog.h"
#include "platform/ShellActions.h"
#include "platform/UserPrompt.h"
#include "platform/WindowLock.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brivantor {

namespace {

// A link box wide enough for a whole link and the box's caption; empty when cancelled.
QString askLink(QWidget* parent, const QString& caption, const QString& label) {
    // Minimum width of the link field, in pixels.
    constexpr int LinkBoxWidth = 560;
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("LinkBox"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    // The box keeps the size its layout asks for, so the field itself is made wide.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMinimumWidth(LinkBoxWidth);
    // Cancel and an accepted empty field both give an empty string, and callers treat that as
    // nothing to add.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

} // namespace

TDownloaderPanel::TDownloaderPanel(TAppCore& core, TUserPrompt& prompt, TSettingsStore& store,
                                   TRunHost& windowHost, QWidget* parent)
    : QWidget(parent), FCore(core), FPrompt(prompt), FStore(store), FWindowHost(windowHost),
      FList(new TDownloadList(this)), FRun(new TDownloadRun(core, prompt, this)) {
    setObjectName(QStringLiteral("DownloaderPanel"));
    // The run calls back through this host; the destructor clears it before the run, a child
    // widget, is deleted.
    FRun->setHost(this);
    FAddingForm = new TVideoAddingForm(this);
    FBatchAddForm = new TBatchAddForm(prompt, this);
    CreateControls();
    // The adding window's abort stops the list, and the list's progress text appears in that
    // window.
    connect(FAddingForm, &TVideoAddingForm::abortRequested, FList, &TDownloadList::Abort);
    connect(FList, &TDownloadList::infoChanged, FAddingForm, &TVideoAddingForm::setInfo);
    connect(FList, &TDownloadList::itemAdded, this, &TDownloaderPanel::ItemAdded);
    connect(FList, &TDownloadList::itemRemoved, this, &TDownloaderPanel::ItemRemoved);
    connect(FRun, &TDownloadRun::stepState, this, &TDownloaderPanel::ShowStepState);
    // Starts idle: Stop is off and every other control is on.
    SetDownloadControlsIdle();
}

TDownloaderPanel::~TDownloaderPanel() {
    FRun->setHost(nullptr);
}

void TDownloaderPanel::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateLinkRow());
    PassPnl = CreatePassPanel();
    // The credentials row stays hidden until Password is pressed.
    PassPnl->hide();
    layout->addWidget(PassPnl);
    FListScroll = new QScrollArea(this);
    FListScroll->setObjectName(QStringLiteral("VideoDownloaderList"));
    // Resizable, so the list area follows the viewport's width and frames fit it.
    FListScroll->setWidgetResizable(true);
    FListArea = new QWidget(FListScroll);
    FListLayout = new QVBoxLayout(FListArea);
    FListLayout->setSpacing(1);
    // The trailing stretch keeps frames packed at the top; ItemAdded inserts new frames before it.
    FListLayout->addStretch(1);
    FListScroll->setWidget(FListArea);
    layout->addWidget(FListScroll, 1);
    layout->addWidget(CreateRunRow());
}

QWidget* TDownloaderPanel::CreateLinkRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    LinkEdit = new QLineEdit(row);
    LinkEdit->setPlaceholderText(QStringLiteral("Copy&paste your link here and hit Enter"));
    LinkTypeList = new QComboBox(row);
    LinkTypeList->addItems({QStringLiteral("Single video/audio"), QStringLiteral("Playlist/User")});
    AddSingleLinkBtn = new QPushButton(QStringLiteral("Add"), row);
    AddLinkBtn = new QPushButton(QStringLiteral("Add Link"), row);
    auto* menu = new QMenu(AddLinkBtn);
    // askLink returns empty on cancel, and A3Click then does nothing.
    menu->addAction(QStringLiteral("Add a link"), this, [this] {
        A3Click(askLink(this, QStringLiteral("Enter URL"), QStringLiteral("Enter URL:")));
    });
    menu->addAction(QStringLiteral("Add links in batch"), this, [this] {
        // The mode also reaches BatchAdd as its second argument: true for single links, false for
        // playlists.
        FBatchAddForm->PMode = TBatchAddForm::TMode::singlelink;
        if (FBatchAddForm->exec() == QDialog::Accepted)
            BatchAdd(FBatchAddForm->links(), true);
    });
    menu->addAction(QStringLiteral("Add playlist/user"), this, [this] {
        A2Click(askLink(this, QStringLiteral("Playlist"), QStringLiteral("Enter the URL:")));
    });
    menu->addAction(QStringLiteral("Add playlists/users in batch"), this, [this] {
        FBatchAddForm->PMode = TBatchAddForm::TMode::playlist;
        if (FBatchAddForm->exec() == QDialog::Accepted)
            BatchAdd(FBatchAddForm->links(), false);
    });
    AddLinkBtn->setMenu(menu);
    ClearLinksBtn = new QPushButton(QStringLiteral("Clear All"), row);
    PassBtn = new QPushButton(QStringLiteral("Password"), row);
    // Checkable, so the button shows whether the credentials row is open.
    PassBtn->setCheckable(true);
    DownloadSettingsBtn = new QPushButton(QStringLiteral("Settings"), row);
    for (QWidget* control :
         {static_cast<QWidget*>(LinkEdit), static_cast<QWidget*>(LinkTypeList),
          static_cast<QWidget*>(AddSingleLinkBtn), static_cast<QWidget*>(AddLinkBtn),
          static_cast<QWidget*>(ClearLinksBtn), static_cast<QWidget*>(PassBtn),
          static_cast<QWidget*>(DownloadSettingsBtn)})
        layout->addWidget(control, control == LinkEdit ? 1 : 0);
    // Enter in the link field does the same as Add.
    connect(LinkEdit, &QLineEdit::returnPressed, this, &TDownloaderPanel::AddSingleLinkBtnClick);
    connect(AddSingleLinkBtn, &QPushButton::clicked, this,
            &TDownloaderPanel::AddSingleLinkBtnClick);
    connect(ClearLinksBtn, &QPushButton::clicked, this, &TDownloaderPanel::ClearLinksBtnClick);
    connect(PassBtn, &QPushButton::clicked, this, &TDownloaderPanel::PassBtnClick);
    connect(DownloadSettingsBtn, &QPushButton::clicked, this, &TDownloaderPanel::settingsRequested);
    return row;
}

QWidget* TDownloaderPanel::CreatePassPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    UserEdit = new QLineEdit(panel);
    PassEdit = new QLineEdit(panel);
    PassEdit->setEchoMode(QLineEdit::Password);
    layout->addWidget(new QLabel(QStringLiteral("User name:"), panel));
    layout->addWidget(UserEdit);
    layout->addWidget(new QLabel(QStringLiteral("Password:"), panel));
    layout->addWidget(PassEdit);
    layout->addWidget(
        new QLabel(QStringLiteral("User name and password aren't saved for security reasons."),
                   panel),
        1);
    return panel;
}

QWidget* TDownloaderPanel::CreateRunRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    ConvertDownloadedBtn = new QCheckBox(QStringLiteral("Convert downloaded videos"), row);
    // The box starts from the stored window state and writes each toggle back to it.
    ConvertDownloadedBtn->setChecked(FStore.windowState().ConvertDownloaded);
    connect(ConvertDownloadedBtn, &QCheckBox::toggled, this,
            [this](bool on) { FStore.windowState().ConvertDownloaded = on; });
    PostEncodeList = new QComboBox(row);
    // The run receives the selected row number as PostEncodeAction, so this item order is what it
    // gets as 0 to 5.
    PostEncodeList->addItems({QStringLiteral("Nothing"), QStringLiteral("Close"),
                              QStringLiteral("Open Output Folder"), QStringLiteral("Shutdown PC"),
                              QStringLiteral("Log Off"), QStringLiteral("Restart")});
    OverallBar = new QProgressBar(row);
    OverallLabel = new QLabel(QStringLiteral("Progress: 0/0"), row);
    StartDownloadBtn = new QPushButton(QStringLiteral("Download"), row);
    StopDownloadBtn = new QPushButton(QStringLiteral("Stop"), row);
    layout->addWidget(ConvertDownloadedBtn);
    layout->addWidget(new QLabel(QStringLiteral("Post-encode action:"), row));
    layout->addWidget(PostEncodeList);
    layout->addWidget(OverallBar, 1);
    layout->addWidget(OverallLabel);
    layout->addWidget(StartDownloadBtn);
    layout->addWidget(StopDownloadBtn);
    connect(StartDownloadBtn, &QPushButton::clicked, this,
            &TDownloaderPanel::StartDownloadBtnClick);
    connect(StopDownloadBtn, &QPushButton::clicked, this, &TDownloaderPanel::StopDownloadBtnClick);
    return row;
}

void TDownloaderPanel::ApplyListSettings() {
    // Settings and credentials are read again on every add, so changes made between adds take
    // effect on the next one.
    TLinkAddSettings settings;
    settings.YoutubedlPath = FCore.tools().FYoutubedlPath;
    settings.TempFolder = FCore.folders().FTempFolder;
    settings.PreferredFormat = FStore.program().PreferredFormat;
    settings.NoThumbnails = FStore.program().NoThumbnails;
    settings.WatchHost = FStore.program().WatchHost;
    settings.Credentials = {UserEdit->text(), PassEdit->text()};
    FList->setSettings(settings);
}

// The adding window is shown and the window's other controls are off while `adding` runs.
template <typename Adding>
void TDownloaderPanel::WithAddingWindow(const QString& info, Adding adding) {
    // A request that arrives while an add is under way is dropped rather than nested.
    if (FAdding)
        return;
    FAdding = true;
    ApplyListSettings();
    FList->BeginAdding();
    FAddingForm->setInfo(info);
    // The window is enabled again below, once the add has returned.
    TWindowLock::Lock(window(), FAddingForm);
    FAddingForm->show();
    // The add runs to its end here, before the adding window is hidden.
    adding();
    FAddingForm->hide();
    window()->setEnabled(true);
    // The list area is resized so the newly added frames are laid out.
    Relayout();
    FAdding = false;
    // Every link that was not added, once, with its reason; the list stays usable meanwhile.
    const QString refused = FList->RefusedNotice();
    if (!refused.isEmpty())
        FPrompt.notice(QStringLiteral("Warning"), refused, TMessageIcon::Warning);
}

void TDownloaderPanel::AddPlaylist(const QString& link, bool logFound) {
    // An aborted add says nothing; otherwise a playlist that gave no links is reported as an
    // error.
    if (!FList->AddPlaylist(link, logFound) && !FList->aborted())
        FPrompt.message(QStringLiteral("Error"),
                        QStringLiteral("Could not get any links from playlist."),
                        TMessageIcon::Error);
}

void TDownloaderPanel::AddSingleLinkBtnClick() {
    const QString link = LinkEdit->text().trimmed();
    if (link.isEmpty())
        return;
    // Row 0 is "Single video/audio" and row 1 is "Playlist/User".
    if (LinkTypeList->currentIndex() == 0)
        WithAddingWindow(QStringLiteral("Adding given URL to list..."),
                         [&] { FList->AddDownloadLink(link); });
    else
        WithAddingWindow(QStringLiteral("Please wait..."), [&] { AddPlaylist(link, true); });
}

// "https://" links stay https: the site is asked over the scheme the user gave.
void TDownloaderPanel::A3Click(const QString& answer) {
    const QString link = answer.trimmed();
    if (link.isEmpty())
        return;
    WithAddingWindow(QStringLiteral("Adding given URL to list..."),
                     [&] { FList->AddDownloadLink(link); });
}

void TDownloaderPanel::A2Click(const QString& answer) {
    if (answer.isEmpty())
        return;
    WithAddingWindow(QStringLiteral("Please wait..."), [&] { AddPlaylist(answer, true); });
}

void TDownloaderPanel::BatchAdd(const QStringList& links, bool singleLink) {
    if (links.isEmpty())
        return;
    WithAddingWindow(QStringLiteral("Please wait..."), [&] { FList->BatchAdd(links, singleLink); });
}

void TDownloaderPanel::ItemAdded(int index) {
    // The frame is built from the entry at this index, with the program folder's icon.ico as its
    // fallback thumbnail.
    auto* frame = new TDownloadUIItem(
        FList->items().at(index), FCore.programFolder() + QStringLiteral("/icon.ico"), FListArea);
    // Handlers below look up the entry through the frame's index, which ItemRemoved keeps up to
    // date.
    frame->setIndex(index);
    connect(frame, &TDownloadUIItem::deleteClicked, this,
            [this](TDownloadUIItem* item) { FList->Remove(item->index()); });
    connect(frame, &TDownloadUIItem::formatChanged, this,
            [this](TDownloadUIItem* item, int format) {
                FList->SetFormatIndex(item->index(), format);
            });
    connect(frame, &TDownloadUIItem::subtitleChanged, this,
            [this](TDownloadUIItem* item, int sub) { FList->SetSubIndex(item->index(), sub); });
    connect(frame, &TDownloadUIItem::linkClicked, this,
            [](const QString& link) { TShellActions::OpenLink(link); });
    FVideoDownloadListItems.append(frame);
    // count() - 1 is the stretch's place: with two frames, count is 3 and the new frame goes in at
    // 2.
    FListLayout->insertWidget(FListLayout->count() - 1, frame);
}

void TDownloaderPanel::ItemRemoved(int index) {
    // An index outside the frame list is ignored.
    if (index < 0 || index >= FVideoDownloadListItems.size())
        return;
    TDownloadUIItem* frame = FVideoDownloadListItems.takeAt(index);
    frame->hide();
    // Deletion is deferred because the removal can start from this frame's own Remove signal.
    frame->deleteLater();
    // Later frames move down by one: removing 1 from 0, 1, 2, 3 renumbers 2 to 1 and 3 to 2.
    for (TDownloadUIItem* other : FVideoDownloadListItems) {
        if (other->index() > index)
            other->setIndex(other->index() - 1);
    }
}

void TDownloaderPanel::Relayout() {
    FListArea->adjustSize();
    FListArea->update();
}

void TDownloaderPanel::ClearLinksBtnClick() {
    // The frames are dropped here first, so any removal the list reports while clearing fails the
    // range check in ItemRemoved.
    for (TDownloadUIItem* frame : FVideoDownloadListItems) {
        frame->hide();
        frame->deleteLater();
    }
    FVideoDownloadListItems.clear();
    FList->Clear();
}

void TDownloaderPanel::PassBtnClick() {
    // The button's check follows the panel, so it stays correct after SetDownloadControlsBusy
    // hides the panel.
    PassPnl->setVisible(PassPnl->isHidden());
    PassBtn->setChecked(!PassPnl->isHidden());
}

void TDownloaderPanel::StartDownloadBtnClick() {
    const ProgramSettings& program = FStore.program();
    // Options are taken at click time from the program settings and from this panel's checkbox,
    // action list and credentials.
    TDownloadRunOptions options;
    options.DownloadCount = program.DownloadCount;
    options.NoDoubleDownload = program.NoDoubleDownload;
    options.PlaySound = program.PlaySound;
    options.DashAudio = program.DashAudio;
    options.ConvertDownloaded = ConvertDownloadedBtn->isChecked();
    options.PostEncodeAction = PostEncodeList->currentIndex();
    options.Credentials = {UserEdit->text(), PassEdit->text()};
    FRun->StartDownloadBtnClick(FList->items(), options, FStore.conversion());
}

bool TDownloaderPanel::StopDownloadBtnClick() {
    return FRun->StopDownloadBtnClick();
}

// Closing also ends a link adding in progress: its queries are killed and the credentials file
// they read is removed.
void TDownloaderPanel::StopForClose() {
    // A link add in progress is aborted even when no download runs.
    FList->Abort();
    if (!FRun->running())
        return;
    FRun->StopRun();
    // Waits at most 30000 ms for the encoders.
    FRun->monitor().WaitForEncoders(30000);
}

void TDownloaderPanel::ScrollFrames(int lines) {
    QScrollBar* bar = FListScroll->verticalScrollBar();
    // -3 lines with a single step of 20 moves the bar back by 60; setValue keeps the result inside
    // the bar's range.
    bar->setValue(bar->value() + lines * bar->singleStep());
}

void TDownloaderPanel::SetDownloadControlsBusy() {
    for (QWidget* control :
         {static_cast<QWidget*>(StartDownloadBtn), static_cast<QWidget*>(AddLinkBtn),
          static_cast<QWidget*>(ClearLinksBtn), static_cast<QWidget*>(DownloadSettingsBtn),
          static_cast<QWidget*>(PassBtn), static_cast<QWidget*>(LinkEdit),
          static_cast<QWidget*>(LinkTypeList), static_cast<QWidget*>(AddSingleLinkBtn)})
        control->setEnabled(false);
    StopDownloadBtn->setEnabled(true);
    // The credentials row is closed for the run and its button unchecked to match.
    PassPnl->hide();
    PassBtn->setChecked(false);
    for (TDownloadUIItem* frame : FVideoDownloadListItems)
        frame->Disable();
}

void TDownloaderPanel::SetDownloadControlsIdle() {
    for (QWidget* control :
         {static_cast<QWidget*>(StartDownloadBtn), static_cast<QWidget*>(AddLinkBtn),
          static_cast<QWidget*>(ClearLinksBtn), static_cast<QWidget*>(DownloadSettingsBtn),
          static_cast<QWidget*>(PassBtn), static_cast<QWidget*>(LinkEdit),
          static_cast<QWidget*>(LinkTypeList), static_cast<QWidget*>(AddSingleLinkBtn)})
        control->setEnabled(true);
    StopDownloadBtn->setEnabled(false);
    // Frames become editable again and their progress is cleared.
    for (TDownloadUIItem* frame : FVideoDownloadListItems) {
        frame->Enable();
        frame->ResetProgressLabel();
    }
    OverallBar->setValue(0);
    OverallLabel->setText(QStringLiteral("Progress: 0/0"));
}

void TDownloaderPanel::SetEncodeEnabled(bool enabled) {
    if (enabled)
        SetDownloadControlsIdle();
    else
        SetDownloadControlsBusy();
    // busyChanged carries the opposite of enabled, and the window host is told as well.
    Q_EMIT busyChanged(!enabled);
    FWindowHost.SetEncodeEnabled(enabled);
}

void TDownloaderPanel::ShowProgress(int position, int maximum) {
    // A maximum of 0 becomes 1, so the bar never has an empty range, while the text still shows
    // "Progress: 0/0".
    OverallBar->setMaximum(std::max(maximum, 1));
    OverallBar->setValue(position);
    OverallLabel->setText(QStringLiteral("Progress: %1/%2").arg(position).arg(maximum));
}

void TDownloaderPanel::ShowStepState(int entry, const QString& text, int percent) {
    // Steps for an entry outside the frame list are ignored.
    if (entry >= 0 && entry < FVideoDownloadListItems.size())
        FVideoDownloadListItems.at(entry)->ShowStepState(text, percent);
}

} // namespace brivantor
