// On a real X display (started by TrayIconXvfbTest.sh, once bare and once
// under a window manager that frames the windows), with the pointer and
// the keys of xdotool: the cleaner's start button lights up under the pointer
// and goes back as soon as the pointer leaves, looks pressed while the mouse
// button is down and sweeps on the release; Tab and Space reach the buttons
// of both programs' windows; a bare button clicks with both mouse buttons
// used together and names every key it is given.
#include "cleaner/Form1.h"
#include "host/Fonts.h"
#include "monitor/Form1.h"
#include "monitor/MonitorController.h"
#include "tests/cleaner/SweepTestHost.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstring>

namespace {

template <typename Done> bool WaitFor(Done done, int ms = 5000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void Xdotool(const QStringList &args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0)
        << args.join(u' ').toStdString();
}

void PointerTo(QPoint global)
{
    Xdotool(
        {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Under a window manager that frames the windows, Qt can be wrong about where
// a window is on the screen: places in a window go to the X server relative
// to the window itself.
QPoint InWindow(const QWidget *widget, QPoint at)
{
    return widget->mapTo(widget->window(), at);
}

void PointerTo(const QWidget *widget, QPoint at)
{
    const QPoint in = InWindow(widget, at);
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"),
             QString::number(widget->window()->winId()), QString::number(in.x()),
             QString::number(in.y())});
}

// The frame a window manager put around a window, empty when there is none.
QString FrameOf(const QWidget &window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"),
                                                QString::number(window.winId())});
    xwininfo.waitForFinished();
    const QString tree = QString::fromLatin1(xwininfo.readAllStandardOutput());
    const auto id = [&](const QString &label) {
        const qsizetype at = tree.indexOf(label);
        return at < 0 ? QString() : tree.mid(at + label.size()).section(u' ', 0, 0);
    };
    const QString parent = id(QStringLiteral("Parent window id: "));
    return parent == id(QStringLiteral("Root window id: ")) ? QString() : parent;
}

// Tells Qt, the way a window manager does (a configure notice sent to the
// window), that the window lies `by` away from where it is. Qt then holds a
// wrong place for the window on the screen, as it does now and then under a
// manager that frames the windows (it reads the place while the frame is
// still being placed); here it happens every time. Under a manager, the
// window has its frame first.
void MisplaceInQt(QWidget &window, QPoint by)
{
    if (qEnvironmentVariableIsSet("STICKGUARD_TEST_WINDOW_MANAGER")) {
        ASSERT_TRUE(WaitFor([&] { return !FrameOf(window).isEmpty(); }))
            << "the window manager did not frame the window";
    }
    const QPoint told = window.pos() + by;
    xcb_configure_notify_event_t notice{};
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = notice.window = static_cast<xcb_window_t>(window.winId());
    notice.x = static_cast<int16_t>(told.x());
    notice.y = static_cast<int16_t>(told.y());
    notice.width = static_cast<uint16_t>(window.width());
    notice.height = static_cast<uint16_t>(window.height());
    char sent[32] = {}; // the size of every X event
    static_assert(sizeof notice <= sizeof sent);
    std::memcpy(sent, &notice, sizeof notice);
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_send_event(x11->connection(), false, notice.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, sent);
    xcb_flush(x11->connection());
    ASSERT_TRUE(WaitFor([&] { return window.pos() == told; }));
}

void Key(const char *key)
{
    Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
}

// An image of a button with what lies outside its window region blanked.
QImage InsideRegion(QImage image, const xpcontrols::XPButton *button)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRegion mask = button->mask();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!mask.isEmpty() && !mask.contains(QPoint(x, y)))
                image.setPixel(x, y, 0);
    return image;
}

// What the screen shows of a button.
QImage OnScreen(const xpcontrols::XPButton *button)
{
    const QPoint at = InWindow(button, QPoint(0, 0));
    return InsideRegion(QGuiApplication::primaryScreen()
                            ->grabWindow(button->window()->winId(), at.x(), at.y(), button->width(),
                                         button->height())
                            .toImage(),
                        button);
}

// Pixels in the orange of the hot rings.
int OrangePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(255, 178, 49);
    return count;
}

// Whether the screen shows the face the button last painted.
bool ShowsItsFace(const xpcontrols::XPButton *button)
{
    return OnScreen(button) == InsideRegion(button->BackBufferImage(), button);
}

void Activate(QWidget &window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &window; }));
}

class ButtonsXvfbTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { host::InstallFontSubstitutions(); }
    void SetUp() override
    {
        host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_REMOVABLE);
        host.AddWormPair(QStringLiteral("E:\\Photos"));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        away = screen.bottomRight() - QPoint(5, 5);
        PointerTo(away);
    }
    cleaner_tests::SweepTestHost host;
    QPoint away;
};

TEST_F(ButtonsXvfbTest, StartButtonHotPressedAndSweepOnRelease)
{
    cleaner::Form1 form(host);
    form.move(40, 40);
    Activate(form);
    MisplaceInQt(form, QPoint(0, 100));
    xpcontrols::XPButton *start = form.XPButton1;
    ASSERT_TRUE(WaitFor([&] { return ShowsItsFace(start); }));
    const QImage idle = OnScreen(start);
    const QPoint centre = start->rect().center();

    PointerTo(start, centre);
    ASSERT_TRUE(WaitFor([&] { return start->Hovering(); }));
    // It stays hot while the pointer rests there, over several hover checks.
    QTest::qWait(5 * xpcontrols::XPButton::HoverInterval);
    ASSERT_TRUE(start->Hovering());
    ASSERT_TRUE(WaitFor([&] { return ShowsItsFace(start); }));
    const QImage hot = OnScreen(start);
    EXPECT_GT(OrangePixels(hot), 10); // the hot rings
    EXPECT_EQ(OrangePixels(idle), 0);

    QElapsedTimer leaving;
    PointerTo(away);
    leaving.start();
    ASSERT_TRUE(WaitFor([&] { return !start->Hovering(); }));
    RecordProperty("hover_end_ms", static_cast<int>(leaving.elapsed()));
    EXPECT_TRUE(WaitFor([&] { return OnScreen(start) == idle; }));

    PointerTo(start, centre); // back to the same place: the window sees it enter, not move
    ASSERT_TRUE(WaitFor([&] { return start->Hovering(); }));
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    ASSERT_TRUE(WaitFor([&] {
        return (start->StateBits() & (xpcontrols::buttonDown | xpcontrols::pointerOver)) ==
               (xpcontrols::buttonDown | xpcontrols::pointerOver);
    }));
    ASSERT_TRUE(WaitFor([&] { return ShowsItsFace(start); }));
    const QImage pressed = OnScreen(start);
    EXPECT_NE(pressed, hot);
    EXPECT_NE(pressed, idle);
    EXPECT_EQ(form.List1->count(), 0); // nothing before the release

    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(WaitFor([&] { return form.List1->count() == 2; })); // the copy and the drive
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(ButtonsXvfbTest, TabAndSpaceInTheCleanersWindow)
{
    cleaner::Form1 form(host);
    Activate(form);
    form.List1->setFocus();
    Key("Tab");
    ASSERT_TRUE(WaitFor([&] { return form.XPButton1->hasFocus(); }));
    Key("Tab");
    ASSERT_TRUE(WaitFor([&] { return form.XPButton2->hasFocus(); }));
    Key("shift+Tab");
    ASSERT_TRUE(WaitFor([&] { return form.XPButton1->hasFocus(); }));
    Key("space");
    EXPECT_TRUE(WaitFor([&] { return form.List1->count() == 2; }));
}

TEST_F(ButtonsXvfbTest, TabAndSpaceInTheMonitorsWindow)
{
    monitor::Form1 form(host);
    Activate(form);
    form.XPButton1->setFocus();
    Key("Tab"); // past the two buttons disabled before monitoring
    ASSERT_TRUE(WaitFor([&] { return form.XPButton4->hasFocus(); }));
    Key("shift+Tab");
    ASSERT_TRUE(WaitFor([&] { return form.XPButton1->hasFocus(); }));
    Key("space");
    EXPECT_TRUE(WaitFor([&] { return form.Controller().State() == monitor::MonitorState::Armed; }));
}

// A button as a program built on it meets the real mouse and keyboard: a
// left press and release with the right button pressed and released between
// them is a click; punctuation and keypad keys raise KeyDown and KeyUp with
// their codes around the character they type.
TEST_F(ButtonsXvfbTest, BothMouseButtonsClickAndEveryKeyHasItsCode)
{
    QWidget window;
    window.resize(200, 80);
    auto *button = new xpcontrols::XPButton(&window);
    button->setGeometry(20, 20, 96, 30);
    button->SetCaption(QStringLiteral("Go"));
    QStringList events;
    QObject::connect(button, &xpcontrols::XPButton::MouseDown, [&](short b, short, float, float) {
        events << QStringLiteral("MouseDown %1").arg(b);
    });
    QObject::connect(button, &xpcontrols::XPButton::MouseUp, [&](short b, short, float, float) {
        events << QStringLiteral("MouseUp %1").arg(b);
    });
    QObject::connect(button, &xpcontrols::XPButton::Click,
                     [&] { events << QStringLiteral("Click"); });
    QObject::connect(button, &xpcontrols::XPButton::KeyDown,
                     [&](short k, short) { events << QStringLiteral("KeyDown %1").arg(k); });
    QObject::connect(button, &xpcontrols::XPButton::KeyPress,
                     [&](short k) { events << QStringLiteral("KeyPress %1").arg(k); });
    QObject::connect(button, &xpcontrols::XPButton::KeyUp,
                     [&](short k, short) { events << QStringLiteral("KeyUp %1").arg(k); });
    Activate(window);

    PointerTo(button, button->rect().center());
    ASSERT_TRUE(WaitFor([&] { return button->Hovering(); }));
    for (const char *step : {"mousedown 1", "mousedown 3", "mouseup 3", "mouseup 1"})
        Xdotool(QString::fromLatin1(step).split(u' '));
    EXPECT_TRUE(WaitFor([&] { return events.size() >= 5; }));
    EXPECT_EQ(events, QStringList({QStringLiteral("MouseDown 1"), QStringLiteral("MouseDown 2"),
                                   QStringLiteral("MouseUp 2"), QStringLiteral("MouseUp 1"),
                                   QStringLiteral("Click")}));

    button->setFocus();
    ASSERT_TRUE(WaitFor([&] { return button->hasFocus(); }));
    events.clear();
    // "less" is typed with Shift held, whose release the button swallows.
    for (const char *key : {"comma", "minus", "less", "KP_Subtract", "KP_Divide"})
        Key(key);
    EXPECT_TRUE(WaitFor([&] { return events.size() >= 16; }));
    const QStringList want = {
        QStringLiteral("KeyDown 188"), QStringLiteral("KeyPress 44"), QStringLiteral("KeyUp 188"),
        QStringLiteral("KeyDown 189"), QStringLiteral("KeyPress 45"), QStringLiteral("KeyUp 189"),
        QStringLiteral("KeyDown 16"),  QStringLiteral("KeyDown 188"), QStringLiteral("KeyPress 60"),
        QStringLiteral("KeyUp 188"),   QStringLiteral("KeyDown 109"), QStringLiteral("KeyPress 45"),
        QStringLiteral("KeyUp 109"),   QStringLiteral("KeyDown 111"), QStringLiteral("KeyPress 47"),
        QStringLiteral("KeyUp 111")};
    EXPECT_EQ(events, want);
}

} // namespace
