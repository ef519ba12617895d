// xpgallery XPContainer: one panel from its property-bag keys, or with
// --sheet all twelve themes with and without header.
#include "Gallery.h"

#include "host/Fonts.h"
#include "xpcontrols/XPContainer/XPContainer.h"

#include <QPainter>

namespace xpgallery {

namespace {

// Applies the properties (Theme first, so that colours given with it win).
QString Apply(xpcontrols::XPContainer &panel, const QMap<QString, QString> &properties)
{
    using Panel = xpcontrols::XPContainer;
    // Keys are stored in lower case because the second pass lowercases each key before looking it
    // up here; each entry points at the setter that takes the 32-bit colour ParseColor returns.
    const QMap<QString, void (Panel::*)(std::int32_t)> colours = {
        {QStringLiteral("backdarkcolor"), &Panel::SetBackDarkColor},
        {QStringLiteral("backlightcolor"), &Panel::SetBackLightColor},
        {QStringLiteral("bordercolor"), &Panel::SetBorderColor},
        {QStringLiteral("headerdarkcolor"), &Panel::SetHeaderDarkColor},
        {QStringLiteral("headerlightcolor"), &Panel::SetHeaderLightColor},
        {QStringLiteral("textcolor"), &Panel::SetTextColor},
    };
    // Theme is applied in a pass of its own, matched regardless of case, because QMap walks keys
    // in sorted order and "BackDarkColor" would otherwise come before "Theme" and be overwritten
    // by the theme's colours.
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (it.key().compare(QLatin1String("Theme"), Qt::CaseInsensitive) != 0)
            continue;
        const auto theme = ParseWhole(it.value());
        // A bad Theme stops the whole call before any other property is touched.
        if (!theme)
            return it.key() + QStringLiteral(" takes a whole number");
        panel.SetTheme(*theme);
    }
    // The first bad value or unknown key ends the pass with a message; setters already called stay
    // applied, but the caller throws the picture away.
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const QString key = it.key().toLower();
        if (key == QLatin1String("theme"))
            continue;
        if (key == QLatin1String("caption")) {
            panel.SetCaption(it.value());
        } else if (key == QLatin1String("style")) {
            const auto style = ParseWhole(it.value());
            if (!style)
                return it.key() + QStringLiteral(" takes a whole number");
            panel.SetStyle(*style);
        } else if (colours.contains(key)) {
            const auto colour = ParseColor(it.value());
            if (!colour)
                return it.key() + QStringLiteral(" takes #RRGGBB or a number");
            (panel.*colours.value(key))(*colour);
        } else {
            // The message uses the key as the user spelled it, not the lowercased one.
            return QStringLiteral("XPContainer has no property ") + it.key();
        }
    }
    // An empty string means success; callers only test isEmpty.
    return {};
}

QImage RenderOne(const QSize &size, const QMap<QString, QString> &properties, QString *error)
{
    xpcontrols::XPContainer panel;
    // Without --size the panel is 165x128, the same default the sheet uses for its cells.
    panel.resize(size.isValid() ? size : QSize(165, 128));
    *error = Apply(panel, properties);
    // The picture is returned even when Apply failed, so callers must check the error before using
    // it.
    return panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Result RenderXPContainer(const Request &request)
{
    // The comma expression calls InstallFontSubstitutions once per process, the first time this
    // function runs, and the static only keeps it from running again.
    static const bool fontsInstalled = (host::InstallFontSubstitutions(), true);
    Q_UNUSED(fontsInstalled);
    QString error;
    if (!request.sheet) {
        QImage image = RenderOne(request.size, request.properties, &error);
        if (!error.isEmpty())
            return {QImage(), error};
        return {image, {}};
    }
    // The sheet: each theme with header (left) and body only (right).
    const QSize cell = request.size.isValid() ? request.size : QSize(165, 128);
    const int labelWidth = 140, gap = 8;
    // With the default 165x128 cell the sheet is 140 + 2*(165+8) = 486 wide and 12*(128+8) + 8 =
    // 1640 high.
    QImage sheet(labelWidth + 2 * (cell.width() + gap), 12 * (cell.height() + gap) + gap,
                 QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    const char *names[] = {"ThemeBlue",     "ThemeSteel",      "ThemeSeaGreen", "ThemeOlive",
                           "ThemeSky",      "ThemeLightGreen", "ThemePeach",    "ThemeTeal",
                           "ThemeLavender", "ThemeRose",       "ThemeGrey",     "ThemeYellow"};
    for (int theme = 0; theme < 12; ++theme) {
        const int y = gap + theme * (cell.height() + gap);
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, y, labelWidth - 8, cell.height()), Qt::AlignVCenter,
                         QString::number(theme) + u' ' + QLatin1String(names[theme]));
        for (int style = 0; style < 2; ++style) {
            QMap<QString, QString> properties = request.properties;
            // Theme and Style are set on a copy of the user's properties, so any other keys given
            // apply to every cell.
            SetProperty(properties, QStringLiteral("Theme"), QString::number(theme));
            SetProperty(properties, QStringLiteral("Style"), QString::number(style));
            // One failing cell abandons the whole sheet.
            const QImage one = RenderOne(cell, properties, &error);
            if (!error.isEmpty())
                return {QImage(), error};
            // With the default cell, style 1 lands at x = 140 + 173 = 313.
            painter.drawImage(labelWidth + style * (cell.width() + gap), y, one);
        }
    }
    // Painting is ended before the sheet is returned so that no painter is still active on it.
    painter.end();
    return {sheet, {}};
}

} // namespace xpgallery
