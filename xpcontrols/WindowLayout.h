// Window-layout documents: the stored form of a window, a JSON file that the
// programs load from their resources. It holds the window's name and size,
// and for each control its kind, name, parent, position and size in twips
// and its property bag (keys in the order they were written).
//
//   {"window": "Form1", "width": 5175, "height": 4215,
//    "properties": [...],
//    "controls": [{"kind": "XPContainer", "name": "XPContainer1", "parent": "Form1",
//                  "left": 0, "top": 0, "width": 5175, "height": 4215,
//                  "properties": [{"key": "Style", "type": "Long", "value": 1}]}, ...]}
#pragma once

#include "xpcontrols/PropertyBag.h"

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace xpcontrols {

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels at 96 dots per inch, rounded to the nearest pixel.
int TwipsToPixels(int twips);
QRect TwipsToPixels(const QRect &twips);

struct ControlLayout
{
    QString kind;   // "XPContainer", "Xp_ProgressBar", "XPButton", "Label", ...
    QString name;   // "XPContainer1"
    QString parent; // the window's or a container's name
    QRect twips;    // left, top, width, height relative to the parent
    QString toolTip;
    PropertyBag properties;

    QRect pixels() const { return TwipsToPixels(twips); }
    friend bool operator==(const ControlLayout &, const ControlLayout &) = default;
};

class WindowLayout
{
public:
    QString window;
    QSize twips; // the window's width and height
    PropertyBag properties;
    std::vector<ControlLayout> controls;

    QSize pixels() const { return {TwipsToPixels(twips.width()), TwipsToPixels(twips.height())}; }

    // The control of that name (case-insensitive), or nullptr.
    const ControlLayout *Find(const QString &name) const;

    // From a file path or a Qt resource path (":/layouts/Form1.json");
    // std::nullopt with `error` set when it cannot be read or is malformed.
    static std::optional<WindowLayout> Load(const QString &path, QString *error = nullptr);
    static std::optional<WindowLayout> FromJson(const QByteArray &json, QString *error = nullptr);
    QByteArray ToJson() const;

    friend bool operator==(const WindowLayout &, const WindowLayout &) = default;
};

// Puts the layout's texts (the window's and each control's "Caption", each
// tool tip) through the application's translators, in `context` (one for
// each window). Text that has no translation stays as it is stored.
void TranslateTexts(WindowLayout &layout, const char *context);

// Places a widget where its layout says (in pixels).
void Place(QWidget &widget, const ControlLayout &layout);

// Gives a control (a label, a list, a check box) its stored "Font", or its
// window's font when none is stored. Every attribute is set, so a control on
// a panel with a font of its own inherits nothing from the panel. The
// control must already be on its window.
void ApplyFont(QWidget &control, const PropertyBag &bag);

// Gives a control its stored properties and its place. A control with a
// stored-form Read (XPButton) is placed first and lays itself out at its
// final size while reading; the others (XPContainer, Xp_ProgressBar) take
// their ReadProperties, then their place.
template <typename Control> void Restore(Control &control, const ControlLayout &layout)
{
    if constexpr (requires { control.Read(layout.properties); }) {
        Place(control, layout);
        control.Read(layout.properties);
    } else {
        control.ReadProperties(layout.properties);
        Place(control, layout);
    }
}

} // namespace xpcontrols
