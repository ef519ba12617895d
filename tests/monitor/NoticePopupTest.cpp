// The notice popup on a fake screen of 1024 x 768 pixels (15360 x 11520
// twips): placement through whole slides, the countdown, and the ways notices,
// "关闭" and the countdown meet. Timer ticks are driven directly, and the
// slides' clock stands still unless a test moves it.
#include "monitor/NoticePopup.h"

#include "host/gdi/SystemColors.h"
#include "xpcontrols/XPButton/XPButton.h"
#include "xpcontrols/XPContainer/XPContainer.h"

#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

#include <vector>

namespace monitor {
namespace {

constexpr std::int32_t ButtonFace = static_cast<std::int32_t>(0x8000000Fu);

constexpr int ScreenWidth = 15360;
constexpr int ScreenHeight = 11520;
// The popup's stored size: 4215 x 3990 twips.
constexpr int PopupWidth = 4215;
constexpr int PopupHeight = 3990;
constexpr int ShownTop = ScreenHeight - PopupHeight; // 7530
constexpr int ShownLeft = ScreenWidth - PopupWidth;  // 11145

class NoticePopupTest : public ::testing::Test
{
protected:
    NoticePopupTest()
        : popup(
              timer4,
              [] {
                  return ScreenTwips{ScreenWidth, ScreenHeight, {}};
              },
              [this] { return now; })
    {
        timer4.setInterval(1000);
    }

    Form2 &form() { return popup.Popup(); }

    // Ticks one slide timer until it stops; returns the tops it passed through.
    std::vector<int> slide(const SlideTimer &timer, void (Form2::*tick)())
    {
        std::vector<int> tops;
        while (timer.isActive() && tops.size() < 1000) {
            (form().*tick)();
            tops.push_back(form().Top());
        }
        return tops;
    }
    std::vector<int> slideIn() { return slide(form().Timer1(), &Form2::Timer1Tick); }
    // Until the popup is parked again.
    std::vector<int> slideOut() { return slide(form().Timer2(), &Form2::Timer2Tick); }
    void countdownTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            popup.Timer4Tick();
    }
    void expectParked()
    {
        EXPECT_EQ(form().Top(), ScreenHeight);
        EXPECT_EQ(form().Left(), ShownLeft);
        EXPECT_FALSE(form().Timer2().isActive());
    }

    qint64 now = 0;
    QTimer timer4;
    NoticePopup popup;
};

TEST_F(NoticePopupTest, CreatedOnFirstUseParkedBelowTheCornerWithTheSlideInOn)
{
    EXPECT_FALSE(popup.PopupCreated());
    popup.SetNoticeText(QStringLiteral("监控已开启"));
    ASSERT_TRUE(popup.PopupCreated());
    expectParked();
    EXPECT_TRUE(form().Timer1().isActive());
    EXPECT_EQ(form().Timer1().interval(), 1);
    EXPECT_EQ(form().Timer2().interval(), 1);
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(form().Width(), PopupWidth);
    EXPECT_EQ(form().Height(), PopupHeight);
    EXPECT_EQ(form().size(), QSize(281, 266));
    EXPECT_EQ(form().pos(), QPoint(743, 768));
    EXPECT_EQ(form().Label3->text(), QStringLiteral("监控已开启"));
    EXPECT_EQ(form().Label4->text(), QStringLiteral("Label4"));
    EXPECT_TRUE(form().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form().windowFlags().testFlag(Qt::Tool));
}

TEST_F(NoticePopupTest, WholeSlideInAndSlideOutInFiftyTwipSteps)
{
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().Label3->text(), QStringLiteral("存在移动设备,监控已开启"));

    // Up from 11520 in steps of 50 until the top is at or above 7530: the
    // last step overshoots to 7520, and one more tick stops the slide.
    std::vector<int> expectedIn;
    for (int top = ScreenHeight - 50; top >= ShownTop - 49; top -= 50)
        expectedIn.push_back(top);
    expectedIn.push_back(expectedIn.back());
    EXPECT_EQ(slideIn(), expectedIn);
    EXPECT_EQ(form().Top(), 7520);
    EXPECT_EQ(form().pos(), QPoint(743, 501));

    popup.HideNotice();
    EXPECT_EQ(form().Top(), ShownTop);
    EXPECT_EQ(form().Left(), ShownLeft);
    EXPECT_EQ(form().pos(), QPoint(743, 502));
    // Down from 7530 until the top reaches the screen height; the tick after
    // that parks it.
    std::vector<int> expectedOut;
    for (int top = ShownTop + 50; top < ScreenHeight + 50; top += 50)
        expectedOut.push_back(top);
    expectedOut.push_back(ScreenHeight);
    EXPECT_EQ(slideOut(), expectedOut);
    expectParked();
    EXPECT_TRUE(form().isVisible()); // never hidden once shown
}

TEST_F(NoticePopupTest, CountdownReadsFourToZeroThenSlidesOutAndStops)
{
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    popup.StartCountdown();
    EXPECT_TRUE(timer4.isActive());
    slideIn();
    const QStringList expected = {
        QStringLiteral("此窗口会在4秒后自动关闭……"), QStringLiteral("此窗口会在3秒后自动关闭……"),
        QStringLiteral("此窗口会在2秒后自动关闭……"), QStringLiteral("此窗口会在1秒后自动关闭……"),
        QStringLiteral("此窗口会在0秒后自动关闭……")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(form().Timer2().isActive()) << i;
        popup.Timer4Tick();
        EXPECT_EQ(form().Label4->text(), expected[i]);
    }
    EXPECT_FALSE(timer4.isActive());
    EXPECT_EQ(popup.CountdownTicks(), 0);
    EXPECT_TRUE(form().Timer2().isActive());
    EXPECT_EQ(form().Top(), ShownTop);
    slideOut();
    expectParked();
}

TEST_F(NoticePopupTest, CountdownTickCreatesAnUnseenPopup)
{
    popup.StartCountdown();
    popup.Timer4Tick();
    ASSERT_TRUE(popup.PopupCreated());
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(form().Label4->text(), QStringLiteral("此窗口会在4秒后自动关闭……"));
}

TEST_F(NoticePopupTest, SecondNoticeDuringCountdownKeepsTheCount)
{
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    popup.StartCountdown();
    slideIn();
    countdownTicks(3);
    popup.ShowNotice(QStringLiteral("移动设备被拔出,监控已关闭"));
    popup.StartCountdown();
    EXPECT_EQ(form().Label3->text(), QStringLiteral("移动设备被拔出,监控已关闭"));
    EXPECT_EQ(popup.CountdownTicks(), 3);
    countdownTicks(1);
    EXPECT_FALSE(form().Timer2().isActive());
    countdownTicks(1);
    EXPECT_TRUE(form().Timer2().isActive());
    EXPECT_FALSE(timer4.isActive());
}

TEST_F(NoticePopupTest, CloseDuringCountdownSlidesOutNowAndAgainAtTheEnd)
{
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    popup.StartCountdown();
    slideIn();
    countdownTicks(1);
    Q_EMIT form().XPButton2->Click();
    EXPECT_EQ(form().Top(), ShownTop);
    EXPECT_TRUE(form().Timer2().isActive());
    slideOut();
    expectParked();
    EXPECT_TRUE(timer4.isActive());

    countdownTicks(4);
    EXPECT_EQ(form().Top(), ShownTop);
    EXPECT_TRUE(form().Timer2().isActive());
    slideOut();
    expectParked();
}

TEST_F(NoticePopupTest, StartMonitoringWhileParkedMovesNothingUntilTheCountdownEnds)
{
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    popup.StartCountdown();
    slideIn();
    countdownTicks(5);
    slideOut();
    expectParked();

    popup.StartCountdown();
    popup.SetNoticeText(QStringLiteral("监控已开启"));
    for (int i = 0; i < 4; ++i) {
        popup.Timer4Tick();
        EXPECT_FALSE(form().Timer1().isActive());
        EXPECT_FALSE(form().Timer2().isActive());
        EXPECT_EQ(form().Top(), ScreenHeight);
    }
    popup.Timer4Tick();
    EXPECT_EQ(form().Top(), ShownTop);
    EXPECT_EQ(form().Label3->text(), QStringLiteral("监控已开启"));
    EXPECT_TRUE(form().Timer2().isActive());
}

TEST_F(NoticePopupTest, SlideInAgainstSlideOutHoversUntilTheCountdownSendsItAway)
{
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    popup.StartCountdown();
    slideIn();
    countdownTicks(5);
    for (int i = 0; i < 10; ++i)
        form().Timer2Tick();
    const int top = form().Top();
    EXPECT_EQ(top, ShownTop + 500);

    popup.ShowNotice(QStringLiteral("移动设备被拔出,监控已关闭"));
    popup.StartCountdown();
    for (int i = 0; i < 20; ++i) {
        form().Timer1Tick();
        form().Timer2Tick();
        EXPECT_EQ(form().Top(), top);
    }
    countdownTicks(5);
    EXPECT_EQ(form().Top(), ShownTop);
    form().Timer1Tick();
    EXPECT_FALSE(form().Timer1().isActive());
    slideOut();
    expectParked();
}

// Paced by the display: whatever the rhythm of the frames, each frame puts the
// popup where the 1 ms ticks would have put it by then, and each slide ends
// at the same millisecond (81 ticks: 80 moves and the tick that stops it).
TEST(NoticePopupFramesTest, EachFramePutsThePopupWhereTheMillisecondTicksWould)
{
    const auto expectedIn = [](qint64 ms) {
        return std::max<qint64>(ScreenHeight - 50 * ms, 7520);
    };
    const auto expectedOut = [](qint64 ms) {
        return ms > 80 ? qint64(ScreenHeight) : ShownTop + 50 * ms;
    };
    const struct
    {
        const char *name;
        std::vector<int> frames; // intervals, repeated
    } rhythms[] = {{"60 Hz", {16}},
                   {"144 Hz", {7}},
                   {"30 Hz", {33}},
                   {"every millisecond", {1}},
                   {"uneven, with a late frame", {5, 40, 3, 90, 16}}};
    for (const auto &rhythm : rhythms) {
        SCOPED_TRACE(rhythm.name);
        qint64 now = 1000;
        QTimer timer4;
        NoticePopup popup(
            timer4,
            [] {
                return ScreenTwips{ScreenWidth, ScreenHeight, {}};
            },
            [&now] { return now; });
        popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
        Form2 &form = popup.Popup();
        ASSERT_TRUE(form.FrameTimer().isActive());

        const auto frames = [&](qint64 start, const auto &expected, const SlideTimer &timer) {
            for (std::size_t i = 0; timer.isActive() && now - start < 1000; ++i) {
                now += rhythm.frames[i % rhythm.frames.size()];
                form.RunDueTicks();
                const qint64 ms = now - start;
                ASSERT_EQ(form.Top(), expected(ms)) << ms;
                ASSERT_EQ(form.pos().y(), xpcontrols::TwipsToPixels(static_cast<int>(form.Top())))
                    << ms;
                ASSERT_EQ(timer.isActive(), ms < 81) << ms;
            }
        };
        frames(now, expectedIn, form.Timer1());
        EXPECT_FALSE(form.FrameTimer().isActive());

        now += 5000;
        popup.HideNotice();
        EXPECT_TRUE(form.FrameTimer().isActive());
        frames(now, expectedOut, form.Timer2());
        EXPECT_EQ(form.Left(), ShownLeft);
        EXPECT_FALSE(form.FrameTimer().isActive());
    }
}

// A popup that is not visible has no timer running. What it did before it
// was first shown is not shown: the first notice slides in from the parked
// place like every later one, timed from the show. Hidden again later, its
// slide catches up when it is shown.
TEST_F(NoticePopupTest, FirstShowSlidesInFromBelowAndLaterShowsCatchUp)
{
    popup.SetNoticeText(QStringLiteral("监控已开启"));
    EXPECT_TRUE(form().Timer1().isActive());
    EXPECT_FALSE(form().FrameTimer().isActive());

    // A second after the popup was made unseen by the start of monitoring.
    now += 1000;
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    EXPECT_EQ(form().Top(), ScreenHeight);
    EXPECT_TRUE(form().FrameTimer().isActive());
    now += 40;
    form().RunDueTicks();
    EXPECT_EQ(form().Top(), ScreenHeight - 40 * 50);

    form().hide();
    EXPECT_FALSE(form().FrameTimer().isActive());
    now += 30;
    form().show();
    EXPECT_EQ(form().Top(), ScreenHeight - 70 * 50);
    EXPECT_TRUE(form().FrameTimer().isActive());
    now += 100;
    form().RunDueTicks();
    EXPECT_EQ(form().Top(), 7520);
    EXPECT_FALSE(form().Timer1().isActive());
    EXPECT_FALSE(form().FrameTimer().isActive());
}

// An unseen countdown sent the popup out before it was ever shown: the first
// notice still slides in from below, not out from the shown place.
TEST_F(NoticePopupTest, FirstNoticeAfterAnUnseenCountdownSlidesIn)
{
    popup.StartCountdown();
    countdownTicks(5);
    EXPECT_TRUE(form().Timer2().isActive());
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    EXPECT_EQ(form().Top(), ScreenHeight);
    EXPECT_FALSE(form().Timer2().isActive());
    EXPECT_EQ(slideIn().back(), 7520);
}

// The screen's free area ends 40 pixels above its bottom (a panel): the
// popup rests above it, and the part of the window over the panel is cut
// away while it slides and while it is parked.
TEST(NoticePopupScreenTest, KeepsToTheFreeAreaAbovePanel)
{
    constexpr int FreeHeight = 728 * TwipsPerPixel;
    qint64 now = 0;
    QTimer timer4;
    NoticePopup popup(
        timer4,
        [] {
            return ScreenTwips{ScreenWidth, FreeHeight, {}};
        },
        [&now] { return now; });
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    Form2 &form = popup.Popup();
    const struct
    {
        qint64 ms;
        int top;       // pixels
        QRegion shape; // what is left of the window
    } steps[] = {
        {0, 728, QRegion(-1, -1, 1, 1)},    // parked: nothing
        {30, 628, QRegion(0, 0, 281, 100)}, // 1500 twips up: 100 pixels show
        {200, 461, QRegion()},              // at rest: all of it, no mask
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.ms);
        now = step.ms;
        form.RunDueTicks();
        EXPECT_EQ(form.pos(), QPoint(743, step.top));
        EXPECT_EQ(form.mask(), step.shape);
    }
    EXPECT_EQ(form.geometry().bottom(), 726);
}

TEST(NoticePopupScreenTest, PlacedOnAScreenThatDoesNotStartAtTheOrigin)
{
    QTimer timer4;
    NoticePopup popup(timer4, [] { return ScreenTwips{ScreenWidth, ScreenHeight, {1280, 0}}; });
    popup.Popup().HideNotice();
    EXPECT_EQ(popup.Popup().Top(), ShownTop);
    EXPECT_EQ(popup.Popup().pos(), QPoint(1280 + 743, 502));
}

TEST_F(NoticePopupTest, DoNotRemindAgainEndsTheProgram)
{
    int ends = 0;
    popup.onEndProgram = [&] { ++ends; };
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    Q_EMIT form().XPButton1->Click();
    EXPECT_EQ(ends, 1);
}

TEST_F(NoticePopupTest, ControlsAtTheirStoredPlacesWithTheirStoredSettings)
{
    const Form2 &f = form();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("提示窗口"));
    const xpcontrols::XPContainer &panel = *f.XPContainer1;
    EXPECT_EQ(panel.geometry(), QRect(0, 0, 281, 266));
    EXPECT_EQ(panel.Caption(), QStringLiteral("提示窗口"));
    EXPECT_EQ(panel.HeaderLightColor(), host::gdi::RGB(255, 192, 192));
    EXPECT_EQ(panel.HeaderDarkColor(), host::gdi::RGB(255, 0, 0));
    EXPECT_EQ(panel.BackLightColor(), host::gdi::RGB(255, 255, 255));
    EXPECT_EQ(panel.BackDarkColor(), host::gdi::RGB(255, 255, 255));
    EXPECT_EQ(panel.BorderColor(), host::gdi::RGB(255, 0, 0));
    EXPECT_EQ(panel.TextColor(), host::gdi::RGB(255, 255, 255));

    // Twips from the layout, 15 to the pixel, on the panel.
    struct Label
    {
        const QLabel *label;
        QRect place;
        const char *text;
        int pointSize;
        bool bold;
    };
    const QString yaHei = QStringLiteral("微软雅黑");
    for (const Label &l :
         {Label{f.Label1, {12, 36, 257, 28}, "监控程序已启动 正在监控你的U盘", 12, true},
          Label{f.Label2, {12, 76, 257, 20}, "已检测到：", 9, true},
          Label{f.Label3, {12, 100, 257, 64}, "Label3", 9, true}}) {
        EXPECT_EQ(l.label->parentWidget(), f.XPContainer1) << l.text;
        EXPECT_EQ(l.label->geometry(), l.place) << l.text;
        EXPECT_EQ(l.label->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(l.label->font().family(), yaHei) << l.text;
        EXPECT_EQ(l.label->font().pointSize(), l.pointSize) << l.text;
        EXPECT_EQ(l.label->font().bold(), l.bold) << l.text;
    }
    EXPECT_EQ(f.Label1->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(f.Label3->wordWrap());
    EXPECT_EQ(f.Label4->geometry(), QRect(12, 174, 257, 20));
    // The window's font, not the panel's.
    EXPECT_EQ(f.Label4->font().family(), f.font().family());
    EXPECT_EQ(f.Label4->font().pointSizeF(), f.font().pointSizeF());

    // "关闭" on the left, "不再提示" on the right.
    EXPECT_EQ(f.XPButton2->geometry(), QRect(24, 218, 96, 30));
    EXPECT_EQ(f.XPButton1->geometry(), QRect(161, 218, 96, 30));
    for (const auto &[button, caption] :
         {std::pair{f.XPButton2, "关闭"}, std::pair{f.XPButton1, "不再提示"}}) {
        EXPECT_EQ(button->Caption(), QString::fromUtf8(caption));
        EXPECT_EQ(button->CaptionAlign(), xpcontrols::AlignCenter);
        EXPECT_EQ(button->ButtonStyle(), xpcontrols::BlueFrame);
        EXPECT_EQ(button->Mode(), xpcontrols::CommandMode);
        EXPECT_FALSE(button->Value());
        // The button face, kept as the system colour.
        EXPECT_EQ(button->BackColor(), ButtonFace);
        EXPECT_EQ(button->GradientColor(), ButtonFace); // not stored: the default
        EXPECT_EQ(button->Font().name, QStringLiteral("宋体"));
        EXPECT_EQ(button->Font().size, 9);
        EXPECT_EQ(button->Font().charset, 134);
        EXPECT_TRUE(button->isEnabled());
    }
}

TEST_F(NoticePopupTest, PanelDrawsRedHeaderWhiteBodyAndRedFrame)
{
    popup.SetNoticeText(QStringLiteral("x"));
    const QImage image = form().grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 100), QColor(255, 0, 0));                 // frame
    EXPECT_EQ(image.pixelColor(image.width() - 1, 100), QColor(255, 0, 0)); // frame
    EXPECT_EQ(image.pixelColor(5, 200), QColor(Qt::white));                 // body
    const QColor header = image.pixelColor(2, 22);
    EXPECT_EQ(header.red(), 255);
    EXPECT_LT(header.green(), 40);
}

} // namespace
} // namespace monitor
