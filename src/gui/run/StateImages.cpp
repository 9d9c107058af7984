/*
 * Paints each state image with antialiasing onto a transparent 16x16 pixmap and returns it by
 * index. TStateIconProxy replaces the decoration of one column with the image chosen by the row's
 * state role and passes every other request to the source model.
 */
#include "run/StateImages.h"

#include "run/ProgressList.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace brivantor {

namespace {

constexpr int Size = 16;

QPixmap paint(int index) {
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case siRunning: { // a green arrow pointing right
        QPainterPath arrow;
        arrow.moveTo(4, 2);
        arrow.lineTo(13, 8);
        arrow.lineTo(4, 14);
        arrow.closeSubpath();
        painter.fillPath(arrow, QColor(0x2e, 0x9e, 0x3e));
        break;
    }
    case siWaiting: // a grey clock face
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
        painter.drawEllipse(QRectF(2, 2, 12, 12));
        painter.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        painter.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
        break;
    case siFinished: // a blue tick
        painter.setPen(
            QPen(QColor(0x1e, 0x6f, 0xd0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    // Stopped and any other value share this image.
    default: // a red square: stopped
        painter.fillRect(QRectF(3, 3, 10, 10), QColor(0xc8, 0x2a, 0x2a));
        break;
    }
    return pixmap;
}

} // namespace

QIcon TStateImages::icon(int index) {
    // Built once on the first call; the array position is the index looked up, so the entries keep
    // the order running, waiting, finished, stopped.
    static const std::array<QIcon, 4> icons{QIcon(paint(siRunning)), QIcon(paint(siWaiting)),
                                            QIcon(paint(siFinished)), QIcon(paint(siStopped))};
    // An index outside 0..3 yields a null icon, so no image is shown.
    return index >= 0 && index < static_cast<int>(icons.size()) ? icons.at(index) : QIcon();
}

QVariant TStateIconProxy::data(const QModelIndex& index, int role) const {
    if (role == Qt::DecorationRole && index.column() == FColumn)
        return TStateImages::icon(QIdentityProxyModel::data(index, FStateRole).toInt());
    return QIdentityProxyModel::data(index, role);
}

} // namespace brivantor
