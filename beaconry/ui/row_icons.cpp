#include "beaconry/ui/row_icons.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace beaconry {
namespace {

// A lamp: a rounded body in the state's colour with a darker rim and a highlight.
QIcon drawLamp(QColor colour) {
    QPixmap pixmap(10, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(150), 1));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1.5, 2.5, 7, 10), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(3, 4, 2.5, 3));
    return QIcon(pixmap);
}

}  // namespace

QIcon RowIcon(int icon) {
    static const std::array<QIcon, 3> icons{drawLamp(QColor(214, 48, 49)), drawLamp(QColor(150, 150, 150)),
                                            drawLamp(QColor(0, 150, 136))};
    return icons[std::size_t(icon >= 0 && icon <= 2 ? icon : 1)];
}

}  // namespace beaconry
