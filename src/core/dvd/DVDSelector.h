#pragma once

#include <QStringList>

namespace brivantor {

// One selector of the DVD tab as a list box shows it: its items, the selected position (-1 for
// none) and whether the user may change it.
struct TDVDSelector {
    QStringList Items;
    int ItemIndex = -1;
    bool Enabled = true;

    void Clear() {
        Items.clear();
        ItemIndex = -1;
    }
    bool IsValidIndex(int index) const { return index >= -1 && index < Items.size(); }
};

} // namespace brivantor
