// plugwatch's windows are built from their stored layouts (Form1.json and
// Form2.json, compiled into the program): each control is made at its place
// with the settings its layout stores.
#pragma once

#include "xpcontrols/WindowLayout.h"

#include <QString>

class QCheckBox;
class QLabel;
class QWidget;

namespace xpcontrols {
class XPButton;
}

namespace monitor {

// A window's layout from the program's resources (":/monitor/layouts/...");
// an empty layout, with a warning, when it cannot be read.
xpcontrols::WindowLayout LoadWindowLayout(const QString &path);

// The stored control of that name; an empty one at no place when missing.
const xpcontrols::ControlLayout &LayoutControl(const xpcontrols::WindowLayout &layout,
                                               const char *name);

// A label with its stored caption, text colour, font (else the window's) and
// alignment ("Alignment" 0 left, 1 right, 2 centred); `vertical` places the
// text within its height.
QLabel *MakeLabel(QWidget *parent, const xpcontrols::ControlLayout &layout, Qt::Alignment vertical);

// A check box with its stored caption, text colour and value (1 ticked).
QCheckBox *MakeCheckBox(QWidget *parent, const xpcontrols::ControlLayout &layout);

// A button with its stored settings, its tooltip and its enabled state.
xpcontrols::XPButton *MakeButton(QWidget *parent, const xpcontrols::ControlLayout &layout);

// Colours a widget's text (labels, check boxes).
void SetTextColour(QWidget &widget, const QColor &colour);

} // namespace monitor
