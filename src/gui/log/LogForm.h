#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace brivantor {

class TLogBook;
class TUserPrompt;

// "Encoder Logs": one tab per page of the log book, in its order, with the converter's encoder
// selector, the downloader's selector and the DVD ripper's two sub-pages; "Clear" (Selected or
// All) and "Save". Showing the window recomposes the pages.
class TLogForm : public QWidget {
    Q_OBJECT
public:
    // Asks where to save a page, proposing a name; empty when cancelled.
    using TSavePathAsker = std::function<QString(const QString& proposedName)>;

    TLogForm(TLogBook& book, TUserPrompt& prompt, QWidget* parent = nullptr);

    void setSavePathAsker(TSavePathAsker asker) { FAskSavePath = std::move(asker); }

    QTabWidget* pages() const { return FPages; }
    QTabWidget* dvdPages() const { return FDVDPages; }
    QComboBox* encoderSelector() const { return FEncoderSelector; }
    QComboBox* downloadSelector() const { return FDownloadSelector; }
    QPlainTextEdit* pageView(int page, int subPage = 0) const;
    QPushButton* clearButton() const { return FClearButton; }
    QPushButton* saveButton() const { return FSaveButton; }

    void ClearSelectedClick();
    void ClearAllClick();
    // Writes the shown page where the user chose; a file that could not be written is named.
    void SaveBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreatePage(int index);
    QWidget* CreateButtonRow();
    void ShowPages();
    int currentSubPage() const;

    TLogBook& FBook;
    TUserPrompt& FPrompt;
    QTabWidget* FPages = nullptr;
    QTabWidget* FDVDPages = nullptr;
    QComboBox* FEncoderSelector = nullptr;
    QComboBox* FDownloadSelector = nullptr;
    QList<QList<QPlainTextEdit*>> FViews;
    QPushButton* FClearButton = nullptr;
    QPushButton* FSaveButton = nullptr;
    TSavePathAsker FAskSavePath;
};

} // namespace brivantor
