#include "xpcontrols/WindowLayout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <cmath>

namespace xpcontrols {

int TwipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

QRect TwipsToPixels(const QRect &twips)
{
    return {TwipsToPixels(twips.x()), TwipsToPixels(twips.y()), TwipsToPixels(twips.width()),
            TwipsToPixels(twips.height())};
}

const ControlLayout *WindowLayout::Find(const QString &name) const
{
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

bool ReadBag(const QJsonObject &object, PropertyBag &bag, const QString &owner, QString *error)
{
    const QJsonValue value = object.value(QStringLiteral("properties"));
    if (value.isUndefined())
        return true;
    auto parsed = value.isArray() ? PropertyBag::FromJson(value.toArray()) : std::nullopt;
    if (!parsed)
        return Fail(error, QStringLiteral("malformed properties of ") + owner);
    bag = std::move(*parsed);
    return true;
}

} // namespace

std::optional<WindowLayout> WindowLayout::FromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        Fail(error, parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    WindowLayout layout;
    layout.window = root.value(QStringLiteral("window")).toString();
    layout.twips = QSize(root.value(QStringLiteral("width")).toInt(),
                         root.value(QStringLiteral("height")).toInt());
    if (layout.window.isEmpty()) {
        Fail(error, QStringLiteral("the document names no window"));
        return std::nullopt;
    }
    if (!ReadBag(root, layout.properties, layout.window, error))
        return std::nullopt;
    for (const QJsonValue &item : root.value(QStringLiteral("controls")).toArray()) {
        const QJsonObject o = item.toObject();
        ControlLayout control;
        control.kind = o.value(QStringLiteral("kind")).toString();
        control.name = o.value(QStringLiteral("name")).toString();
        control.parent = o.value(QStringLiteral("parent")).toString(layout.window);
        control.twips = QRect(
            o.value(QStringLiteral("left")).toInt(), o.value(QStringLiteral("top")).toInt(),
            o.value(QStringLiteral("width")).toInt(), o.value(QStringLiteral("height")).toInt());
        control.toolTip = o.value(QStringLiteral("toolTip")).toString();
        if (control.kind.isEmpty() || control.name.isEmpty()) {
            Fail(error, QStringLiteral("a control without kind or name in ") + layout.window);
            return std::nullopt;
        }
        if (!ReadBag(o, control.properties, control.name, error))
            return std::nullopt;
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

void Place(QWidget &widget, const ControlLayout &layout)
{
    widget.setGeometry(layout.pixels());
    if (!layout.toolTip.isEmpty())
        widget.setToolTip(layout.toolTip);
}

} // namespace xpcontrols
