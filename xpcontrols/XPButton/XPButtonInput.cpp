// XPButton's answers to the mouse, the keyboard, the focus and its access
// keys, the hover tracking, and the option group of its container.
#include "OptionGroupRegistry.h"
#include "XPButton.h"
#include "host/VirtualKeys.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTimerEvent>
#include <QtMath>

namespace xpcontrols {

namespace {

constexpr short kKeyShift = 16;
constexpr short kKeySpace = 32;
constexpr short kKeyEnter = 13;
constexpr short kKeyEscape = 27;

short mouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The buttons held during a move, as a set of the codes above.
short mouseButtonsCode(Qt::MouseButtons buttons)
{
    return static_cast<short>(((buttons & Qt::LeftButton) ? 1 : 0) |
                              ((buttons & Qt::RightButton) ? 2 : 0) |
                              ((buttons & Qt::MiddleButton) ? 4 : 0));
}

short shiftCode(Qt::KeyboardModifiers modifiers)
{
    short code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The keyboard scan code of an arrow key.
quint32 arrowScanCode(int key)
{
    switch (key) {
    case Qt::Key_Right:
        return 0x4D;
    case Qt::Key_Down:
        return 0x50;
    case Qt::Key_Left:
        return 0x4B;
    default:
        return 0x48;
    }
}

// Moves the focus of a container's window on the arrow keys its buttons hand
// on: Right and Down to the next control that takes the focus by Tab, Left
// and Up to the previous one. One per container.
class ArrowFocus : public QObject
{
public:
    explicit ArrowFocus(QWidget *container) : QObject(container)
    {
        setObjectName(Name());
        container->installEventFilter(this);
    }

    static void Install(QWidget *container)
    {
        if (!container->findChild<QObject *>(Name(), Qt::FindDirectChildrenOnly))
            new ArrowFocus(container);
    }

private:
    static QString Name() { return QStringLiteral("xb_ArrowFocus"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || watched != parent())
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (!isArrow(key))
            return false;
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        auto *container = static_cast<QWidget *>(watched);
        QWidget *current = QApplication::focusWidget();
        if (!current || current->window() != container->window())
            current = container;
        QWidget *next = current;
        do {
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        } while (next != current &&
                 !(next->window() == current->window() && (next->focusPolicy() & Qt::TabFocus) &&
                   next->isVisible() && next->isEnabled()));
        if (next != current)
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};

} // namespace

// --- click handling -------------------------------------------------------------

void XPButton::ClickHandling()
{
    if (m_lastButton != 1)
        return;
    if (m_mode > CommandMode) {
        if (m_value && m_mode == OptionMode)
            return;
        SetValue(!m_value);
    }
    Q_EMIT Click();
}

// --- mouse ----------------------------------------------------------------------

void XPButton::MousePressed(short button, short shift, float x, float y)
{
    m_lastButton = button;
    if (button == 1) {
        // Qt keeps the pointer grabbed by this window while the button is
        // down, so the release and the moves outside still come here.
        m_state |= buttonDown;
        m_held = true;
        m_paintSuspended = false;
        Refresh();
    }
    Q_EMIT MouseDown(button, shift, x, y);
}

void XPButton::mousePressEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (event->button() == Qt::LeftButton)
        m_leftPressClicks = true;
    MousePressed(mouseButtonCode(event->button()), shiftCode(event->modifiers()),
                 static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

bool XPButton::OnButton(QPointF pos) const
{
    if (pos.x() < 0 || pos.x() >= width() || pos.y() < 0 || pos.y() >= height())
        return false;
    const QRegion shape = mask();
    return shape.isEmpty() || shape.contains(QPoint(qFloor(pos.x()), qFloor(pos.y())));
}

void XPButton::StartHovering(QPointF pos, short buttons)
{
    m_pointerAt = pos;
    if (m_hovering || pos.x() < 0 || pos.x() > width() || pos.y() < 0 || pos.y() > height())
        return;
    m_state |= pointerOver;
    Q_EMIT MouseOnButton(true);
    m_hoverTimer.start(HoverInterval, this);
    m_hovering = true;
    m_paintSuspended = false;
    if (buttons & 1)
        m_held = true; // back over the button with the left button down
    Refresh();
}

void XPButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const short buttons = mouseButtonsCode(event->buttons());
    StartHovering(pos, buttons);
    Q_EMIT MouseMove(buttons, shiftCode(event->modifiers()), static_cast<float>(pos.x()),
                     static_cast<float>(pos.y()));
}

// The pointer can come back to the very place it left: the system then
// reports it entering, but no move. Qt sends the enter because the pointer is
// over the button's shape, yet works out the place it carries from the screen
// position, which is off when Qt is wrong about where the window is (as it
// can be under a window manager that frames the windows): such a place
// stands for the button's centre.
void XPButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Qt tells a disabled widget of the pointer entering too, though it
    // passes it no mouse events; a disabled button does not light.
    if (!isEnabled())
        return;
    const QPointF at = OnButton(event->position()) ? event->position() : QRectF(rect()).center();
    StartHovering(at, mouseButtonsCode(QGuiApplication::mouseButtons()));
}

void XPButton::mouseReleaseEvent(QMouseEvent *event)
{
    const short button = mouseButtonCode(event->button());
    const QPointF pos = event->position();
    const QPoint at = pos.toPoint();
    // A click is a left press and release over the button, whatever the
    // other buttons did in between (the left release makes the left button
    // the last one); the release that ends a double click is none.
    const bool click = button == 1 && m_leftPressClicks && rect().contains(at) &&
                       (mask().isEmpty() || mask().contains(at));
    m_held = false;
    if (button == 1) {
        m_leftPressClicks = false;
        m_state &= static_cast<std::uint8_t>(~buttonDown);
        m_paintSuspended = false;
        if (m_mode == CommandMode)
            Refresh();
    }
    Q_EMIT MouseUp(button, shiftCode(event->modifiers()), static_cast<float>(pos.x()),
                   static_cast<float>(pos.y()));
    m_lastButton = button;
    if (click)
        ClickHandling();
}

void XPButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const float x = static_cast<float>(pos.x());
    const float y = static_cast<float>(pos.y());
    if (event->button() == Qt::LeftButton)
        m_leftPressClicks = false;
    Q_EMIT DoubleClick(m_lastButton); // passed as a copy: a handler cannot change it
    if (m_lastButton == 1) {
        MousePressed(1, 0, x, y);
        m_lastButton = -1;
    } else {
        Q_EMIT MouseDown(1, 0, x, y);
    }
}

// Qt reports the pointer leaving once it is off the button and the left
// button is up (while it is down, the moves outside tell); a pointer that
// jumps out of the window is reported leaving the window and each widget it
// was over, so the hover ends here at once.
void XPButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_pointerAt = QPointF(-1, -1);
    if (m_hovering)
        CheckHoverEnd(m_hoverTimer.timerId());
}

void XPButton::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_hoverTimer.timerId())
        CheckHoverEnd(event->timerId());
    else
        QWidget::timerEvent(event);
}

void XPButton::CheckHoverEnd(int timerId)
{
    if (timerId != m_hoverTimer.timerId())
        return;
    // What Qt reported to the button decides, not the pointer's place on
    // the screen: a window manager that frames the window can leave Qt with
    // a wrong idea of where the window is, and so of what lies under a
    // screen position.
    if (OnButton(m_pointerAt))
        return;
    m_hoverTimer.stop();
    m_state &= static_cast<std::uint8_t>(~pointerOver);
    m_hovering = false;
    m_paintSuspended = false;
    Q_EMIT MouseOnButton(false);
    m_held = false;
    Refresh();
}

// --- keyboard -------------------------------------------------------------------

void XPButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    auto code = static_cast<short>(host::VirtualKeyCode(*event));
    const short shift = shiftCode(event->modifiers());
    if (isArrow(key)) {
        // The arrows belong to the container, which moves the focus on.
        code = 0;
        if (QWidget *container = m_containerWindow) {
            ArrowFocus::Install(container);
            QCoreApplication::postEvent(
                container, new QKeyEvent(QEvent::KeyPress, key, event->modifiers(),
                                         arrowScanCode(key), host::VirtualKeyCode(*event), 0));
        }
    } else if (code == kKeySpace && !(m_state & buttonDown)) {
        // The pressed look is painted with the pointer taken as over the
        // button, whether it is or not.
        m_state |= pointerOver;
        m_state |= buttonDown;
        m_held = true;
        m_spaceDown = true;
        Refresh();
        if (!m_hovering)
            m_state &= static_cast<std::uint8_t>(~pointerOver);
    }
    if (code != 0)
        Q_EMIT KeyDown(code, shift);
    const QString text = event->text();
    if (!text.isEmpty() && !isArrow(key))
        Q_EMIT KeyPress(static_cast<short>(text.front().unicode()));
    if (isArrow(key) || code == kKeySpace)
        event->accept();
    else
        event->ignore(); // the window may still act on it
}

void XPButton::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats as press and release pairs; only the last release
    // lets the key go.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    const int key = event->key();
    auto code = static_cast<short>(host::VirtualKeyCode(*event));
    const short shift = shiftCode(event->modifiers());
    m_held = false;
    if (code == kKeySpace && (m_state & buttonDown)) {
        m_lastButton = 1;
        m_state &= static_cast<std::uint8_t>(~buttonDown);
        m_spaceDown = false;
        if (m_mode > CommandMode) {
            Q_EMIT KeyUp(code, shift);
            code = 0;
        } else {
            Refresh();
        }
        ClickHandling();
    } else if (isArrow(key)) {
        code = 0;
        // The option button the arrows moved the focus to selects itself.
        if (m_mode == OptionMode && !m_value) {
            m_lastButton = 1;
            ClickHandling();
        }
    } else if (code == kKeyShift) {
        code = 0;
    }
    if (code != 0)
        Q_EMIT KeyUp(code, shift);
    event->accept();
}

// --- focus and access keys ----------------------------------------------------------

void XPButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    AmbientDisplayAsDefault(true);
    // Coming back to the window brings the focus back; it is not a move into
    // the button.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Tabbing into an option group without a selection selects the button.
    if (m_mode == OptionMode && !m_value && !OptionToggle(2)) {
        m_lastButton = 1;
        ClickHandling();
    }
}

void XPButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The space bar's release goes to the next control: a press made with it
    // ends here, without a click.
    if (m_spaceDown && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        m_spaceDown = false;
        m_state &= static_cast<std::uint8_t>(~buttonDown);
        m_held = false;
    }
    AmbientDisplayAsDefault(false);
}

void XPButton::SetDefaultButton(bool on)
{
    m_defaultButton = on;
    UpdateShortcuts();
}

void XPButton::SetCancelButton(bool on)
{
    m_cancelButton = on;
    UpdateShortcuts();
}

void XPButton::UpdateShortcuts()
{
    for (int *id :
         {&m_accessShortcut, &m_defaultShortcuts[0], &m_defaultShortcuts[1], &m_cancelShortcut}) {
        if (*id != 0)
            releaseShortcut(*id);
        *id = 0;
    }
    if (!m_accessKey.isNull())
        m_accessShortcut = grabShortcut(QKeySequence(
            QKeyCombination(Qt::AltModifier, Qt::Key(m_accessKey.toUpper().unicode()))));
    if (m_defaultButton) {
        m_defaultShortcuts[0] = grabShortcut(QKeySequence(Qt::Key_Return));
        m_defaultShortcuts[1] = grabShortcut(QKeySequence(Qt::Key_Enter));
    }
    if (m_cancelButton)
        m_cancelShortcut = grabShortcut(QKeySequence(Qt::Key_Escape));
}

bool XPButton::event(QEvent *event)
{
    if (event->type() != QEvent::Shortcut)
        return QWidget::event(event);
    const int id = static_cast<QShortcutEvent *>(event)->shortcutId();
    if (!isEnabled())
        return true;
    if (id != 0 && id == m_accessShortcut)
        AccessKeyPressed(static_cast<short>(m_accessKey.toUpper().unicode()));
    else if (id != 0 && (id == m_defaultShortcuts[0] || id == m_defaultShortcuts[1]))
        AccessKeyPressed(kKeyEnter);
    else if (id != 0 && id == m_cancelShortcut)
        AccessKeyPressed(kKeyEscape);
    return true;
}

void XPButton::AccessKeyPressed(short keyAscii)
{
    const bool enterOrEscape = keyAscii == kKeyEnter || keyAscii == kKeyEscape;
    // Check and option buttons are never a window's default or cancel button.
    if (enterOrEscape && m_mode > CommandMode)
        return;
    if (!enterOrEscape && !(m_state & defaultLook))
        Refresh();
    m_lastButton = 1;
    ClickHandling();
}

// --- option group ---------------------------------------------------------------

bool XPButton::OptionToggle(int mode)
{
    OptionGroupRegistry group(m_containerWindow);
    const int count = group.Count();
    if ((mode == 1 || count > 0) && m_value) {
        for (int slot = 1; slot <= count; ++slot) {
            XPButton *other = group.Member(slot);
            if (other && other != this)
                other->SetValue(false);
        }
    }
    switch (mode) {
    case 1:
        group.Join(this);
        m_inOptionGroup = m_containerWindow != nullptr;
        return false;
    case -1:
        if (group.Leave(this))
            m_inOptionGroup = false;
        return false;
    case 2:
        for (int slot = 1; slot <= count; ++slot) {
            const XPButton *other = group.Member(slot);
            if (other && other->Value())
                return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace xpcontrols
