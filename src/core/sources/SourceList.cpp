/*
 * Keeps the sources as a vector of entries, each owning its TFileInfoItem together with the cached
 * file name, duration text and identity. A set of identities beside the vector refuses a second
 * copy of the same file. Every change is wrapped in the matching model notifications (insert,
 * remove, reset, layout change, data change), so attached views stay on the same rows as FEntries.
 * MoveUp and MoveDown compute a permutation and selection flags first and hand them to applyOrder,
 * which reorders the entries and remaps persistent indexes in one layout change. Append, Remove
 * and Clear update the identity set together with the entries.
 */
#include "sources/SourceList.h"

#include "platform/UserPrompt.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <numeric>
#include <utility>

namespace brivantor {

TSourceList::TSourceList(QObject* parent) : QAbstractTableModel(parent) {}

TSourceList::~TSourceList() = default;

int TSourceList::rowCount(const QModelIndex& parent) const {
    // A table model has no children, so any valid parent gets zero rows.
    return parent.isValid() ? 0 : count();
}

int TSourceList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString TSourceList::delayText(long double delay) {
    // QString::number has no long double overload, so the delay is narrowed to double; the default
    // format gives, for example, "0.5" or "-1.25".
    return QString::number(static_cast<double>(delay));
}

QVariant TSourceList::data(const QModelIndex& index, int role) const {
    // An invalid index or a row past the end gives an empty QVariant instead of reading outside
    // FEntries.
    if (!index.isValid() || index.row() >= count())
        return {};
    const TEntry& entry = FEntries[static_cast<size_t>(index.row())];
    // The tooltip shows the full path, while the cell shows only the file name.
    if (role == Qt::ToolTipRole)
        return entry.item->FilePath;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case FileNameColumn:
        return entry.fileName;
    case DurationColumn:
        return entry.durationText;
    case AudioDelayColumn:
        // Delays are read from the item on each call, so ItemChanged only has to signal; no cached
        // text needs refreshing.
        return delayText(entry.item->AudioDelay);
    case SubtitleDelayColumn:
        return delayText(entry.item->SubtitleDelay);
    default:
        return {};
    }
}

QVariant TSourceList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList captions{QStringLiteral("File Name"), QStringLiteral("Duration"),
                                      QStringLiteral("Audio Delay"),
                                      QStringLiteral("Subtitle Delay")};
    return section >= 0 && section < captions.size() ? QVariant(captions.at(section)) : QVariant();
}

TFileInfoItem* TSourceList::item(int row) {
    // Out-of-range rows give nullptr; the list keeps ownership of the returned item.
    return row >= 0 && row < count() ? FEntries[static_cast<size_t>(row)].item.get() : nullptr;
}

const TFileInfoItem* TSourceList::item(int row) const {
    return row >= 0 && row < count() ? FEntries[static_cast<size_t>(row)].item.get() : nullptr;
}

QStringList TSourceList::FileNames() const {
    QStringList names;
    names.reserve(count());
    for (const TEntry& entry : FEntries)
        names << entry.fileName;
    return names;
}

QString TSourceList::durationText(int row) const {
    return row >= 0 && row < count() ? FEntries[static_cast<size_t>(row)].durationText : QString();
}

QString TSourceList::identityOf(const QString& path) {
    const QFileInfo info(path);
    // canonicalFilePath resolves symbolic links and ".." but is empty when there is no file, so
    // the cleaned absolute path is used instead: "/a/b/../c.mp4" gives "/a/c.mp4".
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool TSourceList::Contains(const QString& path) const {
    return FListedFiles.contains(identityOf(path));
}

bool TSourceList::Append(std::unique_ptr<TFileInfoItem> item, const QString& durationText) {
    // The identity and the file name are taken before the item is moved into the entry.
    const QString identity = identityOf(item->FilePath);
    if (FListedFiles.contains(identity))
        return false;
    const int row = count();
    const QString fileName = QFileInfo(item->FilePath).fileName();
    // The row is inserted between begin/endInsertRows, so views add it in step with FEntries and
    // FListedFiles.
    beginInsertRows({}, row, row);
    FEntries.push_back(TEntry{std::move(item), fileName, durationText, identity});
    FListedFiles.insert(identity);
    endInsertRows();
    return true;
}

std::vector<char> TSourceList::selectionFlags(const QList<int>& rows) const {
    std::vector<char> selected(FEntries.size(), 0);
    for (const int row : rows) {
        if (row >= 0 && row < count())
            selected[static_cast<size_t>(row)] = true;
    }
    return selected;
}

QList<int> TSourceList::MoveUp(const QList<int>& selectedRows) {
    std::vector<char> selected = selectionFlags(selectedRows);
    std::vector<int> order(FEntries.size());
    // order[i] names the old row that ends up at row i; it starts as the identity permutation.
    std::iota(order.begin(), order.end(), 0);
    // Row 0 cannot move up, so the walk starts at 1. With four rows and row 2 selected, order
    // becomes [0,2,1,3], the flag moves to row 1, and {1} is returned.
    for (size_t row = 1; row < order.size(); ++row) {
        if (!selected[row])
            continue;
        std::swap(order[row], order[row - 1]);
        std::swap(selected[row], selected[row - 1]);
    }
    return applyOrder(order, selected);
}

QList<int> TSourceList::MoveDown(const QList<int>& selectedRows) {
    std::vector<char> selected = selectionFlags(selectedRows);
    std::vector<int> order(FEntries.size());
    std::iota(order.begin(), order.end(), 0);
    // Walks upward from the last pair; the last row has no row below it and never moves. With four
    // rows and row 1 selected, order becomes [0,2,1,3] and {2} is returned.
    for (size_t row = order.size(); row-- > 1;) {
        if (!selected[row - 1])
            continue;
        std::swap(order[row], order[row - 1]);
        std::swap(selected[row], selected[row - 1]);
    }
    return applyOrder(order, selected);
}

// Puts the entry that was at `order[i]` at row i, keeping the views' indexes on their sources.
QList<int> TSourceList::applyOrder(const std::vector<int>& order,
                                   const std::vector<char>& selected) {
    QList<int> selectedRows;
    for (size_t row = 0; row < selected.size(); ++row) {
        if (selected[row])
            selectedRows.append(static_cast<int>(row));
    }
    bool moved = false;
    for (size_t row = 0; row < order.size() && !moved; ++row)
        moved = order[row] != static_cast<int>(row);
    // An unchanged order emits nothing, so views are not laid out again for a no-op, for example
    // MoveUp with only row 0 selected.
    if (!moved)
        return selectedRows;
    // Views must get layoutAboutToBeChanged before FEntries changes, and persistent indexes must
    // be remapped before layoutChanged.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    std::vector<TEntry> reordered;
    reordered.reserve(FEntries.size());
    for (size_t row = 0; row < order.size(); ++row) {
        // newRowOf inverts order, mapping each old row to its new row so that persistent indexes
        // can follow their sources.
        newRowOf[static_cast<size_t>(order[row])] = static_cast<int>(row);
        // Entries are moved, not copied, because each one owns its item through a unique_ptr.
        reordered.push_back(std::move(FEntries[static_cast<size_t>(order[row])]));
    }
    FEntries = std::move(reordered);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf[static_cast<size_t>(index.row())], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return selectedRows;
}

void TSourceList::Remove(const QList<int>& rows) {
    QList<int> sorted;
    for (const int row : rows) {
        if (row >= 0 && row < count())
            sorted.append(row);
    }
    // Sorting and removing duplicates makes neighbouring rows form runs and ensures no row is
    // removed twice.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // From the last row to the first, one block of neighbouring rows at a time.
    qsizetype end = sorted.size();
    while (end > 0) {
        qsizetype begin = end - 1;
        // Extends the block downward while the rows are consecutive. For {1,2,5} the first block
        // is 5 and the next is 1 to 2, so lower row numbers stay valid after each erase.
        while (begin > 0 && sorted.at(begin - 1) == sorted.at(begin) - 1)
            --begin;
        const int first = sorted.at(begin);
        const int last = sorted.at(end - 1);
        beginRemoveRows({}, first, last);
        for (int row = first; row <= last; ++row)
            FListedFiles.remove(FEntries[static_cast<size_t>(row)].identity);
        FEntries.erase(FEntries.begin() + first, FEntries.begin() + last + 1);
        endRemoveRows();
        end = begin;
    }
}

void TSourceList::Clear() {
    // An empty list skips the reset, so views are not reset for nothing.
    if (FEntries.empty())
        return;
    beginResetModel();
    FEntries.clear();
    FListedFiles.clear();
    endResetModel();
}

bool TSourceList::RemoveAll(TUserPrompt& prompt) {
    // Clears only when the user answers Yes; otherwise the list is untouched and false is
    // returned.
    if (!prompt.question(QStringLiteral("Remove All"),
                         QStringLiteral("Remove all from file list?")))
        return false;
    Clear();
    return true;
}

void TSourceList::ItemChanged(int row) {
    if (row < 0 || row >= count())
        return;
    // Signals the whole row, because the delay columns are computed from the item when they are
    // displayed.
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TSourceList::SetDurationText(int row, const QString& text) {
    if (row < 0 || row >= count())
        return;
    FEntries[static_cast<size_t>(row)].durationText = text;
    // Only the Duration cell is signalled; the stored text is shown as given and is not recomputed
    // from the item.
    Q_EMIT dataChanged(index(row, DurationColumn), index(row, DurationColumn));
}

QList<int> TSourceList::ReversedSelection(const QList<int>& selectedRows, int rowCount) {
    // A negative rowCount counts as zero and gives an empty result; out-of-range selected rows are
    // ignored. For example, rows {1,3} of 5 give {0,2,4}.
    std::vector<bool> selected(static_cast<size_t>(std::max(rowCount, 0)), false);
    for (const int row : selectedRows) {
        if (row >= 0 && row < rowCount)
            selected[static_cast<size_t>(row)] = true;
    }
    QList<int> reversed;
    for (int row = 0; row < rowCount; ++row) {
        if (!selected[static_cast<size_t>(row)])
            reversed.append(row);
    }
    return reversed;
}

} // namespace brivantor
