/*
 * Converts between a TSummary and a two-level QTreeWidget: Fill writes each node as a top-level
 * item with its lines as children, and Read walks the same two levels of column 0 back, so reading
 * a filled tree gives the captions and lines in their original order.
 */
#include "settings/SummaryTree.h"

#include <QTreeWidget>

namespace brivantor {

void TSummaryTree::Fill(QTreeWidget* tree, const TSummary& summary) {
    // Cleared first, so a second Fill replaces the tree instead of appending to it.
    tree->clear();
    for (const TSummaryNode& node : summary) {
        auto* item = new QTreeWidgetItem(tree, QStringList{node.caption});
        for (const QString& line : node.lines)
            new QTreeWidgetItem(item, QStringList{line});
    }
    tree->expandAll();
}

TSummary TSummaryTree::Read(const QTreeWidget* tree) {
    TSummary summary;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        TSummaryNode node{item->text(0), {}};
        for (int j = 0; j < item->childCount(); ++j)
            node.lines << item->child(j)->text(0);
        summary << node;
    }
    return summary;
}

} // namespace brivantor
