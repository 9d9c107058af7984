/*
 * Builds the frame of one download entry from a TDownloadItem. Its child widgets are public
 * fields. User actions are re-emitted as signals that carry the frame itself, so the owner can
 * look up the entry through the frame's current index. Progress is shown through ShowStepState and
 * cleared through ResetProgressLabel. Disable and Enable switch only the editable controls, so
 * progress stays visible while a run locks the frame.
 */
#include "downloader/DownloadUIItem.h"

#include "downloader/DownloadItem.h"
#include "downloader/ElidedLabel.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

namespace brivantor {

namespace {

// The thumbnail box is fixed at 200 by 120, and pictures are scaled to fit inside it.
constexpr int ThumbWidth = 200;
constexpr int ThumbHeight = 120;
// Letters a list shows before its current choice is cut short.
constexpr int ListLetters = 12;

// A list as wide as a few letters, its current choice whole in its tooltip.
void fitList(QComboBox* list) {
    // The list's width follows ListLetters rather than its longest item, so a long format name
    // cannot widen the frame.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(ListLetters);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tooltip is set now and then kept equal to the current text by the connection below.
    list->setToolTip(list->currentText());
    QObject::connect(list, &QComboBox::currentTextChanged, list, &QWidget::setToolTip);
}

QPixmap thumbnail(const QString& imagePath, const QString& fallbackIcon) {
    QPixmap picture;
    // The entry's image is tried first and then the fallback icon; when neither loads, a null
    // pixmap is returned and the label stays empty.
    if (QFileInfo(imagePath).isFile() && picture.load(imagePath))
        return picture;
    if (QFileInfo(fallbackIcon).isFile() && picture.load(fallbackIcon))
        return picture;
    return {};
}

} // namespace

TDownloadUIItem::TDownloadUIItem(const TDownloadItem& item, const QString& fallbackIcon,
                                 QWidget* parent)
    : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    // The height is fixed, so every frame in the list has the same height whatever its texts.
    setFixedHeight(FrameHeight);
    auto* layout = new QGridLayout(this);

    PrevievImg = new QLabel(this);
    PrevievImg->setFixedSize(ThumbWidth, ThumbHeight);
    PrevievImg->setAlignment(Qt::AlignCenter);
    const QPixmap picture = thumbnail(item.ImagePath, fallbackIcon);
    // Aspect ratio is kept: a 400 by 300 picture becomes 160 by 120 in the 200 by 120 box.
    if (!picture.isNull())
        PrevievImg->setPixmap(
            picture.scaled(PrevievImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(PrevievImg, 0, 0, 4, 1);

    LinkLabel = new TElidedLabel(item.Link, this);
    QFont underlined = LinkLabel->font();
    underlined.setUnderline(true);
    LinkLabel->setFont(underlined);
    LinkLabel->setCursor(Qt::PointingHandCursor);
    // The label has no click signal of its own, so this frame watches its events in eventFilter.
    LinkLabel->installEventFilter(this);
    layout->addWidget(LinkLabel, 0, 1, 1, 3);

    FileNameLabel = new TElidedLabel(item.OutputFileName, this);
    layout->addWidget(FileNameLabel, 1, 1, 1, 3);

    layout->addWidget(new QLabel(QStringLiteral("Format:"), this), 2, 1);
    FormatList = new QComboBox(this);
    FormatList->addItems(item.Formats);
    FormatList->setCurrentIndex(item.FormatIndex);
    fitList(FormatList);
    layout->addWidget(FormatList, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("Subtitles:"), this), 2, 3);
    SubtitleList = new QComboBox(this);
    SubtitleList->addItems(item.Subtitles);
    // The subtitle choice always starts at the first item, whatever the entry holds.
    SubtitleList->setCurrentIndex(0);
    fitList(SubtitleList);
    layout->addWidget(SubtitleList, 2, 4);

    ProgressLabel = new TElidedLabel(QStringLiteral("Waiting..."), this);
    layout->addWidget(ProgressLabel, 3, 1, 1, 3);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar, 3, 4);
    DeleteButton = new QPushButton(QStringLiteral("Remove"), this);
    layout->addWidget(DeleteButton, 0, 4);
    // The lists and the gauge take the spare width equally, while the labels keep their natural
    // size.
    layout->setColumnStretch(2, 1);
    layout->setColumnStretch(4, 1);

    // The connections come after the initial selections, so building the frame emits no
    // formatChanged or subtitleChanged.
    connect(DeleteButton, &QPushButton::clicked, this, [this] { Q_EMIT deleteClicked(this); });
    connect(FormatList, &QComboBox::currentIndexChanged, this,
            [this](int index) { Q_EMIT formatChanged(this, index); });
    connect(SubtitleList, &QComboBox::currentIndexChanged, this,
            [this](int index) { Q_EMIT subtitleChanged(this, index); });
}

bool TDownloadUIItem::eventFilter(QObject* watched, QEvent* event) {
    // Only a release on an enabled label counts, so a locked frame ignores clicks; the event is
    // still passed on unchanged.
    if (watched == LinkLabel && event->type() == QEvent::MouseButtonRelease &&
        LinkLabel->isEnabled())
        Q_EMIT linkClicked(LinkLabel->text());
    return QFrame::eventFilter(watched, event);
}

// The progress label and bar are left out of this list, so progress keeps showing while the frame
// is disabled.
void TDownloadUIItem::SetEnabledControls(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(LinkLabel), static_cast<QWidget*>(FileNameLabel),
                             static_cast<QWidget*>(FormatList), static_cast<QWidget*>(SubtitleList),
                             static_cast<QWidget*>(DeleteButton)})
        control->setEnabled(enabled);
}

void TDownloadUIItem::Disable() {
    SetEnabledControls(false);
}

void TDownloadUIItem::Enable() {
    SetEnabledControls(true);
}

void TDownloadUIItem::ResetProgressLabel() {
    ProgressLabel->setText(QString());
    ProgressBar->setValue(0);
}

void TDownloadUIItem::ShowStepState(const QString& text, int percent) {
    ProgressLabel->setText(text);
    // Out-of-range values are clamped: 130 shows as 100 and -5 as 0.
    ProgressBar->setValue(std::clamp(percent, 0, 100));
}

} // namespace brivantor
