#include "settings/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace brivantor {

QComboBox* TFormControls::list(QWidget* parent, const QString& name, const QStringList& items,
                               bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

QLineEdit* TFormControls::digitEdit(QWidget* parent, const QString& name) {
    QLineEdit* edit = textEdit(parent, name);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    return edit;
}

QLineEdit* TFormControls::textEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox* TFormControls::check(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

void TFormControls::addRow(QGridLayout* grid, const QString& caption, QWidget* control) {
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

void TFormControls::showRow(QComboBox* list, int row) {
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(row >= 0 && row < list->count() ? row : -1);
}

void TFormControls::showText(QComboBox* list, const QString& text) {
    const QSignalBlocker blocker(list);
    list->setCurrentText(text);
}

void TFormControls::showText(QLineEdit* edit, const QString& text) {
    if (edit->text() == text)
        return;
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

void TFormControls::showChecked(QCheckBox* check, bool checked) {
    const QSignalBlocker blocker(check);
    check->setChecked(checked);
}

} // namespace brivantor
