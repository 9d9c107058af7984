#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QWidget;

namespace brivantor {

// Small helpers the settings windows share to build their controls and to show values in them
// without raising the change signals that user edits raise.
class TFormControls {
public:
    static QComboBox* list(QWidget* parent, const QString& name, const QStringList& items,
                           bool editable = false);
    static QLineEdit* digitEdit(QWidget* parent, const QString& name);
    static QLineEdit* textEdit(QWidget* parent, const QString& name);
    static QCheckBox* check(QWidget* parent, const QString& name, const QString& caption);
    static QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
    static QSpinBox* spin(QWidget* parent, const QString& name, int minimum, int maximum);
    // A horizontal slider and the read-only field that mirrors its value.
    static QSlider* slider(QWidget* parent, const QString& name, int minimum, int maximum);
    static QLineEdit* mirror(QWidget* parent, const QString& name);
    // The width and height fields side by side with an "X" between them.
    static QWidget* sizeFields(QWidget* parent, QLineEdit* width, QLineEdit* height);
    // Adds "caption" and the control as one row of a grid.
    static void addRow(QGridLayout* grid, const QString& caption, QWidget* control);
    // A user's move of the slider: `store` takes the value and the mirror shows it.
    static void onSlider(QSlider* control, QLineEdit* field, std::function<void(int)> store);
    // Makes a slider's mirror a field the user may type in: a typed number moves the slider (kept
    // within its range) when the user presses Enter or leaves the field, as a move would.
    static void typedIntoSlider(QLineEdit* field, QSlider* control);

    // Selects a row (-1 or a row out of range: no selection).
    static void showRow(QComboBox* list, int row);
    // Shows the text of an editable list.
    static void showText(QComboBox* list, const QString& text);
    static void showText(QLineEdit* edit, const QString& text);
    static void showChecked(QCheckBox* check, bool checked);
    static void showValue(QSpinBox* box, int value);
    // Moves the slider and shows its value in the mirror.
    static void showSlider(QSlider* control, QLineEdit* field, int value);
};

} // namespace brivantor
