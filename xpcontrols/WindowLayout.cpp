/*
 * Reads, writes and applies a window's layout: the window's name, size and property bag, and a
 * list of controls, each with a kind, name, parent, rectangle in twips, tooltip and its own bag.
 * FromJson parses a JSON document and checks every number, stopping at the first bad field with a
 * message in `error`. Load reads a file into FromJson, and ToJson writes back the same shape. Once
 * a layout is loaded, TranslateTexts can rewrite captions and tooltips, and Place and ApplyFont
 * copy a control's geometry, tooltip and font onto its widget.
 */
#include "xpcontrols/WindowLayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <cmath>
#include <limits>

namespace xpcontrols {

int TwipsToPixels(int twips)
{
    // lround rounds halves away from zero, for negative coordinates as well.
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

QRect TwipsToPixels(const QRect &twips)
{
    // Each of the four numbers is converted separately, so the right edge is x plus the rounded
    // width, not the rounded far edge in twips.
    return {TwipsToPixels(twips.x()), TwipsToPixels(twips.y()), TwipsToPixels(twips.width()),
            TwipsToPixels(twips.height())};
}

const ControlLayout *WindowLayout::Find(const QString &name) const
{
    // Returns the first control whose name matches without regard to case.
    for (const ControlLayout &control : controls)
        if (control.name.compare(name, Qt::CaseInsensitive) == 0)
            return &control;
    return nullptr;
}

namespace {

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// One coordinate or size: absent reads as 0; present, it must be a whole
// number within int.
bool ReadInt(const QJsonObject &object, const char *field, const QString &owner, int &out,
             QString *error)
{
    const QJsonValue value = object.value(QLatin1String(field));
    // Set first, so an absent field reads as 0 and `out` is 0 after a failure.
    out = 0;
    if (value.isUndefined())
        return true;
    // The 0.5 fallback is not a whole number, so a non-number would fail the floor test. 12 is
    // accepted, while 12.5 and "12" are refused.
    const double number = value.toDouble(0.5);
    if (!value.isDouble() || number != std::floor(number) ||
        number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return Fail(error, QStringLiteral("%1 of %2 is not a whole number in range")
                               .arg(QLatin1String(field), owner));
    out = static_cast<int>(number);
    return true;
}

// A place whose far edge (left + width, top + height) lies beyond the range of
// int cannot be a rectangle: QRect would overflow computing its edges.
bool ReadPlace(const QJsonObject &object, const QString &owner, QRect &out, QString *error)
{
    int left, top, width, height;
    // The || chain stops at the first bad field, so `error` names that field alone.
    if (!ReadInt(object, "left", owner, left, error) ||
        !ReadInt(object, "top", owner, top, error) ||
        !ReadInt(object, "width", owner, width, error) ||
        !ReadInt(object, "height", owner, height, error))
        return false;
    const auto fits = [](int start, int size) {
        // Computed in 64 bits so the sum cannot overflow. A left of 2147483000 with a width of
        // 1000 ends beyond INT_MAX and is refused, and so is any negative size.
        const qint64 end = qint64(start) + size;
        return size >= 0 && end <= std::numeric_limits<int>::max() &&
               end > std::numeric_limits<int>::min();
    };
    if (!fits(left, width) || !fits(top, height))
        return Fail(error, QStringLiteral("the place of %1 (left %2, top %3, width %4, height %5) "
                                          "is out of range")
                               .arg(owner)
                               .arg(left)
                               .arg(top)
                               .arg(width)
                               .arg(height));
    out = QRect(left, top, width, height);
    return true;
}

bool ReadBag(const QJsonObject &object, PropertyBag &bag, const QString &owner, QString *error)
{
    const QJsonValue value = object.value(QStringLiteral("properties"));
    // A missing "properties" field leaves the bag as it was, which is empty for a freshly made
    // layout or control.
    if (value.isUndefined())
        return true;
    if (!value.isArray())
        return Fail(error, QStringLiteral("malformed properties of ") + owner);
    QString problem;
    auto parsed = PropertyBag::FromJson(value.toArray(), &problem);
    if (!parsed)
        return Fail(error, QStringLiteral("malformed properties of ") + owner +
                               QStringLiteral(": ") + problem);
    // The bag is replaced only on success, so a failure leaves it untouched.
    bag = std::move(*parsed);
    return true;
}

} // namespace

std::optional<WindowLayout> WindowLayout::FromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A syntax error and a root that is not an object, such as an array, both end here with the
    // parser's message.
    if (!document.isObject()) {
        Fail(error, parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    WindowLayout layout;
    layout.window = root.value(QStringLiteral("window")).toString();
    if (layout.window.isEmpty()) {
        Fail(error, QStringLiteral("the document names no window"));
        return std::nullopt;
    }
    int width, height;
    // An absent width or height reads as 0, which passes the check below.
    if (!ReadInt(root, "width", layout.window, width, error) ||
        !ReadInt(root, "height", layout.window, height, error))
        return std::nullopt;
    if (width < 0 || height < 0) {
        Fail(error, QStringLiteral("the size of %1 (%2 × %3) is out of range")
                        .arg(layout.window)
                        .arg(width)
                        .arg(height));
        return std::nullopt;
    }
    layout.twips = QSize(width, height);
    if (!ReadBag(root, layout.properties, layout.window, error))
        return std::nullopt;
    // A missing or non-array "controls" field gives an empty list. A non-object item becomes an
    // empty object and fails the kind and name check.
    for (const QJsonValue &item : root.value(QStringLiteral("controls")).toArray()) {
        const QJsonObject o = item.toObject();
        ControlLayout control;
        control.kind = o.value(QStringLiteral("kind")).toString();
        control.name = o.value(QStringLiteral("name")).toString();
        // A control with no parent is placed under the window itself.
        control.parent = o.value(QStringLiteral("parent")).toString(layout.window);
        control.toolTip = o.value(QStringLiteral("toolTip")).toString();
        if (control.kind.isEmpty() || control.name.isEmpty()) {
            Fail(error, QStringLiteral("a control without kind or name in ") + layout.window);
            return std::nullopt;
        }
        if (!ReadPlace(o, control.name, control.twips, error))
            return std::nullopt;
        if (!ReadBag(o, control.properties, control.name, error))
            return std::nullopt;
        // Controls keep document order. Names are not checked for uniqueness, and Find returns the
        // first match.
        layout.controls.push_back(std::move(control));
    }
    return layout;
}

std::optional<WindowLayout> WindowLayout::Load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(error, path + QStringLiteral(": ") + file.errorString());
        return std::nullopt;
    }
    return FromJson(file.readAll(), error);
}

QByteArray WindowLayout::ToJson() const
{
    QJsonArray list;
    for (const ControlLayout &control : controls) {
        QJsonObject o{{QStringLiteral("kind"), control.kind},
                      {QStringLiteral("name"), control.name},
                      {QStringLiteral("parent"), control.parent},
                      {QStringLiteral("left"), control.twips.x()},
                      {QStringLiteral("top"), control.twips.y()},
                      {QStringLiteral("width"), control.twips.width()},
                      {QStringLiteral("height"), control.twips.height()},
                      {QStringLiteral("properties"), control.properties.ToJson()}};
        // The tooltip is written only when set, while "parent" and "properties" are always
        // written, even when they hold defaults or are empty.
        if (!control.toolTip.isEmpty())
            o.insert(QStringLiteral("toolTip"), control.toolTip);
        list.append(o);
    }
    const QJsonObject root{{QStringLiteral("window"), window},
                           {QStringLiteral("width"), twips.width()},
                           {QStringLiteral("height"), twips.height()},
                           {QStringLiteral("properties"), properties.ToJson()},
                           {QStringLiteral("controls"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void TranslateTexts(WindowLayout &layout, const char *context)
{
    const QString captionKey = QStringLiteral("Caption");
    const auto translated = [context](const QString &text) {
        // The UTF-8 bytes of the stored text are the lookup key. When no translation exists,
        // translate returns the text unchanged.
        return QCoreApplication::translate(context, text.toUtf8().constData());
    };
    const auto translateCaption = [&](PropertyBag &bag) {
        // Only a Caption holding text is translated; a caption of another kind is left as it is.
        const PropertyValue *caption = bag.Find(captionKey);
        if (caption && std::holds_alternative<QString>(*caption)) {
            // The text is copied before WriteText replaces the entry that `caption` points into.
            const QString text = std::get<QString>(*caption);
            // With no default, the translation is always stored. Because Store takes the newest
            // spelling, the key becomes "Caption" whatever case it had.
            bag.WriteText(captionKey, translated(text), std::nullopt);
        }
    };
    translateCaption(layout.properties);
    for (ControlLayout &control : layout.controls) {
        translateCaption(control.properties);
        if (!control.toolTip.isEmpty())
            control.toolTip = translated(control.toolTip);
    }
}

void Place(QWidget &widget, const ControlLayout &layout)
{
    widget.setGeometry(layout.pixels());
    // An empty layout tooltip leaves any tooltip the widget already has.
    if (!layout.toolTip.isEmpty())
        widget.setToolTip(layout.toolTip);
}

void ApplyFont(QWidget &control, const PropertyBag &bag)
{
    const QString key = QStringLiteral("Font");
    // Without a Font entry the control takes its window's font. An entry of another kind makes
    // ReadFont return a default-constructed FontObject.
    QFont font = bag.Contains(key) ? bag.ReadFont(key, {}).toQFont() : control.window()->font();
    // Marking every property as explicitly set keeps this font whole, so Qt does not merge it with
    // or override it by a parent's font.
    font.setResolveMask(QFont::AllPropertiesResolved);
    control.setFont(font);
}

} // namespace xpcontrols
