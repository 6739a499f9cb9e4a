// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/SplashPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "base/ProgramName.h"

namespace zephil {

namespace {

// The fonts of the windows: a Chinese one only where Chinese is drawn, as
// loading it costs start-up time.
QFont PictureFont(int pixelSize, bool bold, bool chinese = false) {
    // The style hint lets Qt pick another sans-serif face when the named family is not installed.
    QFont f(chinese ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// A handheld radio outline: body, antenna, display and keypad.
void DrawRadio(QPainter& p, const QRectF& r) {
    // The antenna is drawn first and reaches to 32% of the height, while the body starts at 28%,
    // so the body hides the antenna's foot. In the splash (80×200 at 360,60) the antenna is 9.6
    // wide and 64 high, and the body starts at y 116 and is 144 high.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 24, 30));
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.28, r.top(), r.width() * 0.12, r.height() * 0.32), 4,
                      4);
    const QRectF body(r.left(), r.top() + r.height() * 0.28, r.width(), r.height() * 0.72);
    QLinearGradient g(body.topLeft(), body.topRight());
    g.setColorAt(0, QColor(48, 54, 64));
    g.setColorAt(1, QColor(28, 32, 40));
    p.setBrush(g);
    p.drawRoundedRect(body, 12, 12);
    // The display is inset 14% on each side, so 0.14 + 0.72 + 0.14 fills the body's width.
    const QRectF display(body.left() + body.width() * 0.14, body.top() + body.height() * 0.1,
                         body.width() * 0.72, body.height() * 0.22);
    p.setBrush(QColor(150, 200, 120));
    p.drawRoundedRect(display, 4, 4);
    p.setPen(QColor(30, 60, 30));
    // The text is 40% of the display's height. For the splash body of 144 the display is 31.68
    // high, so the font is cut to 12 pixels.
    p.setFont(PictureFont(static_cast<int>(display.height() * 0.4), true));
    p.drawText(display, Qt::AlignCenter, QStringLiteral("438.500"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 98, 110));
    // The keypad is 3 columns by 4 rows. With the splash body of 80×144, keys are 14.4×11.52 and
    // step 19.15 across and 17.28 down. The last key then ends at x 63.9 and y 123.84, inside the
    // body.
    const double keyW = body.width() * 0.18;
    const double keyH = body.height() * 0.08;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRoundedRect(QRectF(body.left() + body.width() * 0.14 + col * keyW * 1.33,
                                     body.top() + body.height() * 0.42 + row * keyH * 1.5, keyW, keyH),
                              3, 3);
}

}  // namespace

QImage DrawSplashPicture(int langIndex) {
    const bool chinese = langIndex == 2;
    // QImage leaves its pixels unset, so the full-image gradient fill below must cover every pixel
    // before anything else is drawn.
    QImage image(480, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(16, 52, 110));
    sky.setColorAt(1, QColor(6, 18, 44));
    p.fillRect(image.rect(), sky);

    // Radio waves behind the title.
    p.setPen(QPen(QColor(255, 255, 255, 40), 3));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: each arc starts at -45° and spans 90°, facing right.
    // The arcs share the centre (330,120) and have radii 40, 80, 120 and 160.
    for (int i = 1; i <= 4; ++i)
        p.drawArc(QRectF(330 - i * 40, 120 - i * 40, i * 80, i * 80), -45 * 16, 90 * 16);

    DrawRadio(p, QRectF(360, 60, 80, 200));

    p.setPen(Qt::white);
    p.setFont(PictureFont(40, true));
    p.drawText(QRectF(32, 60, 320, 56), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kProgramName));
    p.setFont(PictureFont(20, false, chinese));
    p.setPen(QColor(200, 220, 255));
    p.drawText(QRectF(32, 120, 320, 32), Qt::AlignLeft | Qt::AlignVCenter,
               chinese ? QStringLiteral("对讲机写频软件") : QStringLiteral("Radio Programming Software"));
    p.setFont(PictureFont(15, false, chinese));
    p.drawText(QRectF(32, 156, 320, 26), Qt::AlignLeft | Qt::AlignVCenter,
               chinese ? QStringLiteral("VHF/UHF 双段手持对讲机")
                       : QStringLiteral("Dual-band VHF/UHF handheld radio"));

    p.setPen(QColor(255, 255, 255, 160));
    p.setFont(PictureFont(13, false, chinese));
    p.drawText(
        QRectF(32, 250, 320, 24), Qt::AlignLeft | Qt::AlignVCenter,
        chinese ? QStringLiteral("版本 2.0.0  正在启动…") : QStringLiteral("Version 2.0.0  Starting…"));
    // Ends painting before the image is handed out, so the painter no longer holds it.
    p.end();
    return image;
}

}  // namespace zephil
