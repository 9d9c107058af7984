#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QComboBox;
class QMenu;
class QTableView;

namespace brivantor {

class TAppCore;
class TFileInfoExtractor;
class TFileInfoItem;
class TInfoForm;
class TPleaseWaitForm;
class TSourceAdder;
class TSourceList;
class TUserPrompt;
struct TMainMenus;

// The converter tab's source list with its buttons and per-file track selectors. It shows the
// core's source list and forwards the user's commands; adding, moving and choosing tracks are
// done by the core.
class TSourcePanel : public QWidget {
    Q_OBJECT
public:
    TSourcePanel(TAppCore& core, TUserPrompt& prompt, QWidget* parent = nullptr);
    ~TSourcePanel() override;

    void populateMenus(const TMainMenus& menus);
    // Adds the sources named in a list file given on the program's command line.
    void AddListFile(const QString& listFile);

    TSourceList& sourceList() { return *FList; }
    TSourceAdder& adder() { return *FAdder; }
    TFileInfoExtractor& probe() { return *FFileInfo; }
    QTableView* fileList() const { return FFileList; }
    QComboBox* audioSelector() const { return FAudioTrackList; }
    QComboBox* subtitleKindSelector() const { return FSubtitleTypeList; }
    QComboBox* subtitleSelector() const { return FSubtitleList; }
    TPleaseWaitForm* pleaseWaitForm() const { return FPleaseWait; }
    TInfoForm* infoForm() const { return FInfoForm; }
    QAction* propertiesAction() const { return FPropertiesAction; }
    QAction* removeAction() const { return FRemoveAction; }

    // The selected rows in order, and the selected source (the first of them; -1 for none).
    QList<int> selectedRows() const;
    int selectedSource() const;
    void selectRows(const QList<int>& rows);

    // The user commands; the "...Click" ones that add first ask for files or a folder.
    void AddFileClick();
    void AddFolderClick();
    void AddFolderTreeClick();
    void AddFiles(const QStringList& files);
    void AddFolder(const QString& folder);
    void AddFolderTree(const QString& folder);
    void DropPaths(const QStringList& paths);
    void UpClick();
    void DownClick();
    void RemoveClick();
    void RemoveAllClick();
    void SelectAllClick();
    void SelectNoneClick();
    void ReverseSelectionClick();
    void OpenDirectoryClick();
    void Properties1Click();

Q_SIGNALS:
    // A row was double-clicked: the preview is wanted for that source.
    void previewRequested(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    QWidget* CreateButtons();
    QWidget* CreateSelectors();
    void ConnectAdder();
    void AddingStarted(const QString& statusText);
    void AddingFinished();
    void FileListSelectItem();
    void AudioTrackListChange();
    void SubtitleTypeListChange();
    void SubtitleListChange();
    void ClearSelectors();
    TFileInfoItem* selectedItem();
    QString dialogFolder() const;

    TAppCore& FCore;
    TUserPrompt& FPrompt;
    TSourceList* FList = nullptr;
    TFileInfoExtractor* FFileInfo = nullptr;
    TSourceAdder* FAdder = nullptr;
    QTableView* FFileList = nullptr;
    QComboBox* FAudioTrackList = nullptr;
    QComboBox* FSubtitleTypeList = nullptr;
    QComboBox* FSubtitleList = nullptr;
    QMenu* FContextMenu = nullptr;
    QAction* FPropertiesAction = nullptr;
    QAction* FRemoveAction = nullptr;
    TPleaseWaitForm* FPleaseWait = nullptr;
    TInfoForm* FInfoForm = nullptr;
    bool FFilling = false;
};

} // namespace brivantor
