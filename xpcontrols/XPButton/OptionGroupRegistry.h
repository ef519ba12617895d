// The option group of a container window: every option-mode XPButton whose
// container is that window. The registry lives on the container as dynamic
// properties, so that all buttons of the container share it: "xb_OptCount"
// holds the number of members (absent when there are none) and "xb_Obj1",
// "xb_Obj2", ... the members, one per slot, without gaps.
#pragma once

#include <QPointer>

class QWidget;

namespace xpcontrols {

class XPButton;

class OptionGroupRegistry
{
public:
    explicit OptionGroupRegistry(QWidget *container) : m_container(container) {}

    // The number of members (0 when the count is absent).
    int Count() const;
    // The button in a slot (1 to Count()), or nullptr.
    XPButton *Member(int slot) const;
    // Puts a button into a new last slot.
    void Join(XPButton *button);
    // Takes a button out: the later slots move one down, the last slot goes
    // and the count is lowered (removed at 0). False when it is no member.
    bool Leave(const XPButton *button);

private:
    QPointer<QWidget> m_container;
};

} // namespace xpcontrols
