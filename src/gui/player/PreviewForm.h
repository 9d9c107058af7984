#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace brivantor {

class TClickGauge;
class TPreviewSession;
class TSourceList;
class TUserPrompt;
struct ConversionSettings;
struct ProgramSettings;

// The "Preview" window: MPlayer draws into its display panel (a native X11 child window). It
// shows the preview session's state and forwards clicks and keys to it.
class TPreviewForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int NormalWidth = 735;
    static constexpr int NormalHeight = 400;

    TPreviewForm(TSourceList& list, TUserPrompt& prompt, const QString& mplayerPath,
                 const QString& settingsFile, QWidget* mainWindow, QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // Opens the window for a source-list row; `opener` is disabled while it is open. False, after
    // telling the user, when MPlayer is missing, the platform cannot host it or the row does not
    // exist.
    bool Open(int row, const ConversionSettings& settings, const ProgramSettings& program,
              QWidget* opener);

    TPreviewSession& session() { return *FSession; }
    QWidget* displayPanel() const { return FDisplay; }
    QLabel* positionLabel() const { return FPositionText; }
    QLabel* delaysLabel() const { return FDelaysText; }
    TClickGauge* positionGauge() const { return FPositionGauge; }
    TClickGauge* volumeGauge() const { return FVolumeGauge; }
    bool fullScreenShown() const { return FFullScreen; }

    void PlayBtnClick();
    void StopBtnClick();
    void FullScreenToggle();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateButtons();
    QToolButton* addButton(QWidget* row, const QString& name, const QString& text,
                           const QString& hint);
    void ShowState();
    void PlayerStopped();
    void SizeForVideo();
    void CursorTimerTimer();

    TUserPrompt& FPrompt;
    TPreviewSession* FSession = nullptr;
    QWidget* FMainWindow = nullptr;
    QWidget* FOpener = nullptr;
    QString FMainTitle;
    QWidget* FDisplay = nullptr;
    QLabel* FAudioPicture = nullptr;
    QWidget* FControls = nullptr;
    TClickGauge* FPositionGauge = nullptr;
    TClickGauge* FVolumeGauge = nullptr;
    QLabel* FPositionText = nullptr;
    QLabel* FDelaysText = nullptr;
    QToolButton* FPlayBtn = nullptr;
    QTimer FCursorTimer;
    int FCursorTicks = 0;
    bool FFullScreen = false;
    QRect FNormalGeometry;
    const ConversionSettings* FSettings = nullptr;
};

} // namespace brivantor
