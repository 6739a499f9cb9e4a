#include "ui/app/AppInfo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace zephil {

namespace {

QPixmap DrawRadio(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    // Antenna, body, display and keypad of a handheld.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(19 * s, 1 * s, 3.5 * s, 10 * s), 1.2 * s, 1.2 * s);
    p.setBrush(QColor(25, 70, 140));
    p.drawRoundedRect(QRectF(8 * s, 9 * s, 16 * s, 22 * s), 3 * s, 3 * s);
    p.setBrush(QColor(170, 225, 180));
    p.drawRect(QRectF(11 * s, 12 * s, 10 * s, 6 * s));
    p.setBrush(QColor(230, 230, 230));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawEllipse(QRectF((11 + 3.6 * col) * s, (20.5 + 3.2 * row) * s, 2.4 * s, 2.2 * s));
    return pixmap;
}

}  // namespace

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(DrawRadio(size));
    return icon;
}

QIcon ThemeIcon(const char* themeName, QStyle* style, int standardPixmap) {
    QIcon icon = QIcon::fromTheme(QLatin1String(themeName));
    if (icon.isNull() && style)
        icon = style->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap));
    return icon;
}

}  // namespace zephil
