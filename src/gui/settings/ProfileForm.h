#pragma once

#include "settings/SettingsDialog.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace brivantor {

class TProfileEditor;
class TSettingsStore;

// The "Profile Editor" window. It shows the editor model of the core and forwards the user's
// edits and button presses to it.
class TProfileForm : public TSettingsDialog {
    Q_OBJECT
public:
    TProfileForm(TSettingsStore& store, QWidget* parent = nullptr);

    TProfileEditor& editor() { return *FEditor; }
    // How "New" asks for a name; the one-line input dialog unless replaced (tests).
    void setNameAsker(std::function<QString()> asker) { FNameAsker = std::move(asker); }
    void NewBtnClick();

protected:
    bool closing() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreateVideoGroup();
    QWidget* CreateAudioGroup();
    QWidget* CreateButtons();
    void ShowEditor();
    void FieldChange();
    QString AskName();

    TProfileEditor* FEditor = nullptr;
    std::function<QString()> FNameAsker;
    QComboBox* FProfileList = nullptr;
    QComboBox* FVCodecList = nullptr;
    QComboBox* FVBitrateList = nullptr;
    QComboBox* FVSizeList = nullptr;
    QLineEdit* FWidthEdit = nullptr;
    QLineEdit* FHeightEdit = nullptr;
    QComboBox* FVASRList = nullptr;
    QComboBox* FVFPSList = nullptr;
    QComboBox* FACodecList = nullptr;
    QComboBox* FABitrateList = nullptr;
    QComboBox* FASampleRateList = nullptr;
    QComboBox* FAChanList = nullptr;
    QComboBox* FEncoderList = nullptr;
    QComboBox* FLContainerList = nullptr;
    QLineEdit* FCustomVideoEdit = nullptr;
    QLineEdit* FCustomAudioEdit = nullptr;
    QPushButton* FSaveBtn = nullptr;
};

} // namespace brivantor
