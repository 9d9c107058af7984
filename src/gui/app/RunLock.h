#pragma once

#include <QList>
#include <QSet>

class QWidget;

namespace brivantor {

// What a run locks while it goes on, the same for every kind of run (conversion, downloads, the
// DVD batch): the main menu and every page but the run's own, which shows the run and its Stop.
// A second run started beside the first would share its clock and its output names, so nothing
// that starts one stays usable.
class TRunLock {
public:
    TRunLock(QWidget* menu, const QList<QWidget*>& pages);

    // A run on `runPage` started (busy) or ended.
    void SetBusy(QWidget* runPage, bool busy);
    bool busy() const { return !FRunning.isEmpty(); }

private:
    void Apply();

    QWidget* FMenu;
    QList<QWidget*> FPages;
    QSet<QWidget*> FRunning;
};

} // namespace brivantor
