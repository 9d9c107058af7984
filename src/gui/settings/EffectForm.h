#pragma once

#include "settings/SettingsDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace brivantor {

class TSettingsStore;

// The "Filters" window: deinterlace, crop, rotate and volume. It loads the filters when created,
// edits the store's conversion settings directly, and saves them when closed.
class TEffectForm : public TSettingsDialog {
    Q_OBJECT
public:
    TEffectForm(TSettingsStore& store, QWidget* parent = nullptr);

    // Fills "Select file:" with the source list's file names and selects the first one.
    void SetFileNames(const QStringList& fileNames);
    QStringList fileNames() const;
    void ShowValues();

Q_SIGNALS:
    // "Preview" with a listed file: the row of that file in the source list.
    void previewRequested(int sourceIndex);

protected:
    bool closing() override;

private:
    QWidget* CreateDeinterlacePage();
    QWidget* CreateCropPage();
    QWidget* CreateRotatePage();
    QWidget* CreateVolumePage();
    void ApplyEnabling();
    void PreviewBtnClick();

    TSettingsStore& FStore;
    QComboBox* FFileList = nullptr;
    QPushButton* FPreviewBtn = nullptr;
    QCheckBox* FDeintBtn = nullptr;
    QComboBox* FDeintMethodList = nullptr;
    QCheckBox* FCropBtn = nullptr;
    QLineEdit* FCropWEdit = nullptr;
    QLineEdit* FCropHEdit = nullptr;
    QLineEdit* FCropXEdit = nullptr;
    QLineEdit* FCropYEdit = nullptr;
    QComboBox* FRotateList = nullptr;
    QCheckBox* FVolumeBtn = nullptr;
    QSpinBox* FVolumeMEncoderEdit = nullptr;
    QSpinBox* FVolumeFFmpegEdit = nullptr;
};

} // namespace brivantor
