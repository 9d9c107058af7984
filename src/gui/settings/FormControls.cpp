/*
 * Builds the named controls the settings windows use, and fills them without firing change
 * signals. Each builder names the control and gives it a parent, so the parent widget owns it. The
 * show functions block signals while setting a value, so handlers connected to edits see only what
 * the user does. onSlider and typedIntoSlider link a slider and its text field in both directions.
 */
#include "settings/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace brivantor {

QComboBox* TFormControls::list(QWidget* parent, const QString& name, const QStringList& items,
                               bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    if (editable) {
        // NoInsert keeps typed text out of the item list; the text lives only in the edit part and
        // is read back with currentText.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The value is what the user typed: inline completion would turn a typed "1000" into
        // the preset "10000" without a word.
        combo->setCompleter(nullptr);
    }
    combo->addItems(items);
    return combo;
}

QLineEdit* TFormControls::digitEdit(QWidget* parent, const QString& name) {
    QLineEdit* edit = textEdit(parent, name);
    // The pattern allows only digits, with no sign and no length limit. It also matches the empty
    // string, so a cleared field is valid and callers get empty text.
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

QPushButton* TFormControls::button(QWidget* parent, const QString& name, const QString& caption) {
    auto* btn = new QPushButton(caption, parent);
    btn->setObjectName(name);
    return btn;
}

QSpinBox* TFormControls::spin(QWidget* parent, const QString& name, int minimum, int maximum) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    return box;
}

QSlider* TFormControls::slider(QWidget* parent, const QString& name, int minimum, int maximum) {
    auto* control = new QSlider(Qt::Horizontal, parent);
    control->setObjectName(name);
    control->setRange(minimum, maximum);
    return control;
}

QLineEdit* TFormControls::mirror(QWidget* parent, const QString& name) {
    QLineEdit* edit = textEdit(parent, name);
    edit->setReadOnly(true);
    return edit;
}

QWidget* TFormControls::sizeFields(QWidget* parent, QLineEdit* width, QLineEdit* height) {
    auto* size = new QWidget(parent);
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(width);
    sizeLayout->addWidget(new QLabel(QStringLiteral("X"), size));
    sizeLayout->addWidget(height);
    return size;
}

void TFormControls::addRow(QGridLayout* grid, const QString& caption, QWidget* control) {
    const int row = grid->rowCount();
    // The label takes the control's parent widget, so the control must already have one. As the
    // buddy, the control gets focus from the label's mnemonic.
    auto* label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

void TFormControls::onSlider(QSlider* control, QLineEdit* field, std::function<void(int)> store) {
    QObject::connect(control, &QSlider::valueChanged, field, [field, store](int value) {
        store(value);
        field->setText(QString::number(value));
    });
}

void TFormControls::typedIntoSlider(QLineEdit* field, QSlider* control) {
    field->setReadOnly(false);
    // The validator's floor is 0, not the slider's minimum, so a typed number below the minimum
    // passes and setValue clamps it. For example, on a 1..10 slider a typed 0 becomes 1, and the
    // last line writes "1" back.
    field->setValidator(new QIntValidator(0, control->maximum(), field));
    QObject::connect(field, &QLineEdit::editingFinished, control, [field, control] {
        bool number = false;
        // Empty text fails toInt, so the slider keeps its value and the field is reset to it. A
        // changed value emits valueChanged, so onSlider's store runs just as it does for a drag.
        const int typed = field->text().toInt(&number);
        if (number)
            control->setValue(typed);
        // A value out of range, or the one the slider already had, sends nothing.
        field->setText(QString::number(control->value()));
    });
}

void TFormControls::showRow(QComboBox* list, int row) {
    const QSignalBlocker blocker(list);
    // Row 3 of a three-item list becomes -1, which clears the selection.
    list->setCurrentIndex(row >= 0 && row < list->count() ? row : -1);
}

void TFormControls::showText(QComboBox* list, const QString& text) {
    const QSignalBlocker blocker(list);
    // On an editable list this sets the edit text; on a fixed list it selects the item with that
    // text, if there is one.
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

void TFormControls::showValue(QSpinBox* box, int value) {
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

void TFormControls::showSlider(QSlider* control, QLineEdit* field, int value) {
    {
        const QSignalBlocker blocker(control);
        // Only the slider is blocked, so onSlider's store does not run. The mirror shows the
        // slider's clamped value: 50 on a 0..10 slider shows "10".
        control->setValue(value);
    }
    field->setText(QString::number(control->value()));
}

} // namespace brivantor
