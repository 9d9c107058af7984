/*
 * A preview window that plays one source-list row through TPreviewSession, which drives MPlayer
 * inside the native FDisplay widget. The session's updated signal redraws the gauges, labels, play
 * button and titles through ShowState, and stopped resets full screen, the cursor and the window
 * size. Buttons, keys, gauge clicks and wheel turns are all forwarded to the session. Open locks
 * the opener window until closeEvent releases it. While playing, the main window's title shows the
 * position; after a stop or close it is restored from FMainTitle. In full screen the controls are
 * hidden and a cursor timer hides the mouse.
 */
#include "player/PreviewForm.h"

#include "app/TimeHelpers.h"
#include "platform/UserPrompt.h"
#include "platform/WindowLock.h"
#include "player/ClickGauge.h"
#include "player/PreviewSession.h"
#include "settings/ConversionSettings.h"
#include "settings/FrameSize.h"
#include "sources/SourceList.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace brivantor {

namespace {

// 20 ticks of 100 ms make the 2 s delay.
constexpr int kCursorTickMs = 100;
// Ticks of the cursor timer before the cursor over the picture is hidden (2 s).
constexpr int kCursorHideTicks = 20;

} // namespace

TPreviewForm::TPreviewForm(TSourceList& list, TUserPrompt& prompt, const QString& mplayerPath,
                           const QString& settingsFile, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), FPrompt(prompt),
      FSession(new TPreviewSession(list, prompt, mplayerPath, settingsFile, this)),
      FMainWindow(mainWindow) {
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Preview"));
    CreateControls();
    connect(FSession, &TPreviewSession::updated, this, &TPreviewForm::ShowState);
    connect(FSession, &TPreviewSession::stopped, this, &TPreviewForm::PlayerStopped);
    FCursorTimer.setInterval(kCursorTickMs);
    connect(&FCursorTimer, &QTimer::timeout, this, &TPreviewForm::CursorTimerTimer);
    resize(NormalWidth, NormalHeight);
}

TPreviewForm::~TPreviewForm() = default;

void TPreviewForm::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // MPlayer draws straight into this native window; the black shows where it drew nothing.
    FDisplay = new QWidget(this);
    FDisplay->setObjectName(QStringLiteral("DisplayPanel"));
    // A native window has its own id. Open hands that id to the player, which draws into FDisplay.
    FDisplay->setAttribute(Qt::WA_NativeWindow);
    FDisplay->setAutoFillBackground(true);
    QPalette black = FDisplay->palette();
    black.setColor(QPalette::Window, Qt::black);
    FDisplay->setPalette(black);
    FDisplay->setMouseTracking(true);
    FDisplay->installEventFilter(this);
    FDisplay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The label takes the picture's place for audio-only sources. Open shows exactly one of the
    // two.
    FAudioPicture = new QLabel(QStringLiteral("Audio"), this);
    FAudioPicture->setObjectName(QStringLiteral("AudioPicture"));
    FAudioPicture->setAlignment(Qt::AlignCenter);
    FAudioPicture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FAudioPicture->hide();
    layout->addWidget(FDisplay, 1);
    layout->addWidget(FAudioPicture, 1);

    FControls = new QWidget(this);
    auto* controls = new QVBoxLayout(FControls);
    FPositionGauge = new TClickGauge(QStringLiteral("PositionGauge"), FControls);
    FPositionGauge->setToolTip(QStringLiteral("Position"));
    controls->addWidget(FPositionGauge);
    controls->addWidget(CreateButtons());
    layout->addWidget(FControls);

    const TPreviewSession& session = *FSession;
    connect(FPositionGauge, &TClickGauge::clickedAt, FSession, &TPreviewSession::SeekAt);
    // While something plays, the tooltip shows the time under the pointer, computed by
    // GaugeValueAt from x, width and duration. While stopped it reads "Position".
    connect(FPositionGauge, &TClickGauge::hoveredAt, this, [this, &session](int x, int width) {
        FPositionGauge->setToolTip(
            session.player().MplayerStatus() == TPlayerStatus::psStopped
                ? QStringLiteral("Position")
                : IntegerToTime(TPreviewSession::GaugeValueAt(x, width, session.duration())));
    });
    // FVolumeGauge already exists here because CreateButtons ran above. Connecting before that
    // call would use a null pointer.
    connect(FVolumeGauge, &TClickGauge::clickedAt, FSession, &TPreviewSession::SetVolumeAt);
    // Each wheel step is one volume call; for example, -3 makes three VolumeDown calls.
    connect(FVolumeGauge, &TClickGauge::wheelTurned, this, [this](int steps) {
        for (int step = 0; step < std::abs(steps); ++step)
            steps > 0 ? FSession->VolumeUp() : FSession->VolumeDown();
    });
}

QToolButton* TPreviewForm::addButton(QWidget* row, const QString& name, const QString& text,
                                     const QString& hint) {
    auto* button = new QToolButton(row);
    button->setText(text);
    button->setObjectName(name);
    button->setToolTip(hint);
    // No button takes focus, so Space, Enter and the arrow keys reach keyPressEvent instead of
    // pressing a button.
    button->setFocusPolicy(Qt::NoFocus);
    row->layout()->addWidget(button);
    return button;
}

QWidget* TPreviewForm::CreateButtons() {
    auto* rows = new QWidget(FControls);
    auto* stack = new QVBoxLayout(rows);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget(rows);
    new QHBoxLayout(row);
    row->layout()->setContentsMargins(0, 0, 0, 0);
    auto* delayRow = new QWidget(rows);
    new QHBoxLayout(delayRow);
    delayRow->layout()->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(row);
    stack->addWidget(delayRow);

    FPlayBtn = addButton(row, QStringLiteral("PlayBtn"), QStringLiteral("Play"),
                         QStringLiteral("Play/Pause"));
    connect(FPlayBtn, &QToolButton::clicked, this, &TPreviewForm::PlayBtnClick);
    connect(
        addButton(row, QStringLiteral("StopBtn"), QStringLiteral("Stop"), QStringLiteral("Stop")),
        &QToolButton::clicked, this, &TPreviewForm::StopBtnClick);
    connect(addButton(row, QStringLiteral("BackBtn"), QStringLiteral("<<"),
                      QStringLiteral("-10 sec Backward")),
            &QToolButton::clicked, FSession, &TPreviewSession::SeekBack);
    connect(addButton(row, QStringLiteral("ForwardBtn"), QStringLiteral(">>"),
                      QStringLiteral("+10 sec forward")),
            &QToolButton::clicked, FSession, &TPreviewSession::SeekForward);
    connect(addButton(row, QStringLiteral("FullScreenBtn"), QStringLiteral("Fullscreen"),
                      QStringLiteral("Fullscreen")),
            &QToolButton::clicked, this, &TPreviewForm::FullScreenToggle);
    FPositionText = new QLabel(QStringLiteral("00:00:00/00:00:00"), row);
    FPositionText->setObjectName(QStringLiteral("PositionText"));
    row->layout()->addWidget(FPositionText);
    connect(addButton(row, QStringLiteral("VolumeDownBtn"), QStringLiteral("-"),
                      QStringLiteral("Volume down")),
            &QToolButton::clicked, FSession, &TPreviewSession::VolumeDown);
    FVolumeGauge = new TClickGauge(QStringLiteral("VolumeGauge"), row);
    // The gauge spans 0 to the session's maximum volume, which ShowState sets as its value.
    FVolumeGauge->setRange(0, TPreviewSession::MaxVolume);
    FVolumeGauge->setMaximumWidth(100);
    row->layout()->addWidget(FVolumeGauge);
    connect(addButton(row, QStringLiteral("VolumeUpBtn"), QStringLiteral("+"),
                      QStringLiteral("Volume up")),
            &QToolButton::clicked, FSession, &TPreviewSession::VolumeUp);

    // The delays, names and texts arrays are read at the same index. Their lengths and order must
    // stay equal, since the loop counts only delays.
    const std::pair<const char*, void (TPreviewSession::*)()> delays[] = {
        {"+0.1 subtitle delay", &TPreviewSession::SubtitleDelayUp},
        {"-0.1 subtitle delay", &TPreviewSession::SubtitleDelayDown},
        {"+0.1 audio delay", &TPreviewSession::AudioDelayUp},
        {"-0.1 audio delay", &TPreviewSession::AudioDelayDown},
        {"Save delay values", &TPreviewSession::SaveDelays},
        {"Reset", &TPreviewSession::ResetDelays}};
    const char* names[] = {"SubDelayUpBtn",     "SubDelayDownBtn", "AudioDelayUpBtn",
                           "AudioDelayDownBtn", "SaveDelayBtn",    "ResetDelayBtn"};
    const char* texts[] = {"Sub +", "Sub -", "Audio +", "Audio -", "Save", "Reset"};
    for (size_t index = 0; index < std::size(delays); ++index)
        connect(addButton(delayRow, QLatin1String(names[index]), QLatin1String(texts[index]),
                          QLatin1String(delays[index].first)),
                &QToolButton::clicked, FSession, delays[index].second);
    FDelaysText = new QLabel(QStringLiteral("0/0"), delayRow);
    FDelaysText->setObjectName(QStringLiteral("DelaysText"));
    delayRow->layout()->addWidget(FDelaysText);
    return rows;
}

bool TPreviewForm::Open(int row, const ConversionSettings& settings, const ProgramSettings& program,
                        QWidget* opener) {
    QString refusal;
    // Playback can only be embedded on some platforms. Elsewhere the player's reason is shown and
    // the window does not open.
    if (!TPlayer::CanEmbed(QGuiApplication::platformName(), QStringLiteral("gl,x11"), refusal)) {
        FPrompt.message(QStringLiteral("Error"), refusal, TMessageIcon::Error);
        return false;
    }
    if (!FSession->Open(row, settings, program))
        return false;
    // The opener is stored so that closeEvent releases the same widget that was locked here.
    FOpener = opener;
    TWindowLock::Lock(FOpener, this);
    // The main title is saved before playback starts writing the position into it.
    FMainTitle = FMainWindow ? FMainWindow->windowTitle() : QString();
    FSession->player().setDisplayHandle(FDisplay->winId());
    resize(NormalWidth, NormalHeight);
    FDisplay->setVisible(!FSession->audioOnly());
    FAudioPicture->setVisible(FSession->audioOnly());
    show();
    raise();
    ShowState();
    return true;
}

void TPreviewForm::ShowState() {
    const TPreviewSession& session = *FSession;
    const TPlayerStatus status = session.player().MplayerStatus();
    if (status == TPlayerStatus::psFontCache) {
        setWindowTitle(session.caption());
        return;
    }
    // The range never shrinks below 0 to 1, and the value is clamped to it. For example, a
    // duration of 0 with a position of 5 gives the range 0 to 1 and the value 1.
    FPositionGauge->setRange(0, qMax(1, session.duration()));
    FPositionGauge->setValue(qMin(session.position(), FPositionGauge->maximum()));
    FVolumeGauge->setValue(session.volume());
    FPositionText->setText(session.positionText());
    FDelaysText->setText(session.delaysText());
    FPlayBtn->setText(status == TPlayerStatus::psPlaying ? QStringLiteral("Pause")
                                                         : QStringLiteral("Play"));
    setWindowTitle(session.caption());
    // Only while not stopped does the main window's title track the position.
    if (FMainWindow && status != TPlayerStatus::psStopped)
        FMainWindow->setWindowTitle(session.positionText());
}

void TPreviewForm::PlayBtnClick() {
    // The state is read before the click, because the click changes it. Only a click that actually
    // started the player resizes the window.
    const bool starting = FSession->player().MplayerStatus() == TPlayerStatus::psStopped;
    FSession->PlayBtnClick();
    if (starting && FSession->player().IsRunning())
        SizeForVideo();
}

void TPreviewForm::StopBtnClick() {
    FSession->Stop();
}

// The window takes the size of the picture it shows, as far as the screen allows.
void TPreviewForm::SizeForVideo() {
    // Without settings, or for audio, the default size is used. A non-zero VideoSizeIndex selects
    // the configured output size; otherwise the file's own size is used.
    if (FSession->audioOnly() || !FSettings) {
        resize(NormalWidth, NormalHeight);
        return;
    }
    const QString file = FSession->videoName();
    const bool scaled = FSettings->VideoSizeIndex != 0;
    const int width = (scaled ? FSettings->VWidth : GetWidth(file)).toInt();
    const int height = (scaled ? FSettings->VHeight : GetHeight(file)).toInt();
    // An unknown or non-positive size leaves the window as it is.
    if (width <= 0 || height <= 0)
        return;
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    if (screen.isValid() && (width >= screen.width() || height >= screen.height()))
        move(10, 10);
    // The width never drops below the current width, and the controls' height is added. For
    // example, a 640 by 360 picture with 80-pixel controls gives a height of 440.
    resize(qMax(this->width(), width), height + FControls->sizeHint().height());
}

// After the end or Stop the last frame would stay in the panel: repaint it.
void TPreviewForm::PlayerStopped() {
    FCursorTimer.stop();
    FCursorTicks = 0;
    // Full screen is left first, so the resize below applies to the normal window.
    if (FFullScreen)
        FullScreenToggle();
    FDisplay->unsetCursor();
    FDisplay->update();
    if (FMainWindow)
        FMainWindow->setWindowTitle(FMainTitle);
    resize(NormalWidth, NormalHeight);
}

void TPreviewForm::FullScreenToggle() {
    // Entering full screen needs the session's consent; leaving it is always allowed.
    if (!FFullScreen && !FSession->canGoFullScreen())
        return;
    FFullScreen = !FFullScreen;
    if (FFullScreen) {
        // The normal geometry is saved before going full screen, so showNormal can be followed by
        // an exact restore.
        FNormalGeometry = geometry();
        FControls->hide();
        showFullScreen();
        FCursorTimer.start();
    } else {
        showNormal();
        setGeometry(FNormalGeometry);
        FControls->show();
    }
}

void TPreviewForm::CursorTimerTimer() {
    // Counts timer ticks since the last hide or stop. On the 20th it hides the cursor and stops;
    // the next mouse move restarts the timer.
    if (++FCursorTicks < kCursorHideTicks)
        return;
    FDisplay->setCursor(Qt::BlankCursor);
    FCursorTicks = 0;
    FCursorTimer.stop();
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FDisplay) {
        // A double click toggles full screen and is consumed. A mouse move shows the cursor and
        // restarts the hide timer, but still passes on.
        if (event->type() == QEvent::MouseButtonDblClick) {
            FullScreenToggle();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            FDisplay->unsetCursor();
            FCursorTimer.start();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPreviewForm::keyPressEvent(QKeyEvent* event) {
    // Keys that are handled here are accepted. Every other key goes to QWidget, so it can reach
    // the parent.
    switch (event->key()) {
    case Qt::Key_Right:
        FSession->SeekForward();
        break;
    case Qt::Key_Left:
        FSession->SeekBack();
        break;
    case Qt::Key_Up:
        FSession->VolumeUp();
        break;
    case Qt::Key_Down:
        FSession->VolumeDown();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F:
        FullScreenToggle();
        break;
    case Qt::Key_Space:
        PlayBtnClick();
        break;
    case Qt::Key_S:
        StopBtnClick();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPreviewForm::closeEvent(QCloseEvent* event) {
    // Full screen is left first, then playback is closed and the last frame cleared. The opener is
    // enabled again and the main title restored. The event is always accepted, so the window
    // always closes.
    if (FFullScreen)
        FullScreenToggle();
    FCursorTimer.stop();
    FSession->Close();
    FDisplay->update();
    TWindowLock::Release(FOpener);
    FOpener = nullptr;
    if (FMainWindow)
        FMainWindow->setWindowTitle(FMainTitle);
    event->accept();
}

} // namespace brivantor
