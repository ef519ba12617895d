// The cleaner window: its layout in pixels, the start button's sweep on the
// fake host, the exit button before, during and after a sweep, and what the
// rendered window shows.
#include "cleaner/Form1.h"
#include "SweepTestHost.h"
#include "host/Fonts.h"

#include "xpcontrols/XPButton/XPButton.h"
#include "xpcontrols/XPContainer/XPContainer.h"
#include "xpcontrols/Xp_ProgressBar/Xp_ProgressBar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace cleaner_tests {
namespace {

// A left click in the middle of a button, as the user makes it.
void Click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

class Form1Test : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { host::InstallFontSubstitutions(); }

    Form1Test()
    {
        host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_REMOVABLE);
        QObject::connect(&form, &cleaner::Form1::Ended, [this] { ++ended; });
    }

    SweepTestHost host;
    cleaner::Form1 form{host};
    int ended = 0;
};

// Each widget's geometry is checked directly in pixels against the fixed 345×281 window, so moving
// any control in Form1 means updating the numbers here.
TEST_F(Form1Test, LaysOutTheControlsAtTheirTwipPositions)
{
    // The window is fixed-size, frameless and a tool window, so minimum and maximum size must
    // match.
    EXPECT_EQ(form.size(), QSize(345, 281));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::Tool); // no taskbar entry
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    // CenterOnScreen is called explicitly before the check. The two-pixel allowance covers integer
    // halving of odd widths and heights. For example, the 345-pixel width puts the window's centre
    // 172 pixels from its left edge.
    form.CenterOnScreen();
    const QPoint offCentre =
        form.geometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    // The container fills the whole client area, and every other control in the loop below must be
    // its child rather than the form's.
    EXPECT_EQ(form.XPContainer1->geometry(), QRect(0, 0, 345, 281));
    EXPECT_EQ(form.XPContainer1->Style(), xpcontrols::XPContainer::BodyOnly);

    struct Expected
    {
        QWidget *widget;
        QRect geometry;
    };
    // The table lists the controls in tab order from top to bottom. The class name streamed with
    // each failure tells which control's row did not match.
    for (const Expected &e : {Expected{form.Label3, QRect(56, 8, 241, 25)},
                              Expected{form.List1, QRect(8, 32, 329, 168)},
                              Expected{form.Label2, QRect(32, 200, 305, 17)},
                              Expected{form.Xp_ProgressBar1, QRect(32, 224, 289, 17)},
                              Expected{form.XPButton1, QRect(24, 248, 113, 25)},
                              Expected{form.XPButton2, QRect(200, 248, 121, 25)}}) {
        EXPECT_EQ(e.widget->parentWidget(), form.XPContainer1)
            << e.widget->metaObject()->className();
        EXPECT_EQ(e.widget->geometry(), e.geometry) << e.widget->metaObject()->className();
    }

    EXPECT_EQ(form.Label3->text(), QStringLiteral("Worm.Folder.a全盘清除程式"));
    EXPECT_TRUE(form.Label3->font().bold());
    EXPECT_EQ(form.Label3->font().pointSize(), 12);
    EXPECT_EQ(form.Label3->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(form.Label3->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
    EXPECT_EQ(form.Label2->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
    EXPECT_EQ(form.XPButton1->Caption(), QStringLiteral("开始清除"));
    EXPECT_EQ(form.XPButton2->Caption(), QStringLiteral("退 出"));
    // Both buttons share the same style, alignment and font record. The font is checked by the
    // button's own name, size and charset fields, not by the QFont Qt resolves.
    for (const xpcontrols::XPButton *button : {form.XPButton1, form.XPButton2}) {
        EXPECT_EQ(button->ButtonStyle(), xpcontrols::BlueFrame);
        EXPECT_EQ(button->CaptionAlign(), xpcontrols::AlignCenter);
        EXPECT_EQ(button->Font().name, QStringLiteral("宋体"));
        EXPECT_EQ(button->Font().size, 9);
        EXPECT_EQ(button->Font().charset, 134);
    }
    EXPECT_EQ(form.Xp_ProgressBar1->ProgressLook(), xpcontrols::Xp_ProgressBar::LookBlue);

    // Ready: nothing has run.
    EXPECT_TRUE(form.XPButton1->isEnabled());
    // The fresh form must have an empty list, an empty status line and a progress bar at zero of
    // 100. The later tests rely on this starting point.
    EXPECT_EQ(form.List1->count(), 0);
    EXPECT_TRUE(form.Label2->text().isEmpty());
    EXPECT_EQ(form.Xp_ProgressBar1->Value(), 0);
    EXPECT_EQ(form.Xp_ProgressBar1->Max(), 100);
}

TEST_F(Form1Test, StartButtonSweepsOnceAndStaysDisabled)
{
    host.AddWormPair(QStringLiteral("E:\\Photos"));

    Click(form.XPButton1);

    EXPECT_FALSE(form.XPButton1->isEnabled());
    // The list holds two lines, the copy's removal line and the drive's line. The folder's restore
    // line is expected only on the status line.
    ASSERT_EQ(form.List1->count(), 2);
    EXPECT_EQ(form.List1->item(0)->text(),
              QStringLiteral("查找到病毒Worm.Floder.a E:\\Photos.exe已清除"));
    EXPECT_EQ(form.List1->item(1)->text(), QStringLiteral("驱动器E:\\检测完毕"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("查找到被病毒隐藏的文件夹E:\\Photos已恢复"));
    EXPECT_EQ(form.Xp_ProgressBar1->Value(), 100);
    ASSERT_EQ(host.messages.size(), 1u);

    // A second click does nothing, even with a new copy on the drive.
    host.AddWormPair(QStringLiteral("E:\\Music"));
    Click(form.XPButton1);
    form.SweepAllDrives();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(form.List1->count(), 2);
    EXPECT_TRUE(host.Exists(QStringLiteral("E:\\Music.exe")));
    EXPECT_EQ(ended, 0);
}

TEST_F(Form1Test, TabReachesTheButtonsAndSpaceStartsTheSweep)
{
    host.AddWormPair(QStringLiteral("E:\\Photos"));
    // Focus only moves between widgets of a shown, active window, so the form must be shown and
    // made active first.
    form.show();
    QApplication::setActiveWindow(&form);
    form.List1->setFocus();
    QTest::keyClick(form.List1, Qt::Key_Tab);
    EXPECT_TRUE(form.XPButton1->hasFocus());
    QTest::keyClick(form.XPButton1, Qt::Key_Tab);
    EXPECT_TRUE(form.XPButton2->hasFocus());
    QTest::keyClick(form.XPButton2, Qt::Key_Backtab);
    ASSERT_TRUE(form.XPButton1->hasFocus());

    // The sweep starts on the key release, not on the press. The two halves are sent separately so
    // the test can look at the list in between.
    QTest::keyPress(form.XPButton1, Qt::Key_Space);
    EXPECT_EQ(form.List1->count(), 0); // the press only shows the button down
    QTest::keyRelease(form.XPButton1, Qt::Key_Space);
    EXPECT_EQ(form.List1->count(), 2); // the copy's line and the drive's
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(Form1Test, ExitBeforeASweepEndsTheProgram)
{
    host.AddWormPair(QStringLiteral("E:\\Photos"));
    form.show();
    // Exit before any sweep emits Ended once and hides the window. The later SweepAllDrives call
    // must then touch nothing, so the copy is still on the drive.
    Click(form.XPButton2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form.isVisible());
    form.SweepAllDrives();
    EXPECT_TRUE(host.Exists(QStringLiteral("E:\\Photos.exe")));
}

TEST_F(Form1Test, ClosingTheWindowEndsTheProgram)
{
    form.show();
    // close() returns true, so the close is not refused, and closing emits Ended just as the exit
    // button does.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(ended, 1);
}

TEST_F(Form1Test, ExitAtAYieldEndsTheSweep)
{
    host.AddWormPair(QStringLiteral("E:\\one"));
    host.AddWormPair(QStringLiteral("E:\\two"));
    // The host calls onYield at each yield of the sweep. Clicking exit there lets the test press
    // the button in the middle of a running sweep.
    host.onYield = [this](int) { Click(form.XPButton2); };

    Click(form.XPButton1);

    // The sweep stops at its first yield. No closing message is shown, the list stays empty, and
    // exactly one of the two copies is gone, so the first yield comes after one copy has been
    // removed.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(host.yields, 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(form.List1->count(), 0);
    EXPECT_EQ(
        host.Exists(QStringLiteral("E:\\one.exe")) + host.Exists(QStringLiteral("E:\\two.exe")), 1);
}

TEST_F(Form1Test, ExitAfterASweepEndsTheProgram)
{
    Click(form.XPButton1);
    ASSERT_EQ(host.messages.size(), 1u);
    // On an empty drive the closing message reports a count of zero.
    EXPECT_EQ(host.messages[0].text, QStringLiteral("已完成检测！共清除Worm.Floder.a个数为0个"));
    Click(form.XPButton2);
    // The second click emits nothing more: Ended is counted once.
    Click(form.XPButton2);
    EXPECT_EQ(ended, 1);
}

// The light panel with its border, the title in dark red on it, the status
// line in dark red after a sweep. Saved as cleaner-window.png for a look.
TEST_F(Form1Test, RendersTitleInDarkRedOverTheLightPanel)
{
    host.AddWormPair(QStringLiteral("E:\\Photos"));
    form.show();
    // The pending show and paint events are processed before the click, so the grab below sees a
    // laid-out window.
    QCoreApplication::processEvents();
    Click(form.XPButton1);
    const QImage image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save(QStringLiteral("cleaner-window.png"));

    // Both opposite corners have the same border colour, and the pixels just inside it form a
    // gradient that is lighter at the top.
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(0xAD, 0xC1, 0xDC));
    EXPECT_EQ(QColor(image.pixel(344, 280)), QColor(0xAD, 0xC1, 0xDC));
    const QColor top(image.pixel(3, 2));
    const QColor bottom(image.pixel(3, 278));
    EXPECT_GT(top.lightness(), bottom.lightness()); // lighter at the top
    EXPECT_NEAR(top.blue(), 0xFC, 3);

    // The lambda counts pixels that are strongly red with little green and blue, the dark red used
    // for the title and status text.
    const auto darkRedIn = [&](const QRect &area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c(image.pixel(x, y));
                count += c.red() > 0x90 && c.green() < 0x50 && c.blue() < 0x50;
            }
        }
        return count;
    };
    EXPECT_GT(darkRedIn(form.Label3->geometry()), 40);
    EXPECT_GT(darkRedIn(form.Label2->geometry()), 20);
    // The strip left of the progress bar and the start button holds no dark red, so the red count
    // is not coming from a fill across the panel.
    EXPECT_EQ(darkRedIn(QRect(8, 240, 10, 30)), 0);
    // The bar is full: blue blocks from its left end to its right end.
    const QRect bar = form.Xp_ProgressBar1->geometry();
    // Three points along the bar's middle row are checked: near the left end, at the centre and
    // near the right end. Each must be clearly blue, which shows the bar was drawn full.
    for (const int x : {bar.left() + 6, bar.center().x(), bar.right() - 8}) {
        const QColor c(image.pixel(x, bar.center().y()));
        EXPECT_GT(c.blue(), c.red() + 40) << x;
    }
}

// The status line and the list have no font of their own: they take the
// window's (宋体 9, shown in the Song face), not the panel's Tahoma.
TEST_F(Form1Test, StatusLineAndListUseTheWindowsFont)
{
    // The panel's family must differ from the window's; otherwise the checks below could not tell
    // which parent the controls inherit from.
    ASSERT_NE(form.XPContainer1->font().family(), form.font().family());
    for (QWidget *control :
         {static_cast<QWidget *>(form.Label2), static_cast<QWidget *>(form.List1)}) {
        EXPECT_EQ(control->font(), form.font()) << control->metaObject()->className();
        // QFontInfo gives the face actually resolved, which comes through the substitutions
        // installed in SetUpTestSuite.
        EXPECT_EQ(QFontInfo(control->font()).family(), QStringLiteral("AR PL UMing CN"));
    }
    EXPECT_EQ(form.font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(form.font().pointSize(), 9);
}

// What the window shows at a yield (its flushed pixels, not a fresh render):
// the lines added before that yield, and the status line.
TEST_F(Form1Test, ListLinesArePaintedAtTheNextYield)
{
    for (const char *folder : {"E:\\one", "E:\\two", "E:\\three"})
        host.AddWormPair(QString::fromLatin1(folder));
    form.show();
    QCoreApplication::processEvents();
    QImage shown;
    int linesBefore = -1;
    // processEvents lets pending repaints reach the window before the grab. At the third yield,
    // two lines have been added and the third has not.
    host.onYield = [&](int yield) {
        QCoreApplication::processEvents();
        if (yield == 3) {
            linesBefore = form.List1->count();
            // grabWindow reads the window system's pixels, so it shows only what has been flushed.
            // A fresh widget render could show lines that were never painted.
            shown = form.screen()
                        ->grabWindow(form.winId())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
        }
    };
    Click(form.XPButton1);
    ASSERT_EQ(linesBefore, 2);
    ASSERT_FALSE(shown.isNull());

    // Text pixels (dark on the list's light ground) in each line's box.
    const auto inkIn = [&](const QRect &area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += QColor(shown.pixel(x, y)).lightness() < 100;
        return count;
    };
    // Item rectangles are in viewport coordinates, and the image is in window coordinates, so each
    // rectangle is shifted by the viewport's origin within the form.
    const QPoint listOrigin = form.List1->viewport()->mapTo(&form, QPoint(0, 0));
    for (int row = 0; row < 3; ++row) {
        const QRect line = form.List1->visualItemRect(form.List1->item(row)).translated(listOrigin);
        ASSERT_FALSE(line.isEmpty());
        // Rows added before the third yield must hold more than 30 dark pixels. The third row
        // exists only after the sweep goes on, so its box must be blank in the earlier image.
        if (row < linesBefore)
            EXPECT_GT(inkIn(line), 30) << "line " << row;
        else
            EXPECT_EQ(inkIn(line), 0) << "line " << row;
    }
}

TEST(Fonts, WindowsFacesAreSubstituted)
{
    // Installing the substitutions is repeated here because this test is outside the fixture whose
    // SetUpTestSuite installs them.
    host::InstallFontSubstitutions();
    // Qt keeps the substitutes in lower case.
    const auto substitutes = [](const char *face) {
        return QFont::substitutes(QString::fromUtf8(face)).join(u',').toLower();
    };
    EXPECT_EQ(substitutes("宋体"), QStringLiteral("ar pl uming cn,wenquanyi zen hei"));
    EXPECT_EQ(substitutes("SimSun"), QStringLiteral("ar pl uming cn,wenquanyi zen hei"));
    EXPECT_EQ(substitutes("微软雅黑"), QStringLiteral("wenquanyi micro hei"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Verdana"))).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("宋体"))).family(), QStringLiteral("AR PL UMing CN"));
    const QString tahoma = QFontInfo(QFont(QStringLiteral("Tahoma"))).family();
    // Tahoma may be installed on the machine. Either the real face or the DejaVu Sans fallback is
    // accepted.
    EXPECT_TRUE(tahoma == u"Tahoma" || tahoma == u"DejaVu Sans") << tahoma.toStdString();
}

} // namespace
} // namespace cleaner_tests
