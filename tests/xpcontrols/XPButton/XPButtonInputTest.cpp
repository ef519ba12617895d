// XPButton under the mouse, the keyboard and the focus: the events it raises
// and their order, its state bits and the look it paints.
#include "XPButtonFixture.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

using namespace xpbutton_test;
using namespace xpcontrols;

namespace {

// Every event a button raises, as one line each.
class EventLog : public QObject
{
public:
    // Each signal of the button is tied to a lambda with this log as its context object, so Qt
    // drops the connections when the log is destroyed. Mouse moves are only counted, with the
    // buttons of the last one kept, so the line lists do not depend on how many moves a pointer
    // change produces.
    explicit EventLog(XPButton *button)
    {
        // The other lambdas capture this helper by value; it appends to this log's lines, so every
        // logged event keeps the order in which the button raised it.
        auto add = [this](QString line) { lines << line; };
        connect(button, &XPButton::MouseDown, this, [add](short b, short s, float, float) {
            // Only the two short arguments are written out; the float coordinates are left out, so
            // the same line is expected wherever on the button the press lands.
            add(QStringLiteral("MouseDown %1 %2").arg(b).arg(s));
        });
        connect(button, &XPButton::MouseUp, this, [add](short b, short s, float, float) {
            add(QStringLiteral("MouseUp %1 %2").arg(b).arg(s));
        });
        // No line is added for a move, so a test checks moves through the counter and through the
        // buttons of the latest move.
        connect(button, &XPButton::MouseMove, this, [this](short b, short, float, float) {
            lastMoveButtons = b;
            ++moves;
        });
        connect(button, &XPButton::KeyDown, this,
                [add](short k, short) { add(QStringLiteral("KeyDown %1").arg(k)); });
        connect(button, &XPButton::KeyPress, this,
                [add](short k) { add(QStringLiteral("KeyPress %1").arg(k)); });
        connect(button, &XPButton::KeyUp, this,
                [add](short k, short) { add(QStringLiteral("KeyUp %1").arg(k)); });
        connect(button, &XPButton::MouseOnButton, this,
                [add](bool on) { add(QStringLiteral("MouseOnButton %1").arg(on)); });
        // Click carries no arguments, so its line is the bare word; tests find clicks by matching
        // that exact text.
        connect(button, &XPButton::Click, this, [add] { add(QStringLiteral("Click")); });
        connect(button, &XPButton::DoubleClick, this,
                [add](short b) { add(QStringLiteral("DoubleClick %1").arg(b)); });
    }
    // Hands back the lines gathered since the previous call and empties the log, so each
    // expectation sees only the events of its own steps.
    QStringList take() { return std::exchange(lines, {}); }

    QStringList lines;
    // Number of MouseMove signals seen since the log was made; take() does not reset it.
    int moves = 0;
    // Stays -1 until the first move arrives, so a test can tell that no move was raised at all.
    short lastMoveButtons = -1;
};

// Pixels in the orange of the hot rings.
int orangePixels(const QImage &image)
{
    // Colours must match exactly, so a pixel blended from the orange at a ring's edge is not
    // counted.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == QColor(255, 178, 49);
    return count;
}

// The event is delivered straight to the target with sendEvent and handled before the call
// returns; the global point is mapped from the local one so both agree.
void send(QWidget *target, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    // The changing button and the buttons held are separate: a press of the right button while the
    // left is down has button Right and buttons Left|Right.
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A move changes no button, so only the held buttons vary; the default sends a move with nothing
// held.
void moveTo(QWidget *target, QPointF at, Qt::MouseButtons buttons = Qt::NoButton)
{
    send(target, QEvent::MouseMove, at, Qt::NoButton, buttons);
}

// Records the keys a widget receives (ahead of its own event filters).
class KeyRecorder : public QObject
{
public:
    // The filter is installed on the whole application, so it sees key events meant for the target
    // before they reach the target's own filters or handlers.
    explicit KeyRecorder(QObject *target) : m_target(target) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses sent to the watched object are kept; events for other objects pass by
        // untouched.
        if (watched == m_target && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            keys << std::pair{key->key(), key->nativeScanCode()};
        }
        // Returning false lets every event go on to its target, so recording does not change what
        // the widgets receive.
        return false;
    }
    QList<std::pair<int, quint32>> keys;

private:
    QObject *m_target;
};

// Puts the button at (10, 10) in a 300 by 120 shown, active window, so the button covers window
// points 10 to 99 across and 10 to 35 down and the point (200, 100) lies clear of it.
class InputTest : public ButtonTest
{
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        container->resize(300, 120);
        button->move(10, 10);
        button->SetButtonStyle(BlueFrame); // the programs' look
        button->SetCaption(QStringLiteral("Go"));
        button->SetHoverBackColor(RGB(40, 140, 240)); // a hot face unlike the normal one
        // The log is made after the setters, so their signals never enter it; showing the window
        // with the pointer away from the button logs no MouseOnButton.
        log = std::make_unique<EventLog>(button);
        // The pointer in the window, away from the button, before and after
        // the window shows.
        QCursor::setPos(container->mapToGlobal(QPoint(200, 100)));
        container->show();
        QApplication::setActiveWindow(container.get());
        // Reporting the pointer at (200, 100) through the window lets Qt settle who is under it
        // before the idle image is taken.
        pointerTo({200, 100});
        // The unlit face with the pointer away, the reference every test compares a look against
        // when the hover or press has ended.
        idle = button->BackBufferImage();
    }
    // Another button in the window, below the first.
    XPButton *secondButton(std::int32_t mode = CommandMode)
    {
        // A sibling in the same container at (10, 50), so it shares the first button's window,
        // focus chain and container.
        auto *second = new XPButton(container.get());
        second->move(10, 50);
        second->SetMode(mode);
        second->show();
        return second;
    }
    // The pointer to a place in the window, as the system reports it: Qt
    // tells the widgets it enters and leaves.
    void pointerTo(QPoint inWindow) { QTest::mouseMove(container->windowHandle(), inWindow); }
    // The state bits of the pointer and the button (the focus aside).
    int look() const { return button->StateBits() & (buttonDown | pointerOver); }

    // Owned by the fixture so it outlives each test body and records from the moment the window
    // shows.
    std::unique_ptr<EventLog> log;
    QImage idle;
};

} // namespace

// Walks one full hover-press-release-leave cycle, checking the events, state bits, hover timer and
// painted image at each stage.
TEST_F(InputTest, HotUnderThePointerPressedWhileDownClickOnReleaseOver)
{
    // mapTo turns the button's point (20, 10) into window point (30, 20), since the button sits at
    // (10, 10); going through the window makes Qt send the enter.
    pointerTo(button->mapTo(container.get(), QPoint(20, 10)));
    EXPECT_EQ(log->take(), list({"MouseOnButton 1"}));
    EXPECT_GE(log->moves, 1);
    EXPECT_TRUE(button->Hovering());
    EXPECT_EQ(look(), pointerOver);
    // A non-zero id means the hover timer is running; it is expected to be 0 whenever the button
    // is not hovering.
    EXPECT_NE(button->HoverTimerId(), 0);
    const QImage hot = button->BackBufferImage();
    EXPECT_NE(hot, idle);
    EXPECT_GT(orangePixels(hot), 10); // the hot rings
    EXPECT_EQ(orangePixels(idle), 0);

    // Pressing adds buttonDown to pointerOver, and the pressed face must differ from both the hot
    // and the idle one.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(look(), buttonDown | pointerOver);
    EXPECT_TRUE(button->Held());
    const QImage pressed = button->BackBufferImage();
    EXPECT_NE(pressed, hot);
    EXPECT_NE(pressed, idle);

    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 10));
    // Click comes only after MouseUp, and all three lines are checked here because nothing was
    // taken since the press.
    EXPECT_EQ(log->take(), list({"MouseDown 1 0", "MouseUp 1 0", "Click"}));
    EXPECT_EQ(look(), pointerOver);
    // Releasing over the button goes back to exactly the hot image, not a variant of it.
    EXPECT_EQ(button->BackBufferImage(), hot);

    // The pointer leaves: Qt reports it leaving, and the hover ends at once.
    pointerTo(QPoint(200, 100));
    // Leaving stops the timer and repaints the idle face at once, without waiting for a hover
    // tick.
    EXPECT_EQ(log->take(), list({"MouseOnButton 0"}));
    EXPECT_FALSE(button->Hovering());
    EXPECT_EQ(button->HoverTimerId(), 0);
    EXPECT_EQ(button->BackBufferImage(), idle);
}

// What Qt reported to the button counts, not where the pointer is on the
// screen (here away from the button): a window manager's frame can leave Qt
// wrong about where the window is.
TEST_F(InputTest, HoverTickWhileThePointerIsStillOverChangesNothing)
{
    // Sending the move straight to the button starts the hover while the real cursor stays at
    // (200, 100), away from the button.
    moveTo(button, {5, 5});
    log->take();
    // Calling the timer handler with the live id stands in for a tick; the hover, the timer and
    // the log must all stay as they were.
    button->CheckHoverEnd(button->HoverTimerId());
    EXPECT_TRUE(button->Hovering());
    EXPECT_TRUE(log->take().isEmpty());
    EXPECT_NE(button->HoverTimerId(), 0);
}

// The button is 89 by 25, so (0, 0) and (89, 25) lie on its edges and count as over it, while half
// a pixel past any edge does not.
TEST_F(InputTest, HoverStartsOnBothEdgesAndNotBeyond)
{
    struct Case
    {
        QPointF at;
        bool hovers;
    } const cases[] = {{{0, 0}, true},
                       {{89, 25}, true}, // both edges included
                       {{89.5, 10}, false},
                       {{10, 25.5}, false},
                       {{-0.5, 10}, false}};
    for (const Case &c : cases) {
        // A fresh button per case, so hover state from an earlier case cannot carry over; it is
        // resized but never shown.
        auto *other = new XPButton(container.get());
        other->resize(89, 25);
        EventLog otherLog(other);
        moveTo(other, c.at);
        EXPECT_EQ(other->Hovering(), c.hovers) << c.at.x() << "," << c.at.y();
        // Exactly one MouseMove per case, whether or not the point starts a hover.
        EXPECT_EQ(otherLog.moves, 1); // the move is raised in every case
        // Deleted before the next case; otherLog goes out of scope right after, at the end of the
        // iteration.
        delete other;
    }
}

TEST_F(InputTest, PointerEnteringWithoutAMoveStartsHovering)
{
    // An enter with no move before it, placed on the bottom-right edge, so it also checks that the
    // edge counts when entering.
    QEnterEvent enter(QPointF(89, 25), button->mapToGlobal(QPointF(89, 25)),
                      button->mapToGlobal(QPointF(89, 25)));
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->Hovering());
    EXPECT_EQ(log->take(), list({"MouseOnButton 1"}));
}

// A fast move can take the pointer from the button straight out of the
// window: the system then reports only the window being left.
TEST_F(InputTest, PointerJumpingOutOfTheWindowEndsTheHoverAtOnceAndComingBackLightsAgain)
{
    // Hovered first, keeping its hot image for comparison when the pointer comes back.
    QTest::mouseMove(button, QPoint(20, 10));
    const QImage hot = button->BackBufferImage();
    log->take();

    QEvent leave(QEvent::Leave);
    // The leave goes to the window, not the button, as when the pointer jumps out in one move.
    QApplication::sendEvent(container->windowHandle(), &leave);
    EXPECT_EQ(log->take(), list({"MouseOnButton 0"}));
    EXPECT_FALSE(button->Hovering());
    EXPECT_EQ(button->HoverTimerId(), 0);
    EXPECT_EQ(button->BackBufferImage(), idle);

    const QPointF back = button->mapTo(container.get(), QPointF(20, 10));
    // The local and scene points are both the window point, since the enter is sent to the window
    // itself.
    QEnterEvent enter(back, back, container->mapToGlobal(back));
    QApplication::sendEvent(container->windowHandle(), &enter);
    EXPECT_EQ(log->take(), list({"MouseOnButton 1"}));
    EXPECT_EQ(button->BackBufferImage(), hot);
    // After coming back, a hover tick leaves the hover in place, as when the pointer first
    // entered.
    button->CheckHoverEnd(button->HoverTimerId());
    EXPECT_TRUE(button->Hovering());
}

// A disabled button gets no mouse notices: the pointer over it leaves its
// look alone, whether it comes by a move or by entering at once.
TEST_F(InputTest, DisabledButtonDoesNotLightUnderThePointer)
{
    // Disabled before the image is taken, so the comparison is against the disabled face, not the
    // idle one.
    button->SetEnabled(false);
    const QImage disabled = button->BackBufferImage();
    log->take();

    QTest::mouseMove(button, QPoint(20, 10));
    const QPointF over = button->mapTo(container.get(), QPointF(20, 10));
    QEnterEvent enter(over, over, container->mapToGlobal(over));
    QApplication::sendEvent(container->windowHandle(), &enter);
    // Neither the move nor the enter may raise anything, not even MouseOnButton.
    EXPECT_EQ(log->take(), QStringList());
    EXPECT_FALSE(button->Hovering());
    EXPECT_EQ(button->HoverTimerId(), 0);
    EXPECT_EQ(button->BackBufferImage(), disabled);
}

TEST_F(InputTest, RightButtonNeverClicks)
{
    // The right button raises its down and up lines with 2 but no Click, and leaves buttonDown
    // clear.
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(log->take(), list({"MouseDown 2 0", "MouseUp 2 0"}));
    // The last button is the right one after a right click.
    EXPECT_EQ(button->LastButton(), 2);
    EXPECT_EQ(button->StateBits() & buttonDown, 0);
}

// The left release makes the left button the last one: a left press and
// release over the button click whatever the right button did in between,
// but not the release that ends a double click.
TEST_F(InputTest, LeftPressAndReleaseClickWhateverTheRightButtonDoesBetween)
{
    struct Step
    {
        QEvent::Type type;
        Qt::MouseButton button;
    };
    constexpr auto Press = QEvent::MouseButtonPress;
    constexpr auto Release = QEvent::MouseButtonRelease;
    constexpr auto Double = QEvent::MouseButtonDblClick;
    constexpr auto L = Qt::LeftButton;
    constexpr auto R = Qt::RightButton;
    struct Case
    {
        std::vector<Step> steps;
        QStringList events;
    } const cases[] = {
        {{{Press, L}, {Press, R}, {Release, R}, {Release, L}},
         list({"MouseDown 1 0", "MouseDown 2 0", "MouseUp 2 0", "MouseUp 1 0", "Click"})},
        {{{Press, L}, {Press, R}, {Release, L}, {Release, R}},
         list({"MouseDown 1 0", "MouseDown 2 0", "MouseUp 1 0", "Click", "MouseUp 2 0"})},
        {{{Press, R}, {Press, L}, {Release, R}, {Release, L}},
         list({"MouseDown 2 0", "MouseDown 1 0", "MouseUp 2 0", "MouseUp 1 0", "Click"})},
        {{{Press, L}, {Release, L}, {Double, L}, {Press, R}, {Release, R}, {Release, L}},
         list({"MouseDown 1 0", "MouseUp 1 0", "Click", "DoubleClick 1", "MouseDown 1 0",
               "MouseDown 2 0", "MouseUp 2 0", "MouseUp 1 0"})},
    };
    for (const Case &c : cases) {
        // Tracks the held buttons as the system would: a release clears its button, while a press
        // or double click adds it.
        Qt::MouseButtons held;
        for (const Step &step : c.steps) {
            // A double click counts as the button going down, so it falls into the adding branch.
            if (step.type == Release)
                held &= ~Qt::MouseButtons(step.button);
            else
                held |= step.button;
            send(button, step.type, {20, 10}, step.button, held);
        }
        // In the fourth case the double click is logged as DoubleClick 1 followed by MouseDown 1
        // 0, and the final left release brings MouseUp but no Click.
        EXPECT_EQ(log->take(), c.events);
        // Every case must end with buttonDown clear, so the next case starts from the same state.
        EXPECT_EQ(button->StateBits() & buttonDown, 0);
    }
}

TEST_F(InputTest, LeavingWhileDownAndComingBackPressesAgainReleaseOutsideDoesNotClick)
{
    // The move starts the hover first, so the press is made with the pointer over the button and
    // yields the pressed face.
    moveTo(button, {20, 10});
    send(button, QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton, Qt::LeftButton);
    const QImage pressed = button->BackBufferImage();

    // The grabbed pointer goes out: Qt reports the moves outside, no leave.
    moveTo(button, {140, 90}, Qt::LeftButton);
    // The tick with the pointer reported outside ends the hover: buttonDown stays, pointerOver
    // goes, Held turns false and the idle face is painted.
    button->CheckHoverEnd(button->HoverTimerId());
    EXPECT_EQ(look(), buttonDown);
    EXPECT_FALSE(button->Held());
    EXPECT_EQ(button->BackBufferImage(), idle);

    // Coming back while still down restores pointerOver, Held and the pressed image; the move
    // reports the left button held as 1.
    moveTo(button, {30, 12}, Qt::LeftButton);
    EXPECT_EQ(log->lastMoveButtons, 1);
    EXPECT_EQ(look(), buttonDown | pointerOver);
    EXPECT_TRUE(button->Held());
    EXPECT_EQ(button->BackBufferImage(), pressed);

    moveTo(button, {140, 90}, Qt::LeftButton);
    button->CheckHoverEnd(button->HoverTimerId());
    // Released outside after a tick, so the log ends with MouseUp and no Click, and both state
    // bits are cleared.
    send(button, QEvent::MouseButtonRelease, {140, 90}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(log->take(), list({"MouseOnButton 1", "MouseDown 1 0", "MouseOnButton 0",
                                 "MouseOnButton 1", "MouseOnButton 0", "MouseUp 1 0"}));
    EXPECT_EQ(look(), 0);
}

TEST_F(InputTest, DoubleClickPressesAgainWithoutASecondClick)
{
    // A left press and release click once, then the double click is logged as DoubleClick 1 and a
    // fresh MouseDown.
    send(button, QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton, Qt::LeftButton);
    send(button, QEvent::MouseButtonRelease, {20, 10}, Qt::LeftButton, Qt::NoButton);
    send(button, QEvent::MouseButtonDblClick, {20, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(button->StateBits() & buttonDown);
    EXPECT_TRUE(button->Held());
    // Right after the double click the last button reads -1 while buttonDown and Held are set.
    EXPECT_EQ(button->LastButton(), -1);
    // The release that ends the double click raises MouseUp only; a second Click is not expected.
    send(button, QEvent::MouseButtonRelease, {20, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(log->take(), list({"MouseDown 1 0", "MouseUp 1 0", "Click", "DoubleClick 1",
                                 "MouseDown 1 0", "MouseUp 1 0"}));

    // After a right click the double click only reports the press.
    send(button, QEvent::MouseButtonPress, {20, 10}, Qt::RightButton, Qt::RightButton);
    send(button, QEvent::MouseButtonRelease, {20, 10}, Qt::RightButton, Qt::NoButton);
    // For the right button the expected lines are DoubleClick 2 followed by a MouseDown line with
    // 1, and buttonDown stays clear.
    send(button, QEvent::MouseButtonDblClick, {20, 10}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(log->take(),
              list({"MouseDown 2 0", "MouseUp 2 0", "DoubleClick 2", "MouseDown 1 0"}));
    EXPECT_EQ(button->StateBits() & buttonDown, 0);
}

// Space clicks in every mode, but a command button raises Click before KeyUp while check and
// option buttons raise it after.
TEST_F(InputTest, SpaceClicksCommandButtonsBeforeKeyUpAndOthersAfter)
{
    struct Case
    {
        std::int32_t mode;
        QStringList events;
    } const cases[] = {
        {CommandMode, list({"KeyDown 32", "KeyPress 32", "Click", "KeyUp 32"})},
        {CheckMode, list({"KeyDown 32", "KeyPress 32", "KeyUp 32", "Click"})},
        {OptionMode, list({"KeyDown 32", "KeyPress 32", "KeyUp 32", "Click"})},
    };
    // The pressed look: down with the pointer over it (the focus as it is).
    const std::uint8_t before = button->StateBits();
    // Builds the reference pressed image by setting buttonDown and pointerOver on top of the
    // current bits, then puts the bits back as they were.
    button->SetInteractionState(before | buttonDown | pointerOver, false, true);
    const QImage pressed = button->BackBufferImage();
    button->SetInteractionState(before, false, false);
    for (const Case &c : cases) {
        // Going through CommandMode resets Value to false, so each case starts unchecked whatever
        // the previous case left.
        button->SetMode(CommandMode); // Value False
        button->SetMode(c.mode);
        log->take();
        QTest::keyPress(button, Qt::Key_Space);
        // Space sets buttonDown alone, since the pointer stays away from the button.
        EXPECT_EQ(look(), buttonDown); // the pointer is not over it
        EXPECT_TRUE(button->Held());
        // The image is compared only for a command button, whose space press must look exactly
        // like a mouse press with the pointer over it.
        if (c.mode == CommandMode) {
            EXPECT_EQ(button->BackBufferImage(), pressed);
        }
        QTest::keyRelease(button, Qt::Key_Space);
        EXPECT_EQ(log->take(), c.events) << c.mode;
        EXPECT_EQ(look(), 0);
        // One space press leaves check and option buttons set and a command button unset.
        EXPECT_EQ(button->Value(), c.mode != CommandMode);
    }
}

TEST_F(InputTest, HeldSpaceRepeatsKeyDownButClicksOnceOnTheLastRelease)
{
    // One real press, then two auto-repeat pairs: the last argument marks each release and press
    // as repeated.
    QTest::keyPress(button, Qt::Key_Space);
    for (int i = 0; i < 2; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                          true);
        QApplication::sendEvent(button, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(button, &press);
    }
    // Repeats must not lift the press, so buttonDown is still set before the real release.
    EXPECT_TRUE(button->StateBits() & buttonDown);
    QTest::keyRelease(button, Qt::Key_Space);
    // Across all repeats and the final release exactly one Click appears.
    EXPECT_EQ(log->take().filter(QStringLiteral("Click")).size(), 1);
}

TEST_F(InputTest, ShiftReleaseIsSwallowedOtherKeysPassThrough)
{
    // The Shift press raises KeyDown 16 but its release raises no KeyUp; the next key's events
    // follow straight after.
    QTest::keyPress(button, Qt::Key_Shift);
    QTest::keyRelease(button, Qt::Key_Shift);
    QTest::keyClick(button, Qt::Key_A);
    // A raises KeyDown and KeyUp with 65 around KeyPress 97, the lower-case character it types.
    EXPECT_EQ(log->take(), list({"KeyDown 16", "KeyDown 65", "KeyPress 97", "KeyUp 65"}));
}

// Every key with a code raises KeyDown and KeyUp around the character it
// types; keypad keys report the keypad's codes, and a key Qt names by a
// character no US key types is named by where it lies.
TEST_F(InputTest, EveryKeyRaisesKeyDownAndKeyUpWithItsVirtualKeyCode)
{
    // With this scan code é is named by the key at that place and reports 50; with scan code 0
    // only its KeyPress 233 is raised.
    constexpr quint32 kX11Key2 = 3 + 8; // the kernel's KEY_2, as X11 numbers it
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        quint32 scanCode;
        QStringList events;
    } const cases[] = {
        {Qt::Key_Comma, {}, ",", 0, list({"KeyDown 188", "KeyPress 44", "KeyUp 188"})},
        {Qt::Key_Minus, {}, "-", 0, list({"KeyDown 189", "KeyPress 45", "KeyUp 189"})},
        {Qt::Key_Less, Qt::ShiftModifier, "<", 0,
         list({"KeyDown 188", "KeyPress 60", "KeyUp 188"})},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", 0,
         list({"KeyDown 222", "KeyPress 34", "KeyUp 222"})},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", 0,
         list({"KeyDown 49", "KeyPress 33", "KeyUp 49"})},
        {Qt::Key_1, Qt::KeypadModifier, "1", 0, list({"KeyDown 97", "KeyPress 49", "KeyUp 97"})},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", 0,
         list({"KeyDown 109", "KeyPress 45", "KeyUp 109"})},
        {Qt::Key_Period, Qt::KeypadModifier, ".", 0,
         list({"KeyDown 110", "KeyPress 46", "KeyUp 110"})},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 0,
         list({"KeyDown 13", "KeyPress 13", "KeyUp 13"})},
        {Qt::Key_End, Qt::KeypadModifier, "", 0, list({"KeyDown 35", "KeyUp 35"})}, // NumLock off
        {Qt::Key_F5, {}, "", 0, list({"KeyDown 116", "KeyUp 116"})},
        {Qt::Key_Menu, {}, "", 0, list({"KeyDown 93", "KeyUp 93"})},
        {Qt::Key_Eacute,
         {},
         "\xc3\xa9",
         kX11Key2,
         list({"KeyDown 50", "KeyPress 233", "KeyUp 50"})},
        {Qt::Key_Eacute, {}, "\xc3\xa9", 0, list({"KeyPress 233"})}, // nothing names it
    };
    // Each key is sent straight to the button as a press then a release, with the text decoded
    // from UTF-8 so é is the single character 233.
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The scan code goes in the native scan code argument; the native virtual key and
        // modifiers are left at 0.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0, text);
        QApplication::sendEvent(button, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, c.scanCode, 0, 0, text);
        QApplication::sendEvent(button, &release);
        EXPECT_EQ(log->take(), c.events) << c.text << " " << c.key;
    }
}

TEST_F(InputTest, ArrowsGoToTheContainerWhichMovesTheFocusAndSelectAnOptionButton)
{
    // With a selection in the group, the focus alone selects nothing.
    button->SetMode(OptionMode);
    // With the first button selected, focus moving to the second does not select it.
    button->SetValue(true);
    XPButton *second = secondButton(OptionMode);
    EventLog secondLog(second);
    // Records key presses the container receives, so the forwarded arrow can be checked with its
    // key and scan code.
    KeyRecorder recorder(container.get());
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    // Lets the focus change settle before the log is emptied, so later takes hold only key
    // results.
    QCoreApplication::processEvents();
    log->take();

    QTest::keyPress(button, Qt::Key_Right);
    // The arrow press reaches the container posted, so this processing is needed before the focus
    // can have moved.
    QCoreApplication::processEvents();     // the key is posted to the container
    EXPECT_EQ(log->take(), QStringList()); // no KeyDown for an arrow
    ASSERT_EQ(recorder.keys.size(), 1);
    // The arrow arrives at the container as Key_Right with scan code 0x4D.
    EXPECT_EQ(recorder.keys[0], (std::pair<int, quint32>{Qt::Key_Right, 0x4D}));
    EXPECT_TRUE(second->hasFocus());
    // The focus moves to the second button but its value is still false until the arrow is
    // released.
    EXPECT_FALSE(second->Value());

    QTest::keyRelease(second, Qt::Key_Right);
    // The release on the newly focused button selects it and clears the first, raising a single
    // Click for it.
    EXPECT_TRUE(second->Value());
    EXPECT_FALSE(button->Value());
    EXPECT_EQ(secondLog.take(), list({"Click"}));

    QTest::keyPress(second, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_TRUE(button->hasFocus());
    // The release reaching an already selected button changes nothing and raises no event.
    QTest::keyRelease(second, Qt::Key_Up); // on a selected button: nothing
    EXPECT_EQ(secondLog.take(), QStringList());
    // The release on the button that now holds the focus selects it and clears the second.
    QTest::keyRelease(button, Qt::Key_Up);
    EXPECT_TRUE(button->Value());
    EXPECT_FALSE(second->Value());
}

// Focus gives the defaultLook bit and losing it takes the bit away; with ShowFocusRect off the bit
// is not set at all.
TEST_F(InputTest, FocusShowsTheDefaultLookOnlyWithShowFocusRect)
{
    XPButton *other = secondButton();
    button->setFocus();
    EXPECT_EQ(button->StateBits() & defaultLook, defaultLook);
    other->setFocus();
    EXPECT_EQ(button->StateBits() & defaultLook, 0);
    button->SetShowFocusRect(false);
    button->setFocus();
    EXPECT_EQ(button->StateBits() & defaultLook, 0);
}

// Tabbing into the group with no button selected selects the first one and raises its Click;
// tabbing to the second then leaves both values as they are.
TEST_F(InputTest, TabbingIntoAnOptionGroupSelectsOnlyWhenNoneIsSelected)
{
    auto *first = new XPButton(container.get());
    auto *second = new XPButton(container.get());
    for (XPButton *b : {first, second}) {
        b->SetMode(OptionMode);
        b->show();
    }
    EventLog firstLog(first);
    first->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(first->Value());
    EXPECT_EQ(firstLog.take(), list({"Click"}));

    second->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(second->Value());
    EXPECT_TRUE(first->Value());
}

// Losing the focus with space down clears buttonDown and Held, and the release landing on the
// other button cannot click the first.
TEST_F(InputTest, FocusLostWithSpaceDownReleasesThePress)
{
    XPButton *other = secondButton();
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Space);
    other->setFocus();
    EXPECT_EQ(button->StateBits() & buttonDown, 0);
    EXPECT_FALSE(button->Held());
    QTest::keyRelease(other, Qt::Key_Space); // the release reaches the other button
    EXPECT_FALSE(log->take().contains(QStringLiteral("Click")));
}

// Alt+G, from the caption &Go, clicks command and check buttons; Return clicks only a default
// command button and Escape only a cancel command button.
TEST_F(InputTest, AccessKeyEnterAndEscape)
{
    struct Case
    {
        std::int32_t mode;
        bool isDefault;
        bool isCancel;
        QKeyCombination key;
        bool clicks;
    } const cases[] = {
        {CommandMode, false, false, Qt::AltModifier | Qt::Key_G, true},
        {CheckMode, false, false, Qt::AltModifier | Qt::Key_G, true},
        {CommandMode, true, false, QKeyCombination(Qt::Key_Return), true},
        {CommandMode, false, true, QKeyCombination(Qt::Key_Escape), true},
        {CheckMode, true, false, QKeyCombination(Qt::Key_Return), false},
        {OptionMode, false, true, QKeyCombination(Qt::Key_Escape), false},
        {CommandMode, false, false, QKeyCombination(Qt::Key_Return), false},
    };
    // A separate window where another widget keeps the focus, so each key is handled away from the
    // button it should reach.
    QWidget window;
    auto *focus = new QWidget(&window); // the focus is elsewhere in the window
    focus->setFocusPolicy(Qt::StrongFocus);
    window.show();
    QApplication::setActiveWindow(&window);
    // The keys are sent only once the window is active, so they are handled as in real use.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    focus->setFocus();
    for (const Case &c : cases) {
        // A fresh button per case, deleted after it, so only one access key, default or cancel
        // button is present at a time.
        auto *b = new XPButton(&window);
        b->SetCaption(QStringLiteral("&Go"));
        b->SetMode(c.mode);
        b->SetDefaultButton(c.isDefault);
        b->SetCancelButton(c.isCancel);
        b->show();
        EventLog events(b);
        // The key goes to the focused widget, never to the button, and only whether a Click
        // appeared is checked.
        QTest::keyClick(focus, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(events.take().contains(QStringLiteral("Click")), c.clicks)
            << c.mode << " " << c.key.key();
        delete b;
    }
}
