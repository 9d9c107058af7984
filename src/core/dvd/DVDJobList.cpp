/*
 * Keeps the rip jobs as a Qt table model. Each row pairs an owned job with its "Progress" text and
 * a state image. Every change goes through the model's insert, remove, reset or dataChanged
 * notifications, so attached views stay in step. Rows are appended by Add, updated by the progress
 * setters and Replace, and dropped by Remove or Clear. The pointers Jobs hands out are borrowed
 * and stay valid only while their row keeps that job.
 */
#include "dvd/DVDJobList.h"

#include "run/ProgressList.h"

#include <algorithm>

namespace brivantor {

TDVDJobList::TDVDJobList(QObject* parent) : QAbstractTableModel(parent) {}

TDVDJobList::~TDVDJobList() = default;

int TDVDJobList::Add(std::unique_ptr<TDVDJob> job) {
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    FJobs.push_back({std::move(job), QStringLiteral("Waiting"), siWaiting});
    endInsertRows();
    return row;
}

// From the last row to the first, so the rows still to go keep their numbers.
void TDVDJobList::Remove(QList<int> rows) {
    // Sorting first lets std::unique drop repeated rows, since it only removes adjacent equals:
    // {2, 5, 2} becomes {5, 2}. Without it, erasing row 2 twice would also delete the job that
    // moved up into row 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (!HasRow(row))
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        FJobs.erase(FJobs.begin() + row);
        endRemoveRows();
    }
}

void TDVDJobList::Clear() {
    // An empty list returns here, so views see no needless reset.
    if (FJobs.empty())
        return;
    beginResetModel();
    FJobs.clear();
    endResetModel();
}

QList<const TDVDJob*> TDVDJobList::Jobs() const {
    QList<const TDVDJob*> jobs;
    // The pointers are borrowed: the list keeps ownership, and Remove, Clear or Replace frees what
    // they point to.
    for (const TRow& row : FJobs)
        jobs << row.job.get();
    return jobs;
}

QString TDVDJobList::Progress(int row) const {
    return HasRow(row) ? FJobs.at(static_cast<size_t>(row)).progress : QString();
}

int TDVDJobList::StateImage(int row) const {
    return HasRow(row) ? FJobs.at(static_cast<size_t>(row)).stateImage : -1;
}

void TDVDJobList::SetProgress(int row, const QString& text, int stateImage) {
    if (!HasRow(row))
        return;
    TRow& entry = FJobs.at(static_cast<size_t>(row));
    entry.progress = text;
    entry.stateImage = stateImage;
    rowChanged(row);
}

void TDVDJobList::SetProgressText(int row, const QString& text) {
    // An unchanged text returns early, so frequent progress samples do not emit dataChanged for
    // nothing.
    if (!HasRow(row) || FJobs.at(static_cast<size_t>(row)).progress == text)
        return;
    FJobs.at(static_cast<size_t>(row)).progress = text;
    rowChanged(row);
}

void TDVDJobList::Replace(int row, std::unique_ptr<TDVDJob> job) {
    // A null job is ignored, because data() dereferences every row's job for the "Job" column.
    if (!HasRow(row) || !job)
        return;
    FJobs.at(static_cast<size_t>(row)).job = std::move(job);
    rowChanged(row);
}

void TDVDJobList::rowChanged(int row) {
    // The signal spans columns 0 through ColumnCount - 1, so both the caption and the progress are
    // redrawn.
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int TDVDJobList::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : Count();
}

int TDVDJobList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TDVDJobList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !HasRow(index.row()))
        return {};
    const TRow& row = FJobs.at(static_cast<size_t>(index.row()));
    // The state image is served under its own role for any column, before the display role is
    // checked.
    if (role == StateImageRole)
        return row.stateImage;
    if (role != Qt::DisplayRole)
        return {};
    // Column colJob shows the job's caption; any other column shows the progress text.
    return index.column() == colJob ? row.job->Caption : row.progress;
}

QVariant TDVDJobList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Any section other than colJob is headed "Progress".
    return section == colJob ? QStringLiteral("Job") : QStringLiteral("Progress");
}

} // namespace brivantor
