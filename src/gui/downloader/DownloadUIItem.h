#pragma once

#include "downloader/ElidedLabel.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace brivantor {

struct TDownloadItem;

// The frame of one download entry: link, file name, thumbnail, "Format:" and "Subtitles:" lists,
// progress label and gauge, "Remove". It knows the index of its entry. It fits the width of the
// list whatever its texts: long ones are cut short, with the whole text as their tooltip.
class TDownloadUIItem : public QFrame {
    Q_OBJECT
public:
    static constexpr int FrameHeight = 141;

    TDownloadUIItem(const TDownloadItem& item, const QString& fallbackIcon,
                    QWidget* parent = nullptr);

    int index() const { return FIndex; }
    void setIndex(int index) { FIndex = index; }
    void Disable();
    void Enable();
    void ResetProgressLabel();
    void ShowStepState(const QString& text, int percent);

    TElidedLabel* LinkLabel = nullptr;
    TElidedLabel* FileNameLabel = nullptr;
    QLabel* PrevievImg = nullptr;
    QComboBox* FormatList = nullptr;
    QComboBox* SubtitleList = nullptr;
    TElidedLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* DeleteButton = nullptr;

Q_SIGNALS:
    void deleteClicked(brivantor::TDownloadUIItem* frame);
    void formatChanged(brivantor::TDownloadUIItem* frame, int formatIndex);
    void subtitleChanged(brivantor::TDownloadUIItem* frame, int subtitleIndex);
    void linkClicked(const QString& link);

protected:
    // A click on the link label opens the link.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetEnabledControls(bool enabled);

    int FIndex = 0;
};

} // namespace brivantor
