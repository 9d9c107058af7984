/*
 * Implements the user prompt with QMessageBox dialogs parented to FParent. message and question
 * are modal and wait for the user. notice shows a non-modal box and returns at once. boxIcon maps
 * the program's icon kinds to Qt's.
 */
#include "platform/MessageBoxPrompt.h"

#include <QMessageBox>

namespace brivantor {

namespace {

// Information, and any value the switch does not list, falls through to the Information icon.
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

void TMessageBoxPrompt::notice(const QString& caption, const QString& text, TMessageIcon icon) {
    // The box is heap-allocated because the call returns before the user answers. WA_DeleteOnClose
    // frees it once it is closed.
    auto* box = new QMessageBox(boxIcon(icon), caption, text, QMessageBox::Ok, FParent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

bool TMessageBoxPrompt::question(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    FParent);
    // Only Yes gives true; any other way of closing the box counts as no.
    return box.exec() == QMessageBox::Yes;
}

} // namespace brivantor
