/*
 * Builds the Filters dialog: a file selector with a Preview button, and Deinterlace, Crop, Rotate
 * and Volume tabs whose controls write into the store's ConversionSettings record through lambdas
 * as they change. The constructor loads the effects from the store and shows them. ShowValues
 * pushes the record into the controls, and ApplyEnabling disables the fields of the Deinterlace,
 * Crop and Volume tabs while their Enable box is off. Preview emits previewRequested with the
 * selected file's row. Closing saves the effects and clears the file list, which the conversion
 * panel refills through SetFileNames before each opening.
 */
#include "settings/EffectForm.h"

#include "settings/FormControls.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brivantor {

namespace {

using C = TFormControls;

} // namespace

TEffectForm::TEffectForm(TSettingsStore& store, QWidget* parent)
    : TSettingsDialog(parent), FStore(store) {
    setObjectName(QStringLiteral("EffectForm"));
    setWindowTitle(QStringLiteral("Filters"));
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    FFileList = C::list(this, QStringLiteral("FileList"), {});
    FPreviewBtn = C::button(this, QStringLiteral("PreviewBtn"), QStringLiteral("Preview"));
    fileRow->addWidget(new QLabel(QStringLiteral("Select file:"), this));
    fileRow->addWidget(FFileList, 1);
    fileRow->addWidget(FPreviewBtn);
    layout->addLayout(fileRow);
    layout->addWidget(new QLabel(
        QStringLiteral("Preview may be different if you choose FFmpeg as encoder."), this));

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("EffectPages"));
    pages->addTab(CreateDeinterlacePage(), QStringLiteral("Deinterlace"));
    pages->addTab(CreateCropPage(), QStringLiteral("Crop"));
    pages->addTab(CreateRotatePage(), QStringLiteral("Rotate"));
    pages->addTab(CreateVolumePage(), QStringLiteral("Volume"));
    layout->addWidget(pages);

    QPushButton* closeBtn = C::button(this, QStringLiteral("CloseBtn"), QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    layout->addLayout(buttons);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(FPreviewBtn, &QPushButton::clicked, this, &TEffectForm::PreviewBtnClick);

    // Effects are loaded before ShowValues, so the controls start with the stored values rather
    // than the record's previous ones.
    FStore.LoadEffects();
    ShowValues();
}

QWidget* TEffectForm::CreateDeinterlacePage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    FDeintBtn = C::check(page, QStringLiteral("DeintBtn"), QStringLiteral("Enable"));
    FDeintMethodList =
        C::list(page, QStringLiteral("DeintMethodList"), TConversionLists::DeintMethods());
    grid->addWidget(FDeintBtn, 0, 0, 1, 2);
    C::addRow(grid, QStringLiteral("Method:"), FDeintMethodList);
    grid->addWidget(new QLabel(QStringLiteral("This options is for MEncoder. FFmpeg has only one "
                                              "option for deinterlacing."),
                               page),
                    grid->rowCount(), 0, 1, 2);
    // Stretching the empty row after the last one keeps the controls packed at the top of the
    // page.
    grid->setRowStretch(grid->rowCount(), 1);
    connect(FDeintBtn, &QCheckBox::toggled, this, [this](bool on) {
        FStore.conversion().EnableDeint = on;
        ApplyEnabling();
    });
    connect(FDeintMethodList, &QComboBox::currentIndexChanged, this,
            [this](int row) { FStore.conversion().DeintMethodIndex = row; });
    return page;
}

QWidget* TEffectForm::CreateCropPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    FCropBtn = C::check(page, QStringLiteral("CropBtn"), QStringLiteral("Enable"));
    grid->addWidget(FCropBtn, 0, 0, 1, 2);
    // Builds one digit edit and binds it to a QString member of the record; for example,
    // &ConversionSettings::CropW makes the width edit write its text into CropW.
    const auto addField = [&](const QString& name, const QString& caption,
                              QString ConversionSettings::*field) {
        QLineEdit* edit = C::digitEdit(page, name);
        C::addRow(grid, caption, edit);
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { FStore.conversion().*field = text; });
        return edit;
    };
    FCropWEdit =
        addField(QStringLiteral("CropWEdit"), QStringLiteral("Width:"), &ConversionSettings::CropW);
    FCropHEdit = addField(QStringLiteral("CropHEdit"), QStringLiteral("Heigth:"),
                          &ConversionSettings::CropH);
    FCropXEdit =
        addField(QStringLiteral("CropXEdit"), QStringLiteral("X:"), &ConversionSettings::CropX);
    FCropYEdit =
        addField(QStringLiteral("CropYEdit"), QStringLiteral("Y:"), &ConversionSettings::CropY);
    grid->addWidget(new QLabel(QStringLiteral("Make sure width and height values match with  the "
                                              "values from main window."),
                               page),
                    grid->rowCount(), 0, 1, 2);
    grid->setRowStretch(grid->rowCount(), 1);
    connect(FCropBtn, &QCheckBox::toggled, this, [this](bool on) {
        FStore.conversion().Crop = on;
        ApplyEnabling();
    });
    return page;
}

QWidget* TEffectForm::CreateRotatePage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    FRotateList = C::list(page, QStringLiteral("RotateList"), TConversionLists::RotateModes());
    C::addRow(grid, QStringLiteral("Rotate:"), FRotateList);
    grid->setRowStretch(grid->rowCount(), 1);
    connect(FRotateList, &QComboBox::currentIndexChanged, this,
            [this](int row) { FStore.conversion().RotateMode = row; });
    return page;
}

QWidget* TEffectForm::CreateVolumePage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    FVolumeBtn = C::check(page, QStringLiteral("VolumeBtn"), QStringLiteral("Enable"));
    FVolumeMEncoderEdit =
        C::spin(page, QStringLiteral("VolumeMEncoderEdit"), ConversionSettings::VolumeMEncoderMin,
                ConversionSettings::VolumeMEncoderMax);
    FVolumeFFmpegEdit =
        C::spin(page, QStringLiteral("VolumeFFmpegEdit"), 0, ConversionSettings::VolumeFFmpegMax);
    grid->addWidget(FVolumeBtn, 0, 0, 1, 2);
    C::addRow(grid, QStringLiteral("MEncoder volume level (-200 - 60 dB)"), FVolumeMEncoderEdit);
    C::addRow(grid, QStringLiteral("FFMpeg volume level (%):"), FVolumeFFmpegEdit);
    grid->setRowStretch(grid->rowCount(), 1);
    connect(FVolumeBtn, &QCheckBox::toggled, this, [this](bool on) {
        FStore.conversion().EnableVolume = on;
        ApplyEnabling();
    });
    connect(FVolumeMEncoderEdit, &QSpinBox::valueChanged, this,
            [this](int value) { FStore.conversion().VolumeMEncoder = value; });
    connect(FVolumeFFmpegEdit, &QSpinBox::valueChanged, this,
            [this](int value) { FStore.conversion().VolumeFFmpeg = value; });
    return page;
}

void TEffectForm::SetFileNames(const QStringList& fileNames) {
    // Each call replaces the previous names rather than adding to them.
    FFileList->clear();
    FFileList->addItems(fileNames);
    // Selects the first file, or no row when the list is empty, so PreviewBtnClick emits nothing.
    FFileList->setCurrentIndex(fileNames.isEmpty() ? -1 : 0);
}

QStringList TEffectForm::fileNames() const {
    // Reads the names back from the list items, so the result is empty after closing until
    // SetFileNames is called again.
    QStringList names;
    for (int i = 0; i < FFileList->count(); ++i)
        names << FFileList->itemText(i);
    return names;
}

void TEffectForm::ShowValues() {
    const ConversionSettings& s = FStore.conversion();
    C::showChecked(FDeintBtn, s.EnableDeint);
    C::showRow(FDeintMethodList, s.DeintMethodIndex);
    C::showChecked(FCropBtn, s.Crop);
    C::showText(FCropWEdit, s.CropW);
    C::showText(FCropHEdit, s.CropH);
    C::showText(FCropXEdit, s.CropX);
    C::showText(FCropYEdit, s.CropY);
    C::showRow(FRotateList, s.RotateMode);
    C::showChecked(FVolumeBtn, s.EnableVolume);
    C::showValue(FVolumeMEncoderEdit, s.VolumeMEncoder);
    C::showValue(FVolumeFFmpegEdit, s.VolumeFFmpeg);
    // Runs last so the enabled state matches the check boxes just shown.
    ApplyEnabling();
}

void TEffectForm::ApplyEnabling() {
    const ConversionSettings& s = FStore.conversion();
    // The rotate list has no Enable box and is never disabled here.
    FDeintMethodList->setEnabled(s.EnableDeint);
    for (QLineEdit* edit : {FCropWEdit, FCropHEdit, FCropXEdit, FCropYEdit})
        edit->setEnabled(s.Crop);
    FVolumeMEncoderEdit->setEnabled(s.EnableVolume);
    FVolumeFFmpegEdit->setEnabled(s.EnableVolume);
}

void TEffectForm::PreviewBtnClick() {
    // A row of -1 means no file is selected, and then no preview is requested.
    if (FFileList->currentIndex() >= 0)
        Q_EMIT previewRequested(FFileList->currentIndex());
}

bool TEffectForm::closing() {
    // Saves the effects, empties the file list and returns true on every call.
    FStore.SaveEffects();
    FFileList->clear();
    return true;
}

} // namespace brivantor
