#pragma once

#include <QTreeView>

namespace brivantor {

class TProgressList;

// The progress list as a table: "File name" with the state image, "State", "Progress (%)".
// A new row is scrolled into view.
class TProgressListView : public QTreeView {
    Q_OBJECT
public:
    explicit TProgressListView(TProgressList& list, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitFirstColumn();
};

} // namespace brivantor
