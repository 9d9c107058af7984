/*
 * Builds a frameless dialog with a status line, a busy bar and an Abort button. Both the button
 * and Escape only emit abortRequested.
 */
#include "downloader/VideoAddingForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivantor {

TVideoAddingForm::TVideoAddingForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    auto* layout = new QVBoxLayout(this);
    InfoLabel = new QLabel(QStringLiteral("Please wait..."), this);
    VideoAddBar = new QProgressBar(this);
    // A 0..0 range makes the bar show busy motion instead of a percentage.
    VideoAddBar->setRange(0, 0);
    AbortVideoAddBtn = new QPushButton(QStringLiteral("Abort"), this);
    layout->addWidget(InfoLabel);
    layout->addWidget(VideoAddBar);
    layout->addWidget(AbortVideoAddBtn, 0, Qt::AlignRight);
    connect(AbortVideoAddBtn, &QPushButton::clicked, this, &TVideoAddingForm::abortRequested);
    setMinimumWidth(360);
}

void TVideoAddingForm::setInfo(const QString& text) {
    InfoLabel->setText(text);
}

// QDialog::reject is not called, so Escape leaves the dialog open.
void TVideoAddingForm::reject() {
    Q_EMIT abortRequested();
}

} // namespace brivantor
