#pragma once

#include "settings/OptionSummary.h"

class QTreeWidget;

namespace brivantor {

// Shows a summary of the core in a tree: one top-level item per node, its lines as children,
// everything expanded.
class TSummaryTree {
public:
    static void Fill(QTreeWidget* tree, const TSummary& summary);
    // The texts of a filled tree, for checks.
    static TSummary Read(const QTreeWidget* tree);
};

} // namespace brivantor
