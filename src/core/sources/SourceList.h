#pragma once

#include "sources/FileInfoItem.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <memory>
#include <vector>

namespace brivantor {

class TUserPrompt;

// The converter's source list: the `TFileInfoItem` of every source and the row shown for it,
// index for index. Views show it as a table ("File Name", "Duration", "Audio Delay",
// "Subtitle Delay"); every change that adds, removes or moves a source goes through here, so the
// items and the rows never part. A file is listed once: the same file reached by another path
// (a symbolic link, "..") counts as the same. The list owns its items.
class TSourceList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { FileNameColumn, DurationColumn, AudioDelayColumn, SubtitleDelayColumn };
    static constexpr int ColumnCount = 4;

    explicit TSourceList(QObject* parent = nullptr);
    ~TSourceList() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    int count() const { return static_cast<int>(FEntries.size()); }
    TFileInfoItem* item(int row);
    const TFileInfoItem* item(int row) const;
    // The "File Name" column of every row, in order.
    QStringList FileNames() const;
    // The text of the "Duration" column of a row.
    QString durationText(int row) const;

    // Whether the file at `path` is listed already.
    bool Contains(const QString& path) const;
    // Appends a source with the text its "Duration" column shows; false, with nothing appended,
    // when its file is listed already.
    bool Append(std::unique_ptr<TFileInfoItem> item, const QString& durationText);
    // Walking from the first row to the last, each selected row but the first moves up by one
    // (swapping with the row above). Returns the rows of the selected sources afterwards.
    QList<int> MoveUp(const QList<int>& selectedRows);
    // Walking from the last row to the first, each selected row but the last moves down by one.
    // Returns the rows of the selected sources afterwards.
    QList<int> MoveDown(const QList<int>& selectedRows);
    // Removes the given rows and frees their items.
    void Remove(const QList<int>& rows);
    void Clear();
    // Asks "Remove all from file list?" and empties the list on Yes; true when it did.
    bool RemoveAll(TUserPrompt& prompt);
    // Tells the views that a source's delays changed.
    void ItemChanged(int row);
    // A new text for a row's "Duration" column (the length of its trimmed range).
    void SetDurationText(int row, const QString& text);

    // The rows not in `selectedRows`, in order.
    static QList<int> ReversedSelection(const QList<int>& selectedRows, int rowCount);

private:
    struct TEntry {
        std::unique_ptr<TFileInfoItem> item;
        QString fileName;
        QString durationText;
        QString identity;
    };

    // What tells one file from another: its canonical path, or its clean absolute path while
    // there is no file.
    static QString identityOf(const QString& path);

    std::vector<char> selectionFlags(const QList<int>& rows) const;
    QList<int> applyOrder(const std::vector<int>& order, const std::vector<char>& selected);
    static QString delayText(long double delay);

    std::vector<TEntry> FEntries;
    QSet<QString> FListedFiles;
};

} // namespace brivantor
