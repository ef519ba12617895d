/*
 * Reads a window's stored layout and turns its control entries into Qt widgets (labels, check
 * boxes and XP buttons), each given its stored caption, colour, font and place. Callers load the
 * layout once with LoadWindowLayout, look each control up by name with LayoutControl, and pass the
 * entry to the matching Make function, which parents the new widget to the given window.
 */
#include "monitor/LayoutControls.h"

#include "host/gdi/SystemColors.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QCheckBox>
#include <QLabel>

namespace monitor {

namespace {

const QString CaptionKey = QStringLiteral("Caption");
const QString ForeColorKey = QStringLiteral("ForeColor");

// The stored text colour, when one is stored; the control keeps its own
// otherwise.
void ApplyForeColor(QWidget &widget, const xpcontrols::PropertyBag &bag)
{
    // Checking for the key first means the default 0 of ReadColor is never applied; without a
    // stored colour the palette is left as it is.
    if (!bag.Contains(ForeColorKey))
        return;
    const std::int32_t stored = bag.ReadColor(ForeColorKey, 0);
    SetTextColour(widget, host::gdi::ToQColor(host::gdi::TranslateColor(stored)));
}

// Any stored value other than 1 or 2, out-of-range ones included, falls back to left.
Qt::Alignment HorizontalAlignment(std::int32_t stored)
{
    switch (stored) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

xpcontrols::WindowLayout LoadWindowLayout(const QString &path)
{
    QString error;
    auto layout = xpcontrols::WindowLayout::Load(path, &error);
    if (!layout) {
        qWarning("plugwatch: the window layout %s cannot be read: %s", qUtf8Printable(path),
                 qUtf8Printable(error));
        // A failed load yields an empty layout, so every later LayoutControl lookup returns the
        // shared empty entry and the controls are still made.
        return {};
    }
    return *layout;
}

const xpcontrols::ControlLayout &LayoutControl(const xpcontrols::WindowLayout &layout,
                                               const char *name)
{
    // A single static empty entry serves every failed lookup, so the returned reference stays
    // valid for the whole run instead of pointing at a temporary.
    static const xpcontrols::ControlLayout missing;
    const xpcontrols::ControlLayout *control = layout.Find(QString::fromLatin1(name));
    return control ? *control : missing;
}

void SetTextColour(QWidget &widget, const QColor &colour)
{
    // All three text roles are set so that the colour holds whichever role the widget's style
    // draws its text with.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

QLabel *MakeLabel(QWidget *parent, const xpcontrols::ControlLayout &layout, Qt::Alignment vertical)
{
    const xpcontrols::PropertyBag &bag = layout.properties;
    auto *label = new QLabel(bag.ReadText(CaptionKey, QString()), parent);
    label->setAlignment(HorizontalAlignment(bag.ReadLong(QStringLiteral("Alignment"), 0)) |
                        vertical);
    ApplyForeColor(*label, bag);
    xpcontrols::ApplyFont(*label, bag);
    xpcontrols::Place(*label, layout);
    return label;
}

QCheckBox *MakeCheckBox(QWidget *parent, const xpcontrols::ControlLayout &layout)
{
    const xpcontrols::PropertyBag &bag = layout.properties;
    auto *check = new QCheckBox(bag.ReadText(CaptionKey, QString()), parent);
    // Only exactly 1 ticks the box; 0, 2 or a missing value leave it unticked.
    check->setChecked(bag.ReadInteger(QStringLiteral("Value"), 0) == 1);
    ApplyForeColor(*check, bag);
    xpcontrols::ApplyFont(*check, bag);
    xpcontrols::Place(*check, layout);
    return check;
}

xpcontrols::XPButton *MakeButton(QWidget *parent, const xpcontrols::ControlLayout &layout)
{
    auto *button = new xpcontrols::XPButton(parent);
    xpcontrols::Restore(*button, layout);
    button->setToolTip(layout.toolTip);
    return button;
}

} // namespace monitor
