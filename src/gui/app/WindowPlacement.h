#pragma once

#include <QString>

class QWidget;

namespace brivantor {

// Size and place of the windows, kept in `Pos.ini` under "FormStore\" + window name.
class TWindowPlacement {
public:
    static void setFile(const QString& positionFile);
    static void restore(QWidget* window, const QString& name);
    static void store(const QWidget* window, const QString& name);

private:
    static QString FFile;
};

} // namespace brivantor
