/*
 * A non-modal dialog with a status label and an Abort button. Each way a user can try to close it
 * (the button, Escape through reject, the close box through closeEvent) becomes the abortClicked
 * signal, so hiding it is left to the code that showed it. Each time it hides, the label goes back
 * to TSourceAdder's starting status text.
 */
#include "sources/PleaseWaitForm.h"

#include "sources/SourceAdder.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivantor {

TPleaseWaitForm::TPleaseWaitForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PleaseWaitForm"));
    setWindowTitle(QStringLiteral("Please wait"));
    setModal(false);
    FStatusLabel = new QLabel(TSourceAdder::addFileStatus(), this);
    FStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    FStatusLabel->setMinimumWidth(360);
    FAbortButton = new QPushButton(QStringLiteral("Abort"), this);
    FAbortButton->setObjectName(QStringLiteral("AbortBtn"));
    connect(FAbortButton, &QPushButton::clicked, this, &TPleaseWaitForm::abortClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FAbortButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FStatusLabel);
    layout->addLayout(buttons);
}

void TPleaseWaitForm::setStatus(const QString& text) {
    FStatusLabel->setText(text);
}

QString TPleaseWaitForm::status() const {
    return FStatusLabel->text();
}

// The window only goes away when the adding ends; Escape and the close box abort instead.
void TPleaseWaitForm::reject() {
    Q_EMIT abortClicked();
}

void TPleaseWaitForm::closeEvent(QCloseEvent* event) {
    // A spontaneous close of a visible window comes from the window system, such as the close box;
    // it is ignored and reported as an abort. A close() made by code is not spontaneous and goes
    // through.
    if (isVisible() && event->spontaneous()) {
        event->ignore();
        Q_EMIT abortClicked();
        return;
    }
    QDialog::closeEvent(event);
}

void TPleaseWaitForm::hideEvent(QHideEvent* event) {
    // Reset on every hide, so the next showing starts from the default text even when no setStatus
    // comes first.
    FStatusLabel->setText(TSourceAdder::addFileStatus());
    QDialog::hideEvent(event);
}

} // namespace brivantor
