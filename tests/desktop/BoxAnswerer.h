#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace brivantor::test {

// Presses a button in every message box as soon as it is shown, as the user would with the
// mouse, and keeps what each box said. A box the user could not press (disabled, as a box under
// a disabled owner is) is noted and closed, so the test goes on and fails instead of hanging.
class TBoxAnswerer : public QObject {
public:
    TBoxAnswerer() { qApp->installEventFilter(this); }
    ~TBoxAnswerer() override { qApp->removeEventFilter(this); }
    TBoxAnswerer(const TBoxAnswerer&) = delete;
    TBoxAnswerer& operator=(const TBoxAnswerer&) = delete;

    // Pressed in a question; a message box gets its "OK".
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QStringList texts;
    QStringList dead;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            texts << box->text();
            QTimer::singleShot(0, this, [this, shown = QPointer<QMessageBox>(box)] {
                if (shown)
                    Press(shown);
            });
        }
        return false;
    }

private:
    void Press(QMessageBox* box) {
        QAbstractButton* button = box->button(answer);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (!button || !button->isEnabled()) {
            dead << box->text();
            box->done(QMessageBox::No);
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace brivantor::test
