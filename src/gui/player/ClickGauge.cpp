/*
 * A progress bar that turns mouse activity into signals. A left press and every mouse move report
 * x in pixels together with the current width; mouse tracking makes moves arrive even with no
 * button held. Wheel turns are reported as whole steps.
 */
#include "player/ClickGauge.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace brivantor {

TClickGauge::TClickGauge(const QString& objectName, QWidget* parent) : QProgressBar(parent) {
    setObjectName(objectName);
    setTextVisible(false);
    setMouseTracking(true);
    setValue(0);
}

void TClickGauge::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT clickedAt(qRound(event->position().x()), width());
    QProgressBar::mousePressEvent(event);
}

void TClickGauge::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT hoveredAt(qRound(event->position().x()), width());
    QProgressBar::mouseMoveEvent(event);
}

void TClickGauge::wheelEvent(QWheelEvent* event) {
    // One notch is 120 units of angle delta. Each event is divided on its own: 240 gives 2, -120
    // gives -1, and 60 gives 0, so no signal is sent.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        Q_EMIT wheelTurned(steps);
    // The event is always accepted, so the wheel never scrolls a parent widget.
    event->accept();
}

} // namespace brivantor
