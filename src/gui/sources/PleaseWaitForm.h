#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace brivantor {

// "Please wait": shown while files are added, with a status line and an "Abort" button.
class TPleaseWaitForm : public QDialog {
    Q_OBJECT
public:
    explicit TPleaseWaitForm(QWidget* parent = nullptr);

    void setStatus(const QString& text);
    QString status() const;
    QPushButton* abortButton() const { return FAbortButton; }

Q_SIGNALS:
    void abortClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;

private:
    QLabel* FStatusLabel = nullptr;
    QPushButton* FAbortButton = nullptr;
};

} // namespace brivantor
