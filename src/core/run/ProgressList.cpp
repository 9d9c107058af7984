/*
 * Holds the rows of started jobs and serves them to views as a flat three-column table model.
 * AddRow and Clear wrap their changes in the model's insert and reset notifications. SetRow and
 * SetPercentage edit a row in place and emit dataChanged across its columns. Out-of-range indexes
 * are ignored or read as an empty row, so callers may pass -1.
 */
#include "run/ProgressList.h"

namespace brivantor {

TProgressList::TProgressList(QObject* parent) : QAbstractTableModel(parent) {}

int TProgressList::AddRow(const TProgressRow& row) {
    // The new row's index is the count before appending: 0 for the first row.
    const int index = Count();
    beginInsertRows(QModelIndex(), index, index);
    FRows.append(row);
    endInsertRows();
    return index;
}

void TProgressList::Clear() {
    // An empty list skips the reset, so views are not reset for nothing.
    if (FRows.isEmpty())
        return;
    beginResetModel();
    FRows.clear();
    endResetModel();
}

TProgressRow TProgressList::Row(int index) const {
    return HasRow(index) ? FRows.at(index) : TProgressRow{};
}

void TProgressList::SetRow(int index, const TProgressRow& row) {
    if (!HasRow(index))
        return;
    FRows[index] = row;
    rowChanged(index);
}

void TProgressList::SetPercentage(int index, const QString& percentage) {
    // An unchanged percentage emits no dataChanged, so repeated sampled updates with the same
    // value do not redraw the row.
    if (!HasRow(index) || FRows.at(index).Percentage == percentage)
        return;
    FRows[index].Percentage = percentage;
    rowChanged(index);
}

void TProgressList::rowChanged(int index) {
    // Columns 0 to 2, the whole row.
    Q_EMIT dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

int TProgressList::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invalid root parent has rows or columns.
    return parent.isValid() ? 0 : Count();
}

int TProgressList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TProgressList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !HasRow(index.row()))
        return {};
    const TProgressRow& row = FRows.at(index.row());
    // The state image is served for any column; roles other than this and display give nothing.
    if (role == StateImageRole)
        return row.StateImage;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case colFileName:
        return row.Caption;
    case colState:
        return row.State;
    case colProgress:
        return row.Percentage;
    default:
        return {};
    }
}

QVariant TProgressList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colFileName:
        return QStringLiteral("File name");
    case colState:
        return QStringLiteral("State");
    case colProgress:
        return QStringLiteral("Progress (%)");
    default:
        return {};
    }
}

} // namespace brivantor
