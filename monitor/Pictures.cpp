/*
 * Paints the program's artwork at run time with QPainter: a banner with a gradient background, a
 * shield-and-tick emblem, a two-coloured title and a translated subtitle, and the same shield
 * alone as a square icon. RawArtwork and ImageFromRawArtwork turn an image into a flat byte block
 * and back: an 8-byte little-endian width and height, then one little-endian 32-bit premultiplied
 * ARGB word per pixel, row by row.
 */
#include "Pictures.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cstring>

namespace monitor {

namespace {

// A shield with a tick, inside `box`.
void DrawShield(QPainter &painter, const QRectF &box)
{
    // The outline uses fractions of the box so the shield scales with any box: from the top centre
    // a straight edge down to the right side at 18% of the height, two cubic curves meeting at the
    // bottom centre, then back up from the left side.
    QPainterPath shield;
    const qreal w = box.width();
    const qreal h = box.height();
    shield.moveTo(box.left() + w / 2, box.top());
    shield.lineTo(box.right(), box.top() + h * 0.18);
    shield.cubicTo(box.right(), box.top() + h * 0.65, box.left() + w * 0.75, box.bottom() - h * 0.1,
                   box.left() + w / 2, box.bottom());
    shield.cubicTo(box.left() + w * 0.25, box.bottom() - h * 0.1, box.left(), box.top() + h * 0.65,
                   box.left(), box.top() + h * 0.18);
    shield.closeSubpath();

    QLinearGradient body(box.topLeft(), box.bottomRight());
    body.setColorAt(0, QColor(255, 214, 90));
    body.setColorAt(1, QColor(222, 140, 20));
    // The pen width scales with the box but never drops below 1 pixel; the banner's 50-wide box
    // gives about 2.1.
    painter.setPen(QPen(QColor(120, 60, 0), qMax<qreal>(1, w / 24)));
    painter.setBrush(body);
    painter.drawPath(shield);

    QPainterPath tick;
    tick.moveTo(box.left() + w * 0.28, box.top() + h * 0.48);
    tick.lineTo(box.left() + w * 0.45, box.top() + h * 0.66);
    tick.lineTo(box.left() + w * 0.74, box.top() + h * 0.32);
    // The tick pen is w/9 wide with a floor of 2: about 5.6 pixels for the banner, while a
    // 16-pixel icon, whose box is 12.8 wide, gets the floor.
    painter.setPen(QPen(QColor(20, 110, 20), qMax<qreal>(2, w / 9), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

} // namespace

QString BannerSubtitle()
{
    return QCoreApplication::translate("Pictures", "U盘病毒实时防护");
}

QFont BannerSubtitleFont()
{
    QFont subtitle(QStringLiteral("WenQuanYi Micro Hei"));
    subtitle.setPixelSize(13);
    return subtitle;
}

QImage DrawBanner()
{
    QImage image(BannerWidth, BannerHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, BannerHeight);
    sky.setColorAt(0, QColor(40, 96, 200));
    sky.setColorAt(1, QColor(8, 36, 110));
    painter.fillRect(image.rect(), sky);

    DrawShield(painter, QRectF(12, 12, 50, 62));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(19);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(70, 14, 124, 28), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Stick"));
    // The second word starts exactly where the first one's advance ends, so the two halves read as
    // one word in two colours within the same 124-pixel title box.
    const int stickWidth = painter.fontMetrics().horizontalAdvance(QStringLiteral("Stick"));
    painter.setPen(QColor(255, 214, 90));
    painter.drawText(QRectF(70 + stickWidth, 14, 124 - stickWidth, 28),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("guard"));

    painter.setFont(BannerSubtitleFont());
    painter.setPen(QColor(220, 230, 255));
    painter.drawText(QRectF(70, 44, BannerSubtitleWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     BannerSubtitle());

    painter.setPen(QColor(255, 255, 255, 90));
    painter.drawLine(QPointF(4, BannerHeight - 8), QPointF(BannerWidth - 4, BannerHeight - 8));
    return image;
}

QImage DrawShieldIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The icon is cleared to transparent because a new QImage holds undefined pixels; the banner
    // needs no clear since its gradient fill covers every pixel.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawShield(painter, QRectF(size * 0.1, size * 0.04, size * 0.8, size * 0.92));
    return image;
}

QByteArray RawArtwork(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = pixels.width();
    const int height = pixels.height();
    // Example: a 2×3 image takes 8 + 2·3·4 = 32 bytes.
    QByteArray data(8 + qsizetype(width) * height * 4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(width), data.data());
    qToLittleEndian<quint32>(quint32(height), data.data() + 4);
    for (int y = 0; y < height; ++y)
        qToLittleEndian<quint32>(pixels.constScanLine(y), width,
                                 data.data() + 8 + qsizetype(y) * width * 4);
    return data;
}

QImage ImageFromRawArtwork(QByteArrayView data)
{
    if (data.size() < 8)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(data.data());
    const quint32 height = qFromLittleEndian<quint32>(data.data() + 4);
    // Sizes are checked before anything is allocated: each side must be 1 to 4096, and the block
    // must hold exactly the header plus width·height·4 bytes, so a truncated or padded block gives
    // a null image.
    if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
        data.size() != 8 + qsizetype(width) * height * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // A null image here means the image memory could not be allocated.
    if (image.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y)
        qFromLittleEndian<quint32>(data.data() + 8 + qsizetype(y) * width * 4, width,
                                   image.scanLine(y));
    return image;
}

} // namespace monitor
