/*
 * Draws the 32 by 32 pixel door and arrow in code with QPainter on a transparent pixmap and wraps
 * the result in a QIcon, so no image file has to be found.
 */
#include "common/Ausgangsbild.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace kv {

QIcon Ausgangsbild()
{
    QPixmap bild(32, 32);
    // A new QPixmap holds undefined pixels, so the background must be filled before painting.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 50, 30), 1.5));
    p.setBrush(QColor(235, 225, 205));
    p.drawRect(QRectF(12.5, 3.5, 15, 25));                       // door frame
    p.setBrush(QColor(150, 95, 45));
    p.drawPolygon(QPolygonF({QPointF(12.5, 3.5), QPointF(20, 7), QPointF(20, 31), QPointF(12.5, 28.5)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawPolygon(QPolygonF({QPointF(1, 13), QPointF(7, 13), QPointF(7, 9), QPointF(13, 16), QPointF(7, 23),
                             QPointF(7, 19), QPointF(1, 19)}));      // arrow out of the door
    p.end();
    return QIcon(bild);
}

} // namespace kv
