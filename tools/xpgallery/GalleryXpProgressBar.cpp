// xpgallery Xp_ProgressBar: one bar from its property-bag keys with the
// --values set one after another after the first reset, or with --sheet all
// eight looks, full and half way, and the marquee.
#include "Gallery.h"

#include "xpcontrols/Xp_ProgressBar/Xp_ProgressBar.h"

#include <QPainter>

namespace xpgallery {

namespace {

// Applies the properties in the order a window reads them; refused values
// are told here rather than in a message box.
QString Apply(xpcontrols::Xp_ProgressBar &bar, const QMap<QString, QString> &properties)
{
    double min = 0, max = 100;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const QString key = it.key().toLower();
        bool ok = false;
        const double number = it.value().toDouble(&ok);
        if (!ok)
            return it.key() + QStringLiteral(" takes a number");
        if (key == QLatin1String("min"))
            min = number;
        else if (key == QLatin1String("max"))
            max = number;
        else if (key == QLatin1String("style"))
            bar.SetStyle(static_cast<std::int32_t>(number));
        else if (key == QLatin1String("progresslook"))
            bar.SetProgressLook(static_cast<std::int32_t>(number));
        else if (key == QLatin1String("value"))
            return QStringLiteral("Value is set with --values, one after another");
        else
            return QStringLiteral("Xp_ProgressBar has no property ") + it.key();
    }
    if (min < 0 || min > max)
        return QStringLiteral("Min must lie between 0 and Max");
    bar.SetMax(max);
    bar.SetMin(min);
    return {};
}

QImage RenderOne(const QSize &size, const QMap<QString, QString> &properties,
                 const QList<int> &values, QString *error)
{
    xpcontrols::Xp_ProgressBar bar;
    bar.resize(size.isValid() ? size : QSize(289, 17));
    *error = Apply(bar, properties);
    if (!error->isEmpty())
        return {};
    bar.FullReset();
    for (int value : values) {
        if (value < bar.Min() || value > bar.Max()) {
            *error = QStringLiteral("value %1 lies outside Min .. Max").arg(value);
            return {};
        }
        bar.SetValue(value);
    }
    return bar.Surface().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Result RenderXpProgressBar(const Request &request)
{
    QString error;
    if (!request.sheet) {
        QImage image = RenderOne(request.size, request.properties, request.values, &error);
        return {image, error};
    }
    const QSize cell = request.size.isValid() ? request.size : QSize(289, 17);
    const char *names[] = {"LookMaster",     "LookBlue",      "LookBlueMetal",   "LookGoldMetal",
                           "LookGreenMetal", "LookGreyMetal", "LookOrangeMetal", "LookRedMetal"};
    const int labelWidth = 130, gap = 6;
    QImage sheet(labelWidth + 3 * (cell.width() + gap), 8 * (cell.height() + gap) + gap,
                 QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QList<int> oneByOne;
    for (int v = 1; v <= 50; ++v)
        oneByOne.append(v);
    const QList<int> marquee(30, 1);
    for (int look = 0; look < 8; ++look) {
        const int y = gap + look * (cell.height() + gap);
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, y, labelWidth - 8, cell.height()), Qt::AlignVCenter,
                         QString::number(look) + u' ' + QLatin1String(names[look]));
        QMap<QString, QString> properties = request.properties;
        SetProperty(properties, QStringLiteral("ProgressLook"), QString::number(look));
        const QImage full = RenderOne(cell, properties, {100}, &error);
        const QImage half = RenderOne(cell, properties, oneByOne, &error);
        SetProperty(properties, QStringLiteral("Style"), QStringLiteral("1"));
        const QImage moving = RenderOne(cell, properties, marquee, &error);
        if (!error.isEmpty())
            return {QImage(), error};
        painter.drawImage(labelWidth, y, full);
        painter.drawImage(labelWidth + cell.width() + gap, y, half);
        painter.drawImage(labelWidth + 2 * (cell.width() + gap), y, moving);
    }
    painter.end();
    return {sheet, {}};
}

} // namespace xpgallery
