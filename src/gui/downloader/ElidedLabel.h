#pragma once

#include <QLabel>

namespace brivantor {

// A one-line label that takes the width its layout gives it instead of its text's: a text too
// long for it ends in "…". The whole text is its tooltip, and `text()` stays the whole text.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // Hides QLabel's: the tooltip follows the text.
    void setText(const QString& text);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // What the label shows at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brivantor
