#include "platform/MessageBoxPrompt.h"

#include <QMessageBox>

namespace brivantor {

namespace {

QMessageBox::Icon boxIcon(TMessageIcon icon) {
    switch (icon) {
    case TMessageIcon::Error:
        return QMessageBox::Critical;
    case TMessageIcon::Warning:
        return QMessageBox::Warning;
    case TMessageIcon::Question:
        return QMessageBox::Question;
    case TMessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

void TMessageBoxPrompt::message(const QString& caption, const QString& text, TMessageIcon icon) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, FParent);
    box.exec();
}

bool TMessageBoxPrompt::question(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    FParent);
    return box.exec() == QMessageBox::Yes;
}

} // namespace brivantor
