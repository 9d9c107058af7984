/*
 * Builds the trim window around a TTrimSession and keeps its widgets in step with that session.
 * The constructor creates the session first, then lays out a native black display panel, three
 * gauges, three labels and three button rows, and connects every button and gauge straight to a
 * session method. The session's updated signal drives ShowState, which redraws all widgets. Open
 * checks the platform, opens the session, locks the opener and hands the panel's window id to the
 * player before showing. closeEvent undoes these steps: it releases the opener, closes the session
 * and repaints the panel.
 */
#include "player/RangeEditorForm.h"

#include "app/TimeHelpers.h"
#include "platform/UserPrompt.h"
#include "platform/WindowLock.h"
#include "player/ClickGauge.h"
#include "player/TrimSession.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace brivantor {

// The session is built in the initializer list, before CreateControls, because the button lambdas
// and gauge connections made there capture and use the session pointer.
TRangeEditorForm::TRangeEditorForm(TSourceList& list, TUserPrompt& prompt,
                                   const QString& mplayerPath, QWidget* parent)
    : QWidget(parent, Qt::Window), FPrompt(prompt),
      FSession(new TTrimSession(list, prompt, mplayerPath, this)) {
    setObjectName(QStringLiteral("RangeEditorForm"));
    setWindowTitle(QStringLiteral("Trim"));
    CreateControls();
    connect(FSession, &TTrimSession::updated, this, &TRangeEditorForm::ShowState);
    // When playback ends, the panel is repainted with its black background.
    connect(&FSession->player(), &TPlayer::ended, FDisplay, qOverload<>(&QWidget::update));
    resize(735, 480);
}

TRangeEditorForm::~TRangeEditorForm() = default;

// Assumes `row` already has a layout; the caller connects the returned button's click.
QToolButton* TRangeEditorForm::addButton(QWidget* row, const QString& name, const QString& text) {
    auto* button = new QToolButton(row);
    button->setText(text);
    button->setObjectName(name);
    row->layout()->addWidget(button);
    return button;
}

// Gauges go into the form's own vertical layout, so CreateControls must have set that layout
// first; each new gauge stacks below the widgets added before it.
TClickGauge* TRangeEditorForm::addGauge(const QString& name, const QString& hint) {
    auto* gauge = new TClickGauge(name, this);
    gauge->setToolTip(hint);
    layout()->addWidget(gauge);
    return gauge;
}

void TRangeEditorForm::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    // MPlayer draws straight into this native window.
    FDisplay = new QWidget(this);
    FDisplay->setObjectName(QStringLiteral("DisplayPanel"));
    // Giving the panel its own native window is what lets Open pass a winId() the player can draw
    // into.
    FDisplay->setAttribute(Qt::WA_NativeWindow);
    FDisplay->setAutoFillBackground(true);
    // With auto-fill and a black Window colour, the panel shows black wherever the player is not
    // drawing.
    QPalette black = FDisplay->palette();
    black.setColor(QPalette::Window, Qt::black);
    FDisplay->setPalette(black);
    FDisplay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(FDisplay, 1);
    // The order of these calls fixes the top-to-bottom order below the display: position, start,
    // end.
    FPositionGauge = addGauge(QStringLiteral("PositionGauge"), QStringLiteral("Position"));
    FStartGauge = addGauge(QStringLiteral("StartGauge"), QStringLiteral("Start"));
    FEndGauge = addGauge(QStringLiteral("EndGauge"), QStringLiteral("End"));

    auto* texts = new QWidget(this);
    // The layout attaches itself to `texts` in its constructor, which is why texts->layout() below
    // finds it.
    new QHBoxLayout(texts);
    FStartText = new QLabel(texts);
    FEndText = new QLabel(texts);
    FPositionText = new QLabel(texts);
    for (QLabel* label : {FStartText, FEndText, FPositionText})
        texts->layout()->addWidget(label);
    layout->addWidget(texts);

    // Three short rows (playing, the start, the end) keep the window narrower than a small
    // screen; in one row the last buttons were beyond its edge.
    const auto row = [this, layout] {
        auto* buttons = new QWidget(this);
        auto* rowLayout = new QHBoxLayout(buttons);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(buttons);
        return buttons;
    };
    // A local copy lets each lambda capture only the session pointer rather than the form.
    TTrimSession* session = FSession;
    using TAction = std::pair<const char*, std::function<void()>>;
    // Each action's text serves as both the object name and the caption, and the form is the
    // connection context, so the connections end when the form is destroyed.
    const auto addButtons = [this](QWidget* buttons, std::initializer_list<TAction> actions) {
        for (const auto& [text, action] : actions)
            connect(addButton(buttons, QLatin1String(text), QLatin1String(text)),
                    &QToolButton::clicked, this, action);
    };
    QWidget* playing = row();
    // Kept in a field because ShowState switches its caption between Play and Pause.
    FPlayBtn = addButton(playing, QStringLiteral("PlayBtn"), QStringLiteral("Play"));
    connect(FPlayBtn, &QToolButton::clicked, session, &TTrimSession::PlayBtnClick);
    addButtons(playing, {{"1 sec back", [session] { session->StepBack(); }},
                         {"1 sec forward", [session] { session->StepForward(); }}});
    // The stretch pushes the volume buttons and gauge to the right end of the row.
    static_cast<QHBoxLayout*>(playing->layout())->addStretch();
    addButtons(playing, {{"-", [session] { session->VolumeDown(); }}});
    FVolumeGauge = new TClickGauge(QStringLiteral("VolumeGauge"), playing);
    // Unlike the three time gauges, this range is set once here and ShowState never changes it.
    FVolumeGauge->setRange(0, TTrimSession::MaxVolume);
    FVolumeGauge->setMaximumWidth(120);
    playing->layout()->addWidget(FVolumeGauge);
    addButtons(playing, {{"+", [session] { session->VolumeUp(); }}});

    QWidget* start = row();
    addButtons(start, {{"Set this position as start", [session] { session->SetStartHere(); }},
                       {"Start -1 sec", [session] { session->StartMinus(); }},
                       {"Start +1 sec", [session] { session->StartPlus(); }}});
    static_cast<QHBoxLayout*>(start->layout())->addStretch();
    addButtons(start, {{"Reset Changes", [session] { session->ResetChanges(); }}});
    QWidget* end = row();
    addButtons(end, {{"Set this position as end", [session] { session->SetEndHere(); }},
                     {"End -1 sec", [session] { session->EndMinus(); }},
                     {"End +1 sec", [session] { session->EndPlus(); }}});
    static_cast<QHBoxLayout*>(end->layout())->addStretch();
    addButtons(end, {{"Save Changes", [session] { session->SaveChanges(); }}});

    connect(FPositionGauge, &TClickGauge::clickedAt, session, &TTrimSession::SeekAt);
    connect(FStartGauge, &TClickGauge::clickedAt, session, &TTrimSession::StartAt);
    connect(FEndGauge, &TClickGauge::clickedAt, session, &TTrimSession::EndAt);
    connect(FVolumeGauge, &TClickGauge::clickedAt, session, &TTrimSession::SetVolumeAt);
}

bool TRangeEditorForm::Open(int row, const ConversionSettings& settings,
                            const ProgramSettings& program, QWidget* opener) {
    QString refusal;
    // The platform is checked before the session opens, so nothing is loaded when MPlayer cannot
    // be embedded; CanEmbed fills in the text shown to the user.
    if (!TPlayer::CanEmbed(QGuiApplication::platformName(), QStringLiteral("gl,x11"), refusal)) {
        FPrompt.message(QStringLiteral("Error"), refusal, TMessageIcon::Error);
        return false;
    }
    // On a refused open the form stays hidden and the opener is left unlocked.
    if (!FSession->Open(row, settings, program))
        return false;
    FOpener = opener;
    TWindowLock::Lock(FOpener, this);
    FSession->player().setDisplayHandle(FDisplay->winId());
    show();
    raise();
    ShowState();
    return true;
}

void TRangeEditorForm::ShowState() {
    const TTrimSession& session = *FSession;
    // qMax keeps the range at least 0..1, so a duration of 0 still gives a valid gauge.
    const int maximum = qMax(1, session.duration());
    for (TClickGauge* gauge : {FPositionGauge, FStartGauge, FEndGauge})
        gauge->setRange(0, maximum);
    // Only the position is clamped: with a duration of 60 and a position of 62, the gauge shows
    // 60.
    FPositionGauge->setValue(qMin(session.position(), maximum));
    FStartGauge->setValue(session.startValue());
    FEndGauge->setValue(session.endValue());
    FVolumeGauge->setValue(session.volume());
    FStartText->setText(IntegerToTime(session.startValue()));
    FEndText->setText(IntegerToTime(session.endValue()));
    FPositionText->setText(session.positionText());
    FPlayBtn->setText(session.playing() ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void TRangeEditorForm::closeEvent(QCloseEvent* event) {
    // Undoes the lock taken in Open; the pointer is then cleared so the form holds no stale
    // opener.
    TWindowLock::Release(FOpener);
    FOpener = nullptr;
    FSession->Close();
    // After the session closes, the panel is repainted black.
    FDisplay->update();
    event->accept();
}

} // namespace brivantor
