#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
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
    // Adds "caption" and the control as one row of a grid.
    static void addRow(QGridLayout* grid, const QString& caption, QWidget* control);

    // Selects a row (-1 or a row out of range: no selection).
    static void showRow(QComboBox* list, int row);
    // Shows the text of an editable list.
    static void showText(QComboBox* list, const QString& text);
    static void showText(QLineEdit* edit, const QString& text);
    static void showChecked(QCheckBox* check, bool checked);
};

} // namespace brivantor
