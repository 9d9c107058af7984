#pragma once

#include "dvd/DVDJob.h"

#include <QAbstractTableModel>
#include <QList>
#include <memory>
#include <vector>

namespace brivantor {

// The DVD jobs list: one row per rip job, in the order the jobs run, with the columns "Job" and
// "Progress" and a state image (the images of the converter's progress list, `TStateImage`).
// It owns the jobs; removing a row frees its job.
class TDVDJobList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colJob = 0, colProgress = 1, ColumnCount = 2 };
    static constexpr int StateImageRole = Qt::UserRole + 1;

    explicit TDVDJobList(QObject* parent = nullptr);
    ~TDVDJobList() override;

    // Appends the job with its row ("Waiting", image "waiting"); returns the row.
    int Add(std::unique_ptr<TDVDJob> job);
    // Deletes the rows and their jobs; rows that do not exist are passed over.
    void Remove(QList<int> rows);
    void Clear();
    // Puts `job` in the place of the row's job; the row keeps its progress and image.
    void Replace(int row, std::unique_ptr<TDVDJob> job);

    int Count() const { return static_cast<int>(FJobs.size()); }
    bool HasRow(int row) const { return row >= 0 && row < Count(); }
    const TDVDJob& Job(int row) const { return *FJobs.at(static_cast<size_t>(row)).job; }
    TDVDJob& Job(int row) { return *FJobs.at(static_cast<size_t>(row)).job; }
    QList<const TDVDJob*> Jobs() const;

    QString Progress(int row) const;
    int StateImage(int row) const;
    // The "Progress" text and state image of a row; nothing for a row that does not exist.
    void SetProgress(int row, const QString& text, int stateImage);
    void SetProgressText(int row, const QString& text);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A row began running; a view scrolls it into sight.
    void rowStarted(int row);

private:
    struct TRow {
        std::unique_ptr<TDVDJob> job;
        QString progress;
        int stateImage = 0;
    };
    void rowChanged(int row);

    std::vector<TRow> FJobs;
};

} // namespace brivantor
