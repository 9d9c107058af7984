/*
 * Shows a TProgressList through a TStateIconProxy, which adds state images to the file name
 * column, as a flat, read-only table with single-row selection. The state and progress columns
 * have fixed widths, and each resize gives the file name column whatever is left.
 */
#include "run/ProgressListView.h"

#include "run/ProgressList.h"
#include "run/StateImages.h"

#include <QHeaderView>

namespace brivantor {

namespace {

constexpr int StateWidth = 140;
constexpr int ProgressWidth = 90;
constexpr int FirstColumnMargin = 20;

} // namespace

TProgressListView::TProgressListView(TProgressList& list, QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("ProgressList"));
    auto* icons =
        new TStateIconProxy(TProgressList::colFileName, TProgressList::StateImageRole, this);
    icons->setSourceModel(&list);
    setModel(icons);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With the last section not stretching, the progress column keeps its fixed width and the file
    // name column takes up the slack instead.
    header()->setStretchLastSection(false);
    setColumnWidth(TProgressList::colState, StateWidth);
    setColumnWidth(TProgressList::colProgress, ProgressWidth);
    // last is the final row of the inserted range, so after a batch insert the view scrolls to the
    // newest row.
    connect(icons, &QAbstractItemModel::rowsInserted, this,
            [this, icons](const QModelIndex&, int, int last) { scrollTo(icons->index(last, 0)); });
}

void TProgressListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    FitFirstColumn();
}

// The file name takes the width the other columns leave.
void TProgressListView::FitFirstColumn() {
    // A 600-pixel viewport gives 600 - 140 - 90 - 20 = 350; a 300-pixel one gives 50, which is
    // raised to 100.
    const int width = viewport()->width() - columnWidth(TProgressList::colState) -
                      columnWidth(TProgressList::colProgress) - FirstColumnMargin;
    setColumnWidth(TProgressList::colFileName, qMax(width, 100));
}

} // namespace brivantor
