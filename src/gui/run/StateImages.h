#pragma once

#include <QIcon>
#include <QIdentityProxyModel>

namespace brivantor {

// The four state images of the progress list, in the order of their indexes: running, waiting,
// finished, stopped.
class TStateImages {
public:
    static QIcon icon(int index);
};

// Shows each row's state image, read from `stateRole` of the source model, beside the text of
// column `column`.
class TStateIconProxy : public QIdentityProxyModel {
public:
    TStateIconProxy(int column, int stateRole, QObject* parent = nullptr)
        : QIdentityProxyModel(parent), FColumn(column), FStateRole(stateRole) {}

    QVariant data(const QModelIndex& index, int role) const override;

private:
    int FColumn;
    int FStateRole;
};

} // namespace brivantor
