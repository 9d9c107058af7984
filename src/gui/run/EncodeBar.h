#pragma once

#include <QWidget>

class QPushButton;

namespace brivantor {

// The bar under the converter tab's lists that holds "Encode".
class TEncodeBar : public QWidget {
    Q_OBJECT
public:
    explicit TEncodeBar(QWidget* parent = nullptr);

    QPushButton* encodeButton() const { return FEncodeButton; }

Q_SIGNALS:
    void encodeClicked();

private:
    QPushButton* FEncodeButton = nullptr;
};

} // namespace brivantor
