// On a real X display (started by TrayIconXvfbTest.sh), with the pointer and
// the keys of xdotool: the cleaner's start button lights up under the pointer
// and goes back as soon as the pointer leaves, looks pressed while the mouse
// button is down and sweeps on the release; Tab and Space reach the buttons
// of both programs' windows.
#include "cleaner/Form1.h"
#include "host/Fonts.h"
#include "monitor/Form1.h"
#include "monitor/MonitorController.h"
#include "tests/cleaner/SweepTestHost.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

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
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    return InsideRegion(QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), button->width(), button->height())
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
    xpcontrols::XPButton *start = form.XPButton1;
    ASSERT_TRUE(WaitFor([&] { return ShowsItsFace(start); }));
    const QImage idle = OnScreen(start);
    const QPoint centre = start->mapToGlobal(start->rect().center());

    PointerTo(centre);
    ASSERT_TRUE(WaitFor([&] { return start->Hovering(); }));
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

    PointerTo(centre); // back to the same place: the window sees it enter, not move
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
    EXPECT_TRUE(WaitFor([&] { return form.List1->count() == 1; }));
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
    EXPECT_TRUE(WaitFor([&] { return form.List1->count() == 1; }));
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

} // namespace
