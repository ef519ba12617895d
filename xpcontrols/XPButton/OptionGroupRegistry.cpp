/*
 * Keeps the option group as dynamic properties on the container: Count and Member read them, Join
 * appends at Count() + 1, and Leave shifts later slots down so the slots stay gapless.
 */
#include "OptionGroupRegistry.h"

#include "XPButton.h"

#include <QVariant>
#include <QWidget>

namespace xpcontrols {

namespace {

constexpr const char *kOptCount = "xb_OptCount";

QByteArray slotName(int slot)
{
    return QByteArrayLiteral("xb_Obj") + QByteArray::number(slot);
}

} // namespace

int OptionGroupRegistry::Count() const
{
    if (!m_container)
        return 0;
    // Read as a 16-bit value; a missing or destroyed container counts 0.
    return static_cast<std::int16_t>(m_container->property(kOptCount).toInt());
}

XPButton *OptionGroupRegistry::Member(int slot) const
{
    if (!m_container)
        return nullptr;
    return qobject_cast<XPButton *>(m_container->property(slotName(slot)).value<QObject *>());
}

void OptionGroupRegistry::Join(XPButton *button)
{
    if (!m_container)
        return;
    const int count = Count() + 1;
    m_container->setProperty(kOptCount, count);
    // Nothing checks for an existing slot, so a button joined twice holds two slots.
    m_container->setProperty(slotName(count), QVariant::fromValue(static_cast<QObject *>(button)));
}

bool OptionGroupRegistry::Leave(const XPButton *button)
{
    if (!m_container)
        return false;
    const int count = Count();
    bool passed = false;
    // With 3 members and the button in slot 2, slot 2 takes slot 3's object, slot 3 is cleared and
    // the count becomes 2.
    for (int slot = 1; slot <= count; ++slot) {
        if (passed)
            m_container->setProperty(slotName(slot - 1), m_container->property(slotName(slot)));
        else if (Member(slot) == button)
            passed = true;
    }
    if (!passed)
        return false;
    m_container->setProperty(slotName(count), QVariant());
    if (count - 1 == 0)
        m_container->setProperty(kOptCount, QVariant());
    else
        m_container->setProperty(kOptCount, count - 1);
    return true;
}

} // namespace xpcontrols
