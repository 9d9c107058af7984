#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace brivantor {

// The state images of a progress row, in the order of the image list.
enum TStateImage { siRunning = 0, siWaiting = 1, siFinished = 2, siStopped = 3 };

// One row of the progress list: a job that has been started.
struct TProgressRow {
    QString Caption;    // file name of the job's source
    QString State;      // " Encoding", "Done", "Stopped", ...
    QString Percentage; // decimal text
    int StateImage = siRunning;
};

// The main window's progress list: one row per started job with the columns "File name",
// "State" and "Progress (%)" and a state image. Rows are only appended or cleared all at once, so
// a row index stays valid until the next `Clear`. Windows draw the state image from
// `StateImageRole`.
class TProgressList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colFileName = 0, colState = 1, colProgress = 2, ColumnCount = 3 };
    static constexpr int StateImageRole = Qt::UserRole + 1;

    explicit TProgressList(QObject* parent = nullptr);

    // Appends a row and returns its index.
    int AddRow(const TProgressRow& row);
    void Clear();
    int Count() const { return static_cast<int>(FRows.size()); }
    bool HasRow(int index) const { return index >= 0 && index < Count(); }
    // The row at `index`; an empty row for an index out of range.
    TProgressRow Row(int index) const;
    void SetRow(int index, const TProgressRow& row);
    void SetPercentage(int index, const QString& percentage);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void rowChanged(int index);

    QList<TProgressRow> FRows;
};

} // namespace brivantor
