/*
 * Keeps the set of pages that have a run going and, after each change, enables the menu only while
 * that set is empty.
 */
#include "app/RunLock.h"

#include <QWidget>

namespace brivantor {

TRunLock::TRunLock(QWidget* menu, const QList<QWidget*>& pages) : FMenu(menu), FPages(pages) {}

void TRunLock::SetBusy(QWidget* runPage, bool busy) {
    if (busy)
        FRunning.insert(runPage);
    else
        FRunning.remove(runPage);
    Apply();
}

void TRunLock::Apply() {
    FMenu->setEnabled(FRunning.isEmpty());
    // A page stays usable when nothing runs or when it holds the only run, so with two runs even
    // their own pages lock.
    for (QWidget* page : FPages)
        page->setEnabled(FRunning.isEmpty() || (FRunning.size() == 1 && FRunning.contains(page)));
}

} // namespace brivantor
