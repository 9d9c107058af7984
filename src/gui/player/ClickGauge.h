#pragma once

#include <QProgressBar>

namespace brivantor {

// A gauge that reports where it was clicked (the position gauges and volume gauges of the
// player windows); what a click means is the core's business.
class TClickGauge : public QProgressBar {
    Q_OBJECT
public:
    explicit TClickGauge(const QString& objectName, QWidget* parent = nullptr);

Q_SIGNALS:
    // A left click at `x` on a gauge `width` pixels wide.
    void clickedAt(int x, int width);
    void hoveredAt(int x, int width);
    void wheelTurned(int steps);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace brivantor
