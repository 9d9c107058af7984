#pragma once

#include <QWidget>

class QPushButton;

namespace brivantor {

// The bar under the converter tab's lists that holds "Tools", "Logs" and "Encode". The window
// gives "Tools" its menu.
class TEncodeBar : public QWidget {
    Q_OBJECT
public:
    explicit TEncodeBar(QWidget* parent = nullptr);

    QPushButton* encodeButton() const { return FEncodeButton; }
    QPushButton* logsButton() const { return FLogsButton; }
    QPushButton* toolsButton() const { return FToolsButton; }

Q_SIGNALS:
    void encodeClicked();
    void logsClicked();

private:
    QPushButton* FEncodeButton = nullptr;
    QPushButton* FLogsButton = nullptr;
    QPushButton* FToolsButton = nullptr;
};

} // namespace brivantor
