/*
 * Builds a modal link box with Cancel and OK. OK accepts only when some text was typed. Callers
 * then read the lines through links after exec returns.
 */
#include "downloader/BatchAddForm.h"

#include "platform/UserPrompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivantor {

TBatchAddForm::TBatchAddForm(TUserPrompt& prompt, QWidget* parent)
    : QDialog(parent), FPrompt(prompt) {
    setWindowTitle(QStringLiteral("Batch add"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("One link per line:"), this));
    LinksList = new QPlainTextEdit(this);
    layout->addWidget(LinksList);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TBatchAddForm::OkBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 360);
}

void TBatchAddForm::showEvent(QShowEvent* event) {
    // The text is emptied on every show, so each exec starts blank, and links must be read before
    // the next show.
    LinksList->clear();
    QDialog::showEvent(event);
}

QStringList TBatchAddForm::links() const {
    // Lines are neither trimmed nor filtered: blank lines and a trailing newline give empty
    // strings, so the list is never empty.
    return LinksList->toPlainText().split(QLatin1Char('\n'));
}

void TBatchAddForm::OkBtnClick() {
    // Only a fully empty text is refused; text made of spaces or newlines passes and is accepted.
    if (LinksList->toPlainText().isEmpty()) {
        FPrompt.message(QStringLiteral("Error"),
                        QStringLiteral("You need to add links to proceed."), TMessageIcon::Error);
        return;
    }
    accept();
}

} // namespace brivantor
