#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace brivantor {

class TClickGauge;
class TSourceList;
class TTrimSession;
class TUserPrompt;
struct ConversionSettings;
struct ProgramSettings;

// The "Trim" window: the part of a source the conversion keeps, picked while MPlayer plays the
// file in its display panel. It shows the trim session's state and forwards clicks to it.
class TRangeEditorForm : public QWidget {
    Q_OBJECT
public:
    TRangeEditorForm(TSourceList& list, TUserPrompt& prompt, const QString& mplayerPath,
                     QWidget* parent = nullptr);
    ~TRangeEditorForm() override;

    // Opens the editor for a row; `opener` is disabled while it is open. False, after telling the
    // user, for an invalid range or a platform that cannot host MPlayer.
    bool Open(int row, const ConversionSettings& settings, const ProgramSettings& program,
              QWidget* opener);

    TTrimSession& session() { return *FSession; }
    QWidget* displayPanel() const { return FDisplay; }
    QLabel* startLabel() const { return FStartText; }
    QLabel* endLabel() const { return FEndText; }
    QLabel* positionLabel() const { return FPositionText; }
    TClickGauge* positionGauge() const { return FPositionGauge; }
    TClickGauge* startGauge() const { return FStartGauge; }
    TClickGauge* endGauge() const { return FEndGauge; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    QToolButton* addButton(QWidget* row, const QString& name, const QString& text);
    TClickGauge* addGauge(const QString& name, const QString& hint);
    void ShowState();

    TUserPrompt& FPrompt;
    TTrimSession* FSession = nullptr;
    QWidget* FOpener = nullptr;
    QWidget* FDisplay = nullptr;
    TClickGauge* FPositionGauge = nullptr;
    TClickGauge* FStartGauge = nullptr;
    TClickGauge* FEndGauge = nullptr;
    TClickGauge* FVolumeGauge = nullptr;
    QLabel* FStartText = nullptr;
    QLabel* FEndText = nullptr;
    QLabel* FPositionText = nullptr;
    QToolButton* FPlayBtn = nullptr;
};

} // namespace brivantor
