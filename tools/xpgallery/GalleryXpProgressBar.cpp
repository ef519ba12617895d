// xpgallery Xp_ProgressBar: one bar from its property-bag keys with the
// --values set one after another after the first reset, or with --sheet all
// eight looks, full and half way, and the marquee.
#include "Gallery.h"

#include "xpcontrols/Xp_ProgressBar/Xp_ProgressBar.h"

#include <QPainter>

namespace xpgallery {

namespace {

// Applies the properties through the bar's own setters, so that its own
// checks answer: Max before Min, as a window that raises both would.
QString Apply(xpcontrols::Xp_ProgressBar &bar, const QMap<QString, QString> &properties)
{
    std::optional<double> min, max;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const QString key = it.key().toLower();
        if (key == QLatin1String("min") || key == QLatin1String("max")) {
            const auto number = ParseNumber(it.value());
            if (!number)
                return it.key() + QStringLiteral(" takes a number");
            (key == QLatin1String("min") ? min : max) = number;
        } else if (key == QLatin1String("style") || key == QLatin1String("progresslook")) {
            const auto whole = ParseWhole(it.value());
            if (!whole)
                return it.key() + QStringLiteral(" takes a whole number");
            if (key == QLatin1String("style"))
                bar.SetStyle(*whole);
            else
                bar.SetProgressLook(*whole);
        } else if (key == QLatin1String("value")) {
            return QStringLiteral("Value is set with --values, one after another");
        } else {
            return QStringLiteral("Xp_ProgressBar has no property ") + it.key();
        }
    }
    if (max)
        bar.SetMax(*max);
    if (min)
        bar.SetMin(*min);
    return {};
}

// The bar after the first reset and the values set one after another; a
// value the bar refuses is told in `messages` and leaves the picture as the
// bar keeps it.
QImage RenderOne(const QSize &size, const QMap<QString, QString> &properties,
                 const QList<int> &values, QString *error, QStringList *messages)
{
    xpcontrols::Xp_ProgressBar bar;
    bar.SetMessageSink([messages](const QString &text, const QString &title) {
        messages->append(title + QStringLiteral(": ") + text);
    });
    bar.resize(size.isValid() ? size : QSize(289, 17));
    *error = Apply(bar, properties);
    if (!error->isEmpty())
        return {};
    bar.FullReset();
    for (int value : values)
        bar.SetValue(value);
    return bar.Surface().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Result RenderXpProgressBar(const Request &request)
{
    QString error;
    QStringList messages;
    if (!request.sheet) {
        QImage image =
            RenderOne(request.size, request.properties, request.values, &error, &messages);
        return {.image = image, .error = error, .messages = messages};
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
        const QImage full = RenderOne(cell, properties, {100}, &error, &messages);
        const QImage half = RenderOne(cell, properties, oneByOne, &error, &messages);
        SetProperty(properties, QStringLiteral("Style"), QStringLiteral("1"));
        const QImage moving = RenderOne(cell, properties, marquee, &error, &messages);
        if (!error.isEmpty())
            return {QImage(), error};
        painter.drawImage(labelWidth, y, full);
        painter.drawImage(labelWidth + cell.width() + gap, y, half);
        painter.drawImage(labelWidth + 2 * (cell.width() + gap), y, moving);
    }
    painter.end();
    return {.image = sheet, .error = {}, .messages = messages};
}

} // namespace xpgallery
