/*
 * Lays out the disc page of the DVD Ripper: folder row, title, track and chapter lists, output
 * name and the two job buttons, plus a loading panel that floats centred over the page. A
 * TDVDRipperTab holds the state; user edits reach it by signal, and each changed signal from it
 * rewrites the controls through Refresh without those writes echoing back as edits. While the tab
 * reads a disc the whole window is disabled and the loading panel shown. The job buttons only emit
 * this panel's signals, and folder choices go through FFolderChooser, which opens the directory
 * dialog.
 */
#include "dvd/DvdRipperPanel.h"

#include "dvd/DVDRipperTab.h"
#include "dvd/DVDSelector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brivantor {

namespace {

// Shows a selector without emitting currentIndexChanged, so the tab is not told of a change it
// made itself.
void showSelector(QComboBox* list, const TDVDSelector& selector) {
    const QSignalBlocker blocker(list);
    QStringList shown;
    for (int index = 0; index < list->count(); ++index)
        shown << list->itemText(index);
    // Element-wise, ordered compare: ["1","2"] against ["1","2","3"] differs and refills; equal
    // lists only move the index.
    if (shown != selector.Items) {
        list->clear();
        list->addItems(selector.Items);
    }
    // An ItemIndex of -1 leaves no item selected.
    list->setCurrentIndex(selector.ItemIndex);
    list->setEnabled(selector.Enabled);
}

// Writing only on a difference keeps the cursor of an edit being typed in when the tab echoes the
// same text; setText never emits textEdited, so no loop follows.
void showText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

TDvdRipperPanel::TDvdRipperPanel(TUserPrompt& prompt, const QString& MPlayerPath, QWidget* parent)
    : QWidget(parent), FTab(new TDVDRipperTab(prompt, MPlayerPath, this)),
      FFolderChooser([this](const QString& caption, const QString& start) {
          // Cancel returns an empty string, which both callers treat as no choice.
          return QFileDialog::getExistingDirectory(this, caption, start);
      }) {
    setObjectName(QStringLiteral("DvdRipperPanel"));
    CreateControls();
    ConnectControls();
    // Must follow CreateControls, since it writes into the widgets just made.
    Refresh();
}

TDvdRipperPanel::~TDvdRipperPanel() {
    // Cuts every connection from the tab to this panel, so no tab signal reaches these slots once
    // destruction has begun.
    FTab->disconnect(this);
}

void TDvdRipperPanel::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateFolderRow());
    layout->addWidget(CreateSelectors());
    layout->addStretch(1);
    layout->addWidget(CreateJobButtons());
    // Created last and kept out of the layout, so raise() can put it above its siblings and
    // PlaceLoadingPanel alone sets where it sits.
    CreateLoadingPanel();
}

QWidget* TDvdRipperPanel::CreateFolderRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    DVDFolderEdit = new QLineEdit(row);
    DVDFolderBrowseBtn = new QPushButton(QStringLiteral("..."), row);
    ReadDVDBtn = new QPushButton(QStringLiteral("Read"), row);
    OpenDVDBtn = new QPushButton(QStringLiteral("Open DVD"), row);
    layout->addWidget(new QLabel(QStringLiteral("Disc Folder:"), row));
    layout->addWidget(DVDFolderEdit, 1);
    layout->addWidget(DVDFolderBrowseBtn);
    layout->addWidget(ReadDVDBtn);
    layout->addWidget(OpenDVDBtn);
    return row;
}

QWidget* TDvdRipperPanel::CreateSelectors() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    TitlesList = new QComboBox(box);
    DVDPreTitleBtn = new QPushButton(QStringLiteral("<"), box);
    DVDNextTitleBtn = new QPushButton(QStringLiteral(">"), box);
    DVDAudioTracksList = new QComboBox(box);
    DisableAudioBtn = new QCheckBox(QStringLiteral("Disable Audio"), box);
    DVDSubtitleTracksList = new QComboBox(box);
    DisableSubBtn = new QCheckBox(QStringLiteral("Disable Subtitle"), box);
    StartChaperList = new QComboBox(box);
    EndChapterList = new QComboBox(box);
    OutputFileNameEdit = new QLineEdit(box);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(DVDPreTitleBtn);
    titleRow->addWidget(TitlesList, 1);
    titleRow->addWidget(DVDNextTitleBtn);
    int row = 0;
    // Puts a caption, a control and an optional side widget on the next grid row, then advances
    // the row.
    const auto addRow = [&](const QString& caption, QWidget* control, QWidget* beside) {
        grid->addWidget(new QLabel(caption, box), row, 0);
        grid->addWidget(control, row, 1);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
    };
    grid->addWidget(new QLabel(QStringLiteral("Titles:"), box), row, 0);
    // The title row is placed by hand because its middle cell is a layout; row++ leaves addRow
    // starting at row 1.
    grid->addLayout(titleRow, row++, 1);
    addRow(QStringLiteral("Audio Track:"), DVDAudioTracksList, DisableAudioBtn);
    addRow(QStringLiteral("Subtitle Tracks:"), DVDSubtitleTracksList, DisableSubBtn);
    addRow(QStringLiteral("Start Chapter:"), StartChaperList, nullptr);
    addRow(QStringLiteral("End Chapter:"), EndChapterList, nullptr);
    addRow(QStringLiteral("Output File:"), OutputFileNameEdit, nullptr);
    // Only the control column grows; captions and side boxes keep their width.
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* TDvdRipperPanel::CreateJobButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    DVDAddtoBatchBtn = new QPushButton(QStringLiteral("Add to DVD jobs list"), row);
    StartDVDJobsBtn = new QPushButton(QStringLiteral("Start DVD jobs"), row);
    layout->addStretch(1);
    layout->addWidget(DVDAddtoBatchBtn);
    layout->addWidget(StartDVDJobsBtn);
    return row;
}

void TDvdRipperPanel::CreateLoadingPanel() {
    LoadingPnl = new QFrame(this);
    LoadingPnl->setObjectName(QStringLiteral("LoadingPnl"));
    LoadingPnl->setFrameShape(QFrame::StyledPanel);
    // Fills its background so the controls under it don't show through while it floats.
    LoadingPnl->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(LoadingPnl);
    LoadingLabel = new QLabel(LoadingPnl);
    LoadingLabel->setAlignment(Qt::AlignCenter);
    LoadingIndicator = new QProgressBar(LoadingPnl);
    LoadingIndicator->setTextVisible(false);
    layout->addWidget(LoadingLabel);
    layout->addWidget(LoadingIndicator);
    LoadingPnl->hide();
}

void TDvdRipperPanel::ConnectControls() {
    // textEdited fires only on user typing, never on Refresh's setText, so the tab hears only real
    // edits.
    connect(DVDFolderEdit, &QLineEdit::textEdited, FTab, &TDVDRipperTab::SetDVDFolder);
    connect(OutputFileNameEdit, &QLineEdit::textEdited, FTab, &TDVDRipperTab::SetOutputFileName);
    connect(ReadDVDBtn, &QPushButton::clicked, FTab, &TDVDRipperTab::ReadDVDBtnClick);
    connect(OpenDVDBtn, &QPushButton::clicked, this, &TDvdRipperPanel::OpenDVDBtnClick);
    connect(DVDFolderBrowseBtn, &QPushButton::clicked, this,
            &TDvdRipperPanel::DVDFolderBrowseBtnClick);
    connect(DVDPreTitleBtn, &QPushButton::clicked, FTab, &TDVDRipperTab::DVDPreTitleBtnClick);
    connect(DVDNextTitleBtn, &QPushButton::clicked, FTab, &TDVDRipperTab::DVDNextTitleBtnClick);
    // Fired by user picks only, because showSelector blocks the combo while it rewrites it.
    connect(TitlesList, &QComboBox::currentIndexChanged, FTab, &TDVDRipperTab::TitlesListChange);
    connect(DVDAudioTracksList, &QComboBox::currentIndexChanged, FTab,
            &TDVDRipperTab::DVDAudioTracksListChange);
    connect(DVDSubtitleTracksList, &QComboBox::currentIndexChanged, FTab,
            &TDVDRipperTab::DVDSubtitleTracksListChange);
    connect(StartChaperList, &QComboBox::currentIndexChanged, FTab,
            &TDVDRipperTab::StartChaperListChange);
    connect(EndChapterList, &QComboBox::currentIndexChanged, FTab,
            &TDVDRipperTab::EndChapterListChange);
    // toggled also fires on setChecked, hence the blockers in Refresh.
    connect(DisableAudioBtn, &QCheckBox::toggled, FTab, &TDVDRipperTab::DisableAudioBtnClick);
    connect(DisableSubBtn, &QCheckBox::toggled, FTab, &TDVDRipperTab::DisableSubBtnClick);
    // Signal to signal: the panel itself does nothing with the jobs list.
    connect(DVDAddtoBatchBtn, &QPushButton::clicked, this, &TDvdRipperPanel::addToJobsRequested);
    connect(StartDVDJobsBtn, &QPushButton::clicked, this, &TDvdRipperPanel::startJobsRequested);
    connect(FTab, &TDVDRipperTab::changed, this, &TDvdRipperPanel::Refresh);
    connect(FTab, &TDVDRipperTab::readingChanged, this, &TDvdRipperPanel::ReadingChanged);
    // Loading text can change mid-read, while ReadingChanged sets it only once at the start.
    connect(FTab, &TDVDRipperTab::loadingTextChanged, LoadingLabel, &QLabel::setText);
}

void TDvdRipperPanel::Refresh() {
    showText(DVDFolderEdit, FTab->DVDFolder());
    showText(OutputFileNameEdit, FTab->OutputFileName());
    showSelector(TitlesList, FTab->TitlesList());
    showSelector(DVDAudioTracksList, FTab->DVDAudioTracksList());
    showSelector(DVDSubtitleTracksList, FTab->DVDSubtitleTracksList());
    showSelector(StartChaperList, FTab->StartChapterList());
    showSelector(EndChapterList, FTab->EndChapterList());
    // The blockers last until Refresh returns, so setChecked below emits no toggled.
    const QSignalBlocker audio(DisableAudioBtn);
    const QSignalBlocker subtitle(DisableSubBtn);
    DisableAudioBtn->setChecked(FTab->DisableAudio());
    DisableSubBtn->setChecked(FTab->DisableSubtitle());
}

// The window stays disabled while MPlayer reads; only the loading panel changes meanwhile.
void TDvdRipperPanel::ReadingChanged(bool reading) {
    // Disabling the window disables this panel and every child, the loading panel included.
    window()->setEnabled(!reading);
    if (reading) {
        LoadingLabel->setText(FTab->LoadingText());
        // A 0..0 range animates the indicator; the 0..1 range below stops it while hidden.
        LoadingIndicator->setRange(0, 0);
        // Placed before showing, as the panel may have been resized since the last read.
        PlaceLoadingPanel();
        LoadingPnl->show();
        LoadingPnl->raise();
    } else {
        LoadingPnl->hide();
        LoadingIndicator->setRange(0, 1);
    }
}

void TDvdRipperPanel::PlaceLoadingPanel() {
    // Width is the panel's width capped at 320, height the loading panel's hint: a 1000×600 panel
    // with a 60 px hint gives 320×60 at (340, 270); a 250 px panel gives 250 wide at x 0.
    const QSize size(qMin(width(), 320), LoadingPnl->sizeHint().height());
    LoadingPnl->setGeometry(
        QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void TDvdRipperPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the floating panel centred whether shown or not, since no layout moves it.
    PlaceLoadingPanel();
}

void TDvdRipperPanel::OpenDVDBtnClick() {
    // The dialog starts at the tab's current folder; an empty result leaves the tab untouched.
    const QString folder = FFolderChooser(QStringLiteral("Open DVD"), FTab->DVDFolder());
    if (!folder.isEmpty())
        FTab->OpenDVDBtnClick(folder);
}

void TDvdRipperPanel::DVDFolderBrowseBtnClick() {
    // Same chooser, but the result goes to DVDFolderBrowsed rather than OpenDVDBtnClick.
    const QString folder = FFolderChooser(QStringLiteral("Disc Folder:"), FTab->DVDFolder());
    if (!folder.isEmpty())
        FTab->DVDFolderBrowsed(folder);
}

} // namespace brivantor
