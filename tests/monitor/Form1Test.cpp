// The main window as the user sees it, rendered offscreen, and its buttons
// wired to the monitor.
#include "monitor/Form1.h"
#include "host/Fonts.h"
#include "tests/support/FakeHost.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using monitor::Form1;
using monitor::MonitorState;

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Pixels of the widget's rendering that are plainly of the colour's kind:
// antialiased text mixes its colour with the background, so the test asks for
// the hue rather than the exact value.
int CountPixels(QWidget *widget, const std::function<bool(int r, int g, int b)> &kind)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += kind(c.red(), c.green(), c.blue());
        }
    }
    return count;
}

bool Red(int r, int g, int b)
{
    return r > g + 80 && r > b + 80;
}

bool Blue(int r, int g, int b)
{
    return b > r + 80 && b > g + 80;
}

class Form1Test : public ::testing::Test
{
protected:
    Form1Test() : form((host::InstallFontSubstitutions(), host))
    {
        form.Controller().hooks.quit = [this] { ++quits; };
    }

    testing_support::FakeHost host;
    Form1 form;
    int quits = 0;
};

TEST_F(Form1Test, ControlsAtStart)
{
    EXPECT_EQ(form.windowTitle(), S("Stickguard后台监控主程序"));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool); // no taskbar entry

    const std::vector<std::pair<QString, QString>> texts = {
        {form.Label1->text(), S("监控日志:")},
        {form.Label3->text(), S("目前状态监控没有开启……")},
        {form.Label5->text(), S("选项设置：")},
        {form.Label4->text(), QString()},
        {form.Label2->text(), S("PlugwatchV2.0")},
        {form.Check1->text(), S("设置开机自启动,并转入后台")},
        {form.Check2->text(), S("防止系统时间被病毒修改,请勾选")},
        {form.mnuFile->title(), S("文件(&F)")},
        {form.mnuExit->text(), S("退出(&E)")},
        {form.about->text(), S("关于(&A)")},
    };
    for (const auto &[actual, expected] : texts)
        EXPECT_EQ(actual, expected);
    EXPECT_EQ(form.List1->count(), 0);
    EXPECT_FALSE(form.Check1->isChecked());
    EXPECT_TRUE(form.Check2->isChecked());
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(198, 86));

    struct Button
    {
        QPushButton *button;
        const char *caption;
        bool enabled;
        const char *toolTip;
    };
    // Top to bottom in the middle column.
    const std::vector<Button> buttons = {
        {form.XPButton1, "开启监控", true, ""},
        {form.XPButton2, "停止监控", false, ""},
        {form.XPButton5, "转入后台", false, "转入后台进行监控"},
        {form.XPButton4, "退出程序", true, ""},
        {form.XPButton3, "调用查杀", true, "调用Stickguard进行查杀"},
    };
    int lastTop = -1;
    for (const Button &b : buttons) {
        EXPECT_EQ(b.button->text(), S(b.caption));
        EXPECT_EQ(b.button->isEnabled(), b.enabled) << b.caption;
        EXPECT_EQ(b.button->toolTip(), S(b.toolTip));
        EXPECT_GT(b.button->y(), lastTop) << b.caption;
        EXPECT_GT(b.button->x(), form.List1->geometry().right());
        EXPECT_LT(b.button->geometry().right(), form.Check1->x());
        lastTop = b.button->y();
    }
    // The options column, top to bottom, with the version at the bottom right.
    const QWidget *options[] = {form.Label5, form.Check1, form.Label4,
                                form.Check2, form.Image1, form.Label2};
    for (std::size_t i = 1; i < std::size(options); ++i)
        EXPECT_GT(options[i]->y(), options[i - 1]->y());
}

TEST_F(Form1Test, TextColours)
{
    form.Label4->setText(S("当前时间： 2024-3-7 9:5:0"));
    EXPECT_GT(CountPixels(form.Label3, Red), 10);
    EXPECT_GT(CountPixels(form.Check2, Red), 10);
    EXPECT_GT(CountPixels(form.Label4, Blue), 10);
    EXPECT_EQ(CountPixels(form.Label1, Red), 0);
    EXPECT_EQ(CountPixels(form.Check1, Red), 0);
}

TEST_F(Form1Test, StartAndStopButtons)
{
    form.XPButton1->click();
    EXPECT_EQ(form.Controller().State(), MonitorState::Armed);
    EXPECT_FALSE(form.XPButton1->isEnabled());
    EXPECT_TRUE(form.XPButton2->isEnabled());
    EXPECT_TRUE(form.XPButton5->isEnabled());
    EXPECT_EQ(form.Label3->text(), S("目前监控已开启,正在监控中……"));

    form.XPButton2->click();
    EXPECT_TRUE(form.XPButton1->isEnabled());
    EXPECT_FALSE(form.XPButton2->isEnabled());
    EXPECT_FALSE(form.XPButton5->isEnabled());
    EXPECT_EQ(form.Label3->text(), S("目前监控已停止……"));
}

TEST_F(Form1Test, SweepWritesTheLogList)
{
    host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_REMOVABLE);
    host.WriteFile(QStringLiteral("E:\\autorun.inf"), "[AutoRun]\r\nopen=setup.exe\r\n");
    form.List1->addItem(QStringLiteral("earlier"));

    form.Controller().SweepTick();

    ASSERT_EQ(form.List1->count(), 2);
    EXPECT_EQ(form.List1->item(0)->text(), S("E:\\setup.exe不存在"));
    EXPECT_EQ(form.List1->item(1)->text(), S("E:\\autorun.inf 删除成功"));
}

TEST(Form1EndTest, EveryWayOutEndsTheProgram)
{
    const std::vector<std::pair<const char *, std::function<void(Form1 &)>>> ways = {
        {"XPButton4", [](Form1 &form) { form.XPButton4->click(); }},
        {"mnuExit", [](Form1 &form) { form.mnuExit->trigger(); }},
        {"window closed", [](Form1 &form) { form.close(); }},
    };
    for (const auto &[name, end] : ways) {
        testing_support::FakeHost host;
        Form1 form(host);
        QStringList steps;
        form.Controller().hooks.removeTrayIcon = [&] {
            steps.append(QStringLiteral("removeIcon"));
        };
        form.Controller().hooks.quit = [&] { steps.append(QStringLiteral("quit")); };
        form.show();

        end(form);
        form.XPButton4->click(); // a second way out does nothing more

        EXPECT_EQ(steps, (QStringList{QStringLiteral("removeIcon"), QStringLiteral("quit")}))
            << name;
        EXPECT_FALSE(form.Controller().Timer2.isActive()) << name;
    }
}

} // namespace
