#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace brivantor {

// The small borderless window shown while links are added: a status line, a busy bar and
// "Abort". Closing it with Escape acts as "Abort".
class TVideoAddingForm : public QDialog {
    Q_OBJECT
public:
    explicit TVideoAddingForm(QWidget* parent = nullptr);

    void setInfo(const QString& text);

    QLabel* InfoLabel = nullptr;
    QProgressBar* VideoAddBar = nullptr;
    QPushButton* AbortVideoAddBtn = nullptr;

Q_SIGNALS:
    void abortRequested();

protected:
    void reject() override;
};

} // namespace brivantor
