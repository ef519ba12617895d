// xpgallery XPButton: one button from its property-bag keys in one state, or
// with --sheet every look in every shape.
#include "Gallery.h"

#include "host/Fonts.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <functional>

namespace xpgallery {

namespace {

using xpcontrols::XPButton;

std::optional<bool> parseBoolean(const QString &text)
{
    const QString t = text.toLower();
    if (t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// The picture a button shows, from a bitmap (BMP, PNG) or an icon (ICO)
// file; an error names the file.
std::optional<xpcontrols::PictureObject> loadPicture(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read picture ") + path + QStringLiteral(": ") +
                 file.errorString();
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if ((format != "bmp" && format != "png" && format != "ico") || reader.read().isNull()) {
        *error = QStringLiteral("cannot read picture ") + path +
                 QStringLiteral(": not a BMP, PNG or ICO image");
        return std::nullopt;
    }
    return xpcontrols::PictureObject{data};
}

// "Name,Size[,bold][,italic][,underline]", e.g. "宋体,9".
std::optional<xpcontrols::FontObject> parseFont(const QString &text, xpcontrols::FontObject font)
{
    const QStringList parts = text.split(u',');
    if (parts.size() < 2)
        return std::nullopt;
    bool ok = false;
    font.name = parts[0];
    font.size = parts[1].toDouble(&ok);
    if (!ok || font.size <= 0)
        return std::nullopt;
    for (const QString &flag : parts.mid(2)) {
        if (flag == QLatin1String("bold"))
            font.weight = 700;
        else if (flag == QLatin1String("italic"))
            font.italic = true;
        else if (flag == QLatin1String("underline"))
            font.underline = true;
        else
            return std::nullopt;
    }
    return font;
}

// Sets the properties through their setters, in the order the bag stores them;
// `picture` is the file of "Image", loaded beforehand.
QString apply(XPButton &button, const QMap<QString, QString> &properties,
              const std::optional<xpcontrols::PictureObject> &picture)
{
    using Setter = std::function<bool(const QString &)>;
    auto number = [](void (XPButton::*set)(std::int32_t), XPButton &b) {
        return Setter([set, &b](const QString &v) {
            bool ok = false;
            const int n = v.toInt(&ok, 0);
            if (ok)
                (b.*set)(n);
            return ok;
        });
    };
    auto color = [](void (XPButton::*set)(std::int32_t), XPButton &b) {
        return Setter([set, &b](const QString &v) {
            const auto c = ParseColor(v);
            if (c)
                (b.*set)(*c);
            return c.has_value();
        });
    };
    auto boolean = [](void (XPButton::*set)(bool), XPButton &b) {
        return Setter([set, &b](const QString &v) {
            const auto f = parseBoolean(v);
            if (f)
                (b.*set)(*f);
            return f.has_value();
        });
    };
    const std::vector<std::pair<const char *, Setter>> keys = {
        {"Caption", [&](const QString &v) { return button.SetCaption(v), true; }},
        {"CapAlign", number(&XPButton::SetCaptionAlign, button)},
        {"BackStyle", number(&XPButton::SetButtonStyle, button)},
        {"Shape", number(&XPButton::SetButtonShape, button)},
        {"Font",
         [&](const QString &v) {
             const auto f = parseFont(v, button.Font());
             if (f)
                 button.SetFont(*f);
             return f.has_value();
         }},
        {"cFore", color(&XPButton::SetForeColor, button)},
        {"cFHover", color(&XPButton::SetHoverForeColor, button)},
        {"cBHover", color(&XPButton::SetHoverBackColor, button)},
        {"Focus", boolean(&XPButton::SetShowFocusRect, button)},
        {"LockHover", number(&XPButton::SetHoverColorLocks, button)},
        {"cGradient", color(&XPButton::SetGradientColor, button)},
        {"Gradient", number(&XPButton::SetGradientMode, button)},
        {"CapStyle", number(&XPButton::SetCaptionStyle, button)},
        {"Mode", number(&XPButton::SetMode, button)},
        {"Value", boolean(&XPButton::SetValue, button)},
        {"ImgAlign", number(&XPButton::SetPictureAlign, button)},
        {"Image", [&](const QString &) { return button.SetPicture(picture), true; }},
        {"ImgSize",
         [&](const QString &v) {
             // In pixels, as the bag stores it: 16, 24, 32, 40 (stretched over
             // the button) or 48 (fitted into it).
             bool ok = false;
             const int px = v.toInt(&ok);
             ok = ok && px % 8 == 0 && px >= 16 && px <= 48;
             if (ok)
                 button.SetPictureSize(px / 8 - 2);
             return ok;
         }},
        {"Enabled", boolean(&XPButton::SetEnabled, button)},
        {"cBack", color(&XPButton::SetBackColor, button)},
        {"mPointer",
         [&](const QString &v) {
             const auto n = ParseWhole(v);
             if (n)
                 button.SetMousePointer(static_cast<std::int16_t>(*n));
             return n.has_value();
         }},
    };
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const auto &k) {
            return it.key().compare(QLatin1String(k.first), Qt::CaseInsensitive) == 0;
        });
        if (!known)
            return QStringLiteral("XPButton has no property ") + it.key();
    }
    for (const auto &[key, set] : keys) {
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            if (it.key().compare(QLatin1String(key), Qt::CaseInsensitive) != 0)
                continue;
            if (!set(it.value()))
                return QStringLiteral("cannot use ") + it.key() + u'=' + it.value();
        }
    }
    return {};
}

QString applyState(XPButton &button, const QString &state)
{
    using namespace xpcontrols;
    if (state == QLatin1String("normal"))
        return {};
    if (state == QLatin1String("hot"))
        button.SetInteractionState(pointerOver, true, false);
    else if (state == QLatin1String("pressed"))
        button.SetInteractionState(buttonDown | pointerOver, true, true);
    else if (state == QLatin1String("focused"))
        button.SetInteractionState(defaultLook, false, false);
    else if (state == QLatin1String("disabled"))
        button.SetEnabled(false);
    else if (state == QLatin1String("checked")) {
        if (button.Mode() == CommandMode)
            button.SetMode(CheckMode);
        button.SetValue(true);
    } else
        return QStringLiteral("unknown state ") + state;
    return {};
}

// The back buffer with every pixel outside the window region transparent.
QImage renderOne(const Request &request, const QMap<QString, QString> &properties,
                 const std::optional<xpcontrols::PictureObject> &picture, QString *error)
{
    XPButton button;
    button.SetFont(
        xpcontrols::FontObject{QStringLiteral("宋体"), 9, 400, false, false, false, 134});
    button.resize(request.size.isValid() ? request.size : QSize(89, 25));
    button.ResizeSequence();
    *error = apply(button, properties, picture);
    if (error->isEmpty())
        *error = applyState(button, request.state);
    if (!error->isEmpty())
        return QImage();
    button.Refresh();
    QImage image = button.BackBufferImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion mask = button.mask();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (!mask.isEmpty() && !mask.contains(QPoint(x, y)))
                line[x] = 0;
    }
    return image;
}

} // namespace

Result RenderXPButton(const Request &request)
{
    host::InstallFontSubstitutions();
    QString error;
    std::optional<xpcontrols::PictureObject> picture;
    for (auto it = request.properties.begin(); it != request.properties.end(); ++it) {
        if (it.key().compare(QLatin1String("Image"), Qt::CaseInsensitive) != 0)
            continue;
        picture = loadPicture(it.value(), &error);
        if (!picture)
            return {QImage(), error, 2};
    }
    if (!request.sheet) {
        QImage image = renderOne(request, request.properties, picture, &error);
        return {image, error};
    }
    // The sheet: a row per look, a column per shape.
    static const char *const styles[] = {"Classic3D", "FramedBevel",  "BlueFrame", "EtchedFlat",
                                         "ThinBevel", "HoverOutline", "SoftBevel", "RoundedBevel"};
    static const char *const shapes[] = {"Rectangle",     "CutBottomLeft", "CutTopRight",
                                         "Parallelogram", "OvalRim",       "OvalRimUnpressed",
                                         "OvalOutline"};
    const QSize cell = request.size.isValid() ? request.size : QSize(89, 25);
    const int labelWidth = 110;
    const int headHeight = 20;
    const int gap = 10;
    const int columnWidth = std::max(cell.width() + 5, 130) + gap;
    QImage sheet(labelWidth + 7 * columnWidth, headHeight + 8 * (cell.height() + gap) + gap,
                 QImage::Format_ARGB32);
    // A mid-tone ground, so that light faces and dark frames both stand out.
    sheet.fill(QColor(96, 112, 128));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (int shape = 0; shape < 7; ++shape)
        painter.drawText(QRect(labelWidth + shape * columnWidth, 2, columnWidth, headHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(shape) + u' ' + QLatin1String(shapes[shape]));
    for (int style = 0; style < 8; ++style) {
        const int y = headHeight + gap + style * (cell.height() + gap);
        painter.drawText(QRect(4, y, labelWidth - 8, cell.height()), Qt::AlignVCenter,
                         QString::number(style) + u' ' + QLatin1String(styles[style]));
        for (int shape = 0; shape < 7; ++shape) {
            QMap<QString, QString> properties = request.properties;
            SetProperty(properties, QStringLiteral("BackStyle"), QString::number(style));
            SetProperty(properties, QStringLiteral("Shape"), QString::number(shape));
            if (!HasProperty(properties, QStringLiteral("Caption")))
                SetProperty(properties, QStringLiteral("Caption"), QStringLiteral("开启监控"));
            const QImage one = renderOne(request, properties, picture, &error);
            if (!error.isEmpty())
                return {QImage(), error};
            painter.drawImage(labelWidth + shape * columnWidth, y, one);
        }
    }
    painter.end();
    return {sheet, {}};
}

} // namespace xpgallery
