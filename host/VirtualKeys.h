// The key codes the controls report in their key events: the virtual-key
// numbering of the system the controls were designed for (letters and
// digits as their capital characters, 37..40 the arrows, 96..105 the
// numeric keypad's digits), worked out from what Qt tells of a key.
#pragma once

#include <QtGlobal>

class QKeyEvent;

namespace host {

// The virtual-key code of a key: from Qt's key and whether it lies on the
// keypad; a character key is named by the key that types it on a US
// keyboard (',' and '<' are both 188). A key Qt names by a character no US
// key types (a letter of another layout) is named by where it lies on the
// keyboard, when the platform tells that (`nativeScanCode`). 0 for a key
// with no code.
int VirtualKeyCode(int qtKey, bool keypad, quint32 nativeScanCode = 0);
int VirtualKeyCode(const QKeyEvent &event);

} // namespace host
