/*
 * Builds the Profile Editor window over a TProfileEditor it owns as a child object, and keeps the
 * two in step in both directions. Each edit of a value control runs FieldChange, which reads every
 * control into one TProfile and hands it to EditValues. The editor's changed signal runs
 * ShowEditor, which writes names, selection and values back through the signal-blocking helpers,
 * so that redrawing the controls does not loop back into FieldChange. Profile selection, Refresh,
 * Save, Delete and Reset go straight to editor slots; New first asks for a name here. Closing asks
 * the editor whether the window may close.
 */
#include "settings/ProfileForm.h"

#include "settings/FormControls.h"
#include "settings/ProfileEditor.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace brivantor {

namespace {

using L = TConversionLists;
using C = TFormControls;

} // namespace

TProfileForm::TProfileForm(TSettingsStore& store, QWidget* parent)
    : TSettingsDialog(parent), FEditor(new TProfileEditor(store, this)) {
    setObjectName(QStringLiteral("ProfileForm"));
    setWindowTitle(QStringLiteral("Profile Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* profileRow = new QHBoxLayout;
    FProfileList = C::list(this, QStringLiteral("ProfileList"), {});
    auto* refreshBtn = new QToolButton(this);
    refreshBtn->setObjectName(QStringLiteral("RefreshBtn"));
    refreshBtn->setText(QStringLiteral("\u21BB"));
    refreshBtn->setToolTip(QStringLiteral("Refresh"));
    profileRow->addWidget(new QLabel(QStringLiteral("Profile:"), this));
    profileRow->addWidget(FProfileList, 1);
    profileRow->addWidget(refreshBtn);
    layout->addLayout(profileRow);
    layout->addWidget(CreateVideoGroup());
    layout->addWidget(CreateAudioGroup());

    auto* grid = new QGridLayout;
    FEncoderList = C::list(this, QStringLiteral("EncoderList"), L::Encoders());
    FLContainerList = C::list(this, QStringLiteral("LContainerList"), L::Containers());
    FCustomVideoEdit = C::textEdit(this, QStringLiteral("CustomVideoEdit"));
    FCustomAudioEdit = C::textEdit(this, QStringLiteral("CustomAudioEdit"));
    C::addRow(grid, QStringLiteral("Encoder:"), FEncoderList);
    C::addRow(grid, QStringLiteral("Container:"), FLContainerList);
    C::addRow(grid, QStringLiteral("Custom video options:"), FCustomVideoEdit);
    C::addRow(grid, QStringLiteral("Custom audio options:"), FCustomAudioEdit);
    layout->addLayout(grid);
    layout->addWidget(CreateButtons());

    // This runs after both groups and the grid exist, so none of these pointers is still null when
    // it is connected. Editable lists also need editTextChanged, since typing into them changes
    // the text but not the index.
    for (QComboBox* list :
         {FVCodecList, FVSizeList, FVASRList, FACodecList, FASampleRateList, FAChanList,
          FEncoderList, FLContainerList, FVBitrateList, FVFPSList, FABitrateList}) {
        connect(list, &QComboBox::currentIndexChanged, this, &TProfileForm::FieldChange);
        if (list->isEditable())
            connect(list, &QComboBox::editTextChanged, this, &TProfileForm::FieldChange);
    }
    for (QLineEdit* edit : {FWidthEdit, FHeightEdit, FCustomVideoEdit, FCustomAudioEdit})
        connect(edit, &QLineEdit::textChanged, this, &TProfileForm::FieldChange);
    // The profile list is not part of the TProfile that FieldChange builds, so its index goes
    // straight to the editor.
    connect(FProfileList, &QComboBox::currentIndexChanged, FEditor,
            &TProfileEditor::ProfileListChange);
    connect(refreshBtn, &QToolButton::clicked, FEditor, &TProfileEditor::RefreshBtnClick);
    connect(FEditor, &TProfileEditor::changed, this, &TProfileForm::ShowEditor);
    // This is called after every connection, so if it emits changed, ShowEditor runs with all
    // controls already built.
    FEditor->FormCreate();
}

QWidget* TProfileForm::CreateVideoGroup() {
    auto* group = new QGroupBox(QStringLiteral("Video Options"), this);
    auto* grid = new QGridLayout(group);
    FVCodecList = C::list(group, QStringLiteral("VCodecList"), L::VideoCodecs());
    FVBitrateList = C::list(group, QStringLiteral("VBitrateList"), L::VideoBitrates(), true);
    FVSizeList = C::list(group, QStringLiteral("VSizeList"), L::VideoSizes(), true);
    FWidthEdit = C::digitEdit(group, QStringLiteral("WidthEdit"));
    FHeightEdit = C::digitEdit(group, QStringLiteral("HeightEdit"));
    FVASRList = C::list(group, QStringLiteral("VASRList"), L::VideoAspects());
    FVFPSList = C::list(group, QStringLiteral("VFPSList"), L::VideoFPS(), true);
    C::addRow(grid, QStringLiteral("Codec:"), FVCodecList);
    C::addRow(grid, QStringLiteral("Bitrate (kbps):"), FVBitrateList);
    C::addRow(grid, QStringLiteral("Common sizes:"), FVSizeList);
    C::addRow(grid, QStringLiteral("Size:"), C::sizeFields(group, FWidthEdit, FHeightEdit));
    C::addRow(grid, QStringLiteral("Aspect Ratio:"), FVASRList);
    C::addRow(grid, QStringLiteral("FPS:"), FVFPSList);
    return group;
}

QWidget* TProfileForm::CreateAudioGroup() {
    auto* group = new QGroupBox(QStringLiteral("Audio Options"), this);
    auto* grid = new QGridLayout(group);
    FACodecList = C::list(group, QStringLiteral("ACodecList"), L::AudioCodecs());
    FABitrateList = C::list(group, QStringLiteral("ABitrateList"), L::AudioBitrates(), true);
    FASampleRateList = C::list(group, QStringLiteral("ASampleRateList"), L::AudioSampleRates());
    FAChanList = C::list(group, QStringLiteral("AChanList"), L::AudioChannels());
    C::addRow(grid, QStringLiteral("Codec:"), FACodecList);
    C::addRow(grid, QStringLiteral("Bitrate (kbps):"), FABitrateList);
    C::addRow(grid, QStringLiteral("Sample Rate:"), FASampleRateList);
    C::addRow(grid, QStringLiteral("Channels:"), FAChanList);
    return group;
}

QWidget* TProfileForm::CreateButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each call creates a button in the row and adds it to the layout in call order, so the
    // stretch added before Close puts Close alone at the right.
    const auto button = [&](const QString& name, const QString& caption) {
        QPushButton* btn = C::button(row, name, caption);
        layout->addWidget(btn);
        return btn;
    };
    QPushButton* newBtn = button(QStringLiteral("NewBtn"), QStringLiteral("New"));
    FSaveBtn = button(QStringLiteral("SaveBtn"), QStringLiteral("Save"));
    QPushButton* deleteBtn = button(QStringLiteral("DeleteBtn"), QStringLiteral("Delete"));
    QPushButton* resetBtn =
        button(QStringLiteral("ResetValuesBtn"), QStringLiteral("Reset Values"));
    layout->addStretch();
    QPushButton* closeBtn = button(QStringLiteral("CloseBtn"), QStringLiteral("Close"));
    connect(newBtn, &QPushButton::clicked, this, &TProfileForm::NewBtnClick);
    connect(FSaveBtn, &QPushButton::clicked, FEditor, &TProfileEditor::SaveBtnClick);
    connect(deleteBtn, &QPushButton::clicked, FEditor, &TProfileEditor::DeleteBtnClick);
    connect(resetBtn, &QPushButton::clicked, FEditor, &TProfileEditor::ResetValuesBtnClick);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::close);
    return row;
}

void TProfileForm::ShowEditor() {
    QStringList shown;
    for (int i = 0; i < FProfileList->count(); ++i)
        shown << FProfileList->itemText(i);
    // The list is rebuilt only when the names differ, and only under a blocker. Clearing and then
    // adding the first items changes the current index, which would otherwise reach
    // ProfileListChange as -1 and then 0.
    if (shown != FEditor->names()) {
        const QSignalBlocker blocker(FProfileList);
        FProfileList->clear();
        FProfileList->addItems(FEditor->names());
    }
    // The selection is set after the rebuild. showRow blocks signals too, so the editor's index is
    // not sent back to it, and an index outside the list clears the selection.
    C::showRow(FProfileList, FEditor->index());
    const TProfile& v = FEditor->values();
    // Fixed lists are shown by row and editable ones by text, matching how FieldChange reads them
    // back with currentIndex or currentText.
    C::showRow(FVCodecList, v.VCodec);
    C::showText(FVBitrateList, v.VBitrate);
    C::showText(FVSizeList, v.VideoSize);
    C::showText(FWidthEdit, v.Width);
    C::showText(FHeightEdit, v.Height);
    C::showRow(FVASRList, v.VAR);
    C::showText(FVFPSList, v.FPS);
    C::showRow(FACodecList, v.ACodec);
    C::showText(FABitrateList, v.ABitrate);
    C::showRow(FASampleRateList, v.ASR);
    C::showRow(FAChanList, v.AChan);
    C::showRow(FEncoderList, v.Encoder);
    C::showRow(FLContainerList, v.Container);
    C::showText(FCustomVideoEdit, v.CustomVideo);
    C::showText(FCustomAudioEdit, v.CustomAudio);
    FSaveBtn->setEnabled(FEditor->saveEnabled());
}

void TProfileForm::FieldChange() {
    // A fresh TProfile is filled from every control on any single change, so the editor always
    // receives the whole set of values.
    TProfile values;
    values.VCodec = FVCodecList->currentIndex();
    values.VBitrate = FVBitrateList->currentText();
    values.VideoSize = FVSizeList->currentText();
    values.Width = FWidthEdit->text();
    values.Height = FHeightEdit->text();
    values.VAR = FVASRList->currentIndex();
    values.FPS = FVFPSList->currentText();
    values.ACodec = FACodecList->currentIndex();
    values.ABitrate = FABitrateList->currentText();
    values.ASR = FASampleRateList->currentIndex();
    values.AChan = FAChanList->currentIndex();
    values.Encoder = FEncoderList->currentIndex();
    values.Container = FLContainerList->currentIndex();
    values.CustomVideo = FCustomVideoEdit->text();
    values.CustomAudio = FCustomAudioEdit->text();
    FEditor->EditValues(values);
    // Save's enabled state comes from the editor after each edit, just as ShowEditor sets it after
    // each change from the editor.
    FSaveBtn->setEnabled(FEditor->saveEnabled());
}

QString TProfileForm::AskName() {
    if (FNameAsker)
        return FNameAsker();
    // On cancel, QInputDialog::getText returns a null string, which is passed to the editor like
    // any other name.
    return QInputDialog::getText(this, QStringLiteral("Please enter a name for new profile"),
                                 QStringLiteral("Name"));
}

void TProfileForm::NewBtnClick() {
    FEditor->NewBtnClick(AskName());
}

void TProfileForm::showEvent(QShowEvent* event) {
    // The editor is told before the base class shows the window.
    FEditor->FormShow();
    QDialog::showEvent(event);
}

bool TProfileForm::closing() {
    // A refusal from FormCloseQuery returns false, which TSettingsDialog::done takes as a reason
    // to keep the window open. FormClose runs only once closing is agreed.
    if (!FEditor->FormCloseQuery())
        return false;
    FEditor->FormClose();
    return true;
}

} // namespace brivantor
