#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace brivantor {

class TDVDRipperTab;
class TUserPrompt;

// The "DVD" page of the DVD Ripper tab: the disc folder with "Read" and "Open DVD", the title,
// track and chapter selectors, the two Disable switches, the output name and the loading panel
// shown while a folder is read. It shows `tab()` and forwards the user's choices to it; the two
// job buttons only announce themselves.
class TDvdRipperPanel : public QWidget {
    Q_OBJECT
public:
    // Asks for a folder: the dialog's caption and the folder it opens in; empty when cancelled.
    using TFolderChooser = std::function<QString(const QString& caption, const QString& start)>;

    TDvdRipperPanel(TUserPrompt& prompt, const QString& MPlayerPath, QWidget* parent = nullptr);
    ~TDvdRipperPanel() override;

    TDVDRipperTab& tab() { return *FTab; }
    const TDVDRipperTab& tab() const { return *FTab; }
    // Replaces the folder dialog (tests).
    void setFolderChooser(TFolderChooser chooser) { FFolderChooser = std::move(chooser); }

    void OpenDVDBtnClick();
    void DVDFolderBrowseBtnClick();

    QLineEdit* DVDFolderEdit = nullptr;
    QPushButton* DVDFolderBrowseBtn = nullptr;
    QPushButton* ReadDVDBtn = nullptr;
    QPushButton* OpenDVDBtn = nullptr;
    QLineEdit* OutputFileNameEdit = nullptr;
    QComboBox* TitlesList = nullptr;
    QPushButton* DVDPreTitleBtn = nullptr;
    QPushButton* DVDNextTitleBtn = nullptr;
    QComboBox* DVDAudioTracksList = nullptr;
    QComboBox* DVDSubtitleTracksList = nullptr;
    QComboBox* StartChaperList = nullptr;
    QComboBox* EndChapterList = nullptr;
    QCheckBox* DisableAudioBtn = nullptr;
    QCheckBox* DisableSubBtn = nullptr;
    QPushButton* DVDAddtoBatchBtn = nullptr;
    QPushButton* StartDVDJobsBtn = nullptr;
    QFrame* LoadingPnl = nullptr;
    QLabel* LoadingLabel = nullptr;
    QProgressBar* LoadingIndicator = nullptr;

Q_SIGNALS:
    // "Add to DVD jobs list" and "Start DVD jobs".
    void addToJobsRequested();
    void startJobsRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateFolderRow();
    QWidget* CreateSelectors();
    QWidget* CreateJobButtons();
    void CreateLoadingPanel();
    void ConnectControls();
    void Refresh();
    void ReadingChanged(bool reading);
    void PlaceLoadingPanel();

    TDVDRipperTab* FTab;
    TFolderChooser FFolderChooser;
};

} // namespace brivantor
