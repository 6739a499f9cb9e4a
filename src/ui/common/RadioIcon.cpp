// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/RadioIcon.h"

#include <QPainter>
#include <QPixmap>

namespace zephil {

namespace {

void DrawGear(QPainter& p, QPointF centre, qreal radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 120, 20));
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.save();
        p.translate(centre);
        p.rotate(tooth * 45.0);
        p.drawRect(QRectF(-radius * 0.22, -radius, radius * 0.44, radius * 2));
        p.restore();
    }
    p.drawEllipse(centre, radius * 0.78, radius * 0.78);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius * 0.32, radius * 0.32);
}

}  // namespace

QImage DrawRadioIcon(int size, IconKind kind) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Laid out on a 32-unit grid: antenna, body, display and keypad.
    const qreal s = size / 32.0;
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
    if (kind == IconKind::Dealer) DrawGear(p, QPointF(25 * s, 25.5 * s), 6.5 * s);
    return image;
}

QIcon RadioIcon(IconKind kind) {
    QIcon icon;
    // The sizes a window manager takes from a window, up to twice the largest
    // so it stays sharp on a 2x display. Every size drawn here is also sent to
    // the X server with each window, so no larger one: the installed icons
    // serve the launchers.
    for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(DrawRadioIcon(size, kind)));
    return icon;
}

}  // namespace zephil
