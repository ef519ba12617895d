// The window-layout documents of both programs, read back through the loader
// and given to the controls that keep their settings in them.
#include "xpcontrols/WindowLayout.h"
#include "xpcontrols/XPContainer/XPContainer.h"
#include "xpcontrols/Xp_ProgressBar/Xp_ProgressBar.h"

#include "host/gdi/SystemColors.h"

#include <gtest/gtest.h>

using xpcontrols::PropertyBag;
using xpcontrols::WindowLayout;

namespace {

// Reads a document from the source tree; when loading fails, it records a non-fatal failure with
// the loader's error and returns an empty WindowLayout, so the caller's own ASSERTs then stop the
// test.
WindowLayout LoadDocument(const char *relative)
{
    QString error;
    const auto layout = WindowLayout::Load(
        QStringLiteral(STICKGUARD_SOURCE_DIR "/") + QLatin1String(relative), &error);
    EXPECT_TRUE(layout.has_value()) << relative << ": " << error.toStdString();
    return layout.value_or(WindowLayout{});
}

TEST(WindowLayout, CleanerWindowGivesItsControlsTheirPlacesAndSettings)
{
    const WindowLayout layout = LoadDocument("cleaner/layouts/Form1.json");
    EXPECT_EQ(layout.window, QStringLiteral("Form1"));
    // The window is expected to measure 345 x 281 pixels, which the container below takes as its
    // size too.
    EXPECT_EQ(layout.pixels(), QSize(345, 281));
    ASSERT_EQ(layout.controls.size(), 7u);

    const auto *barLayout = layout.Find(QStringLiteral("xp_progressbar1"));
    ASSERT_NE(barLayout, nullptr);
    // The bar sits inside the container, named by its parent field.
    EXPECT_EQ(barLayout->parent, QStringLiteral("XPContainer1"));
    xpcontrols::Xp_ProgressBar bar;
    // Restore applies both the place and the stored properties, so geometry, look and maximum all
    // come from the document.
    xpcontrols::Restore(bar, *barLayout);
    EXPECT_EQ(bar.geometry(), QRect(32, 224, 289, 17));
    EXPECT_EQ(bar.ProgressLook(), 1);
    EXPECT_EQ(bar.Max(), 100);

    xpcontrols::XPContainer panel;
    xpcontrols::Restore(panel, *layout.Find(QStringLiteral("XPContainer1")));
    EXPECT_EQ(panel.Style(), xpcontrols::XPContainer::BodyOnly);
    EXPECT_EQ(panel.size(), QSize(345, 281));

    // Saving the restored controls writes what was stored, in the same order.
    PropertyBag saved;
    bar.WriteProperties(saved);
    EXPECT_EQ(saved, barLayout->properties);
    // The same bag is reused, so the panel's stored properties can only match if none of the bar's
    // entries remain once the panel has written.
    panel.WriteProperties(saved);
    EXPECT_EQ(saved, layout.Find(QStringLiteral("XPContainer1"))->properties);

    const auto &button = layout.Find(QStringLiteral("XPButton2"))->properties;
    EXPECT_EQ(button.ReadText(QStringLiteral("Caption"), {}), QStringLiteral("退 出"));
    // The stored colour has its top bit set and reads back as a negative int32, not as the default
    // 0.
    EXPECT_EQ(button.ReadColor(QStringLiteral("cBack"), 0), -2147483633);
    // The default passed here is the same number cBack held, so reading 0 shows cGradient's stored
    // 0 was found rather than the default.
    EXPECT_EQ(button.ReadColor(QStringLiteral("cGradient"), -2147483633), 0);
    EXPECT_EQ(button.ReadFont(QStringLiteral("Font"), {}).charset, 134);
}

TEST(WindowLayout, PopupPanelKeepsItsStoredColours)
{
    const WindowLayout layout = LoadDocument("monitor/layouts/Form2.json");
    EXPECT_EQ(layout.pixels(), QSize(281, 266));
    const auto *stored = layout.Find(QStringLiteral("XPContainer1"));
    ASSERT_NE(stored, nullptr);
    xpcontrols::XPContainer panel;
    xpcontrols::Restore(panel, *stored);
    EXPECT_EQ(panel.Caption(), QStringLiteral("提示窗口"));
    // Each colour the panel reports must match the RGB built from the stored values, not a colour
    // of its own.
    EXPECT_EQ(panel.HeaderLightColor(), host::gdi::RGB(255, 192, 192));
    EXPECT_EQ(panel.HeaderDarkColor(), host::gdi::RGB(255, 0, 0));
    EXPECT_EQ(panel.BackLightColor(), host::gdi::RGB(255, 255, 255));
    EXPECT_EQ(panel.BorderColor(), host::gdi::RGB(255, 0, 0));
    EXPECT_EQ(panel.TextColor(), host::gdi::RGB(255, 255, 255));
    PropertyBag saved;
    panel.WriteProperties(saved);
    // Writing back the restored panel must give the stored properties unchanged.
    EXPECT_EQ(saved, stored->properties);
    EXPECT_EQ(layout.Find(QStringLiteral("XPButton1"))->pixels(), QRect(161, 218, 96, 30));
}

TEST(WindowLayout, MonitorWindowAndTheDocumentRoundTrip)
{
    const WindowLayout layout = LoadDocument("monitor/layouts/Form1.json");
    const auto *toBackground = layout.Find(QStringLiteral("XPButton5"));
    ASSERT_NE(toBackground, nullptr);
    // The default is true, so reading false shows the document stores the button as disabled.
    EXPECT_FALSE(toBackground->properties.ReadBoolean(QStringLiteral("Enabled"), true));
    EXPECT_EQ(toBackground->toolTip, QStringLiteral("转入后台进行监控"));
    EXPECT_EQ(
        layout.Find(QStringLiteral("Timer5"))->properties.ReadLong(QStringLiteral("Interval"), 0),
        1000);

    // ToJson's output must be accepted by FromJson and yield a layout equal field for field.
    const auto again = WindowLayout::FromJson(layout.ToJson());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, layout);
}

TEST(WindowLayout, UnreadableDocumentsSayWhy)
{
    QString error;
    // A resource path that names no file must fail with a message.
    EXPECT_FALSE(WindowLayout::Load(QStringLiteral(":/no/such/layout.json"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A document with no "window" field is refused.
    EXPECT_FALSE(WindowLayout::FromJson("{\"controls\": []}", &error));
    // A property holding only a key is refused, and the message names the control L.
    EXPECT_FALSE(WindowLayout::FromJson(
        R"({"window":"F","controls":[{"kind":"Label","name":"L","properties":[{"key":"A"}]}]})",
        &error));
    EXPECT_TRUE(error.contains(QLatin1String("L"))) << error.toStdString();
}

// A place whose far edge lies beyond int, a negative size or a number that is
// no whole int is refused with an error naming the control or window.
TEST(WindowLayout, OutOfRangePlacesAreRefused)
{
    // Window fields end in a comma because "controls" follows them in the built document.
    const struct
    {
        const char *window; // the window's own fields
        const char *place;  // the control's fields
        const char *error;  // empty: the document is read
    } cases[] = {
        {"", R"("left":2147483647,"width":1)", "out of range"},
        {"", R"("top":2147483000,"height":1000)", "out of range"},
        {"", R"("left":-2147483648,"width":0)", "out of range"},
        {"", R"("width":-1)", "out of range"},
        {"", R"("left":1.5)", "left of L1 is not a whole number"},
        {"", R"("top":"10")", "top of L1 is not a whole number"},
        {"", R"("height":1e10)", "height of L1 is not a whole number"},
        {R"("width":-15,)", "", "out of range"},
        {R"("height":4294967296,)", "", "height of F is not a whole number"},
        {"", R"("left":2147483547,"width":100,"top":-2147483648,"height":1)", ""},
        {"", R"("left":-300,"top":-1)", ""},
    };
    for (const auto &c : cases) {
        // When a case gives no place, "left":0 is added so that "name":"L1", is not left with a
        // trailing comma before the closing brace.
        const QByteArray json = QByteArray(R"({"window":"F",)") + c.window +
                                R"("controls":[{"kind":"Label","name":"L1",)" + c.place +
                                (*c.place ? "" : R"("left":0)") + "}]}";
        SCOPED_TRACE(json.toStdString());
        QString error;
        // Worked edges: 2147483647 + 1 and 2147483000 + 1000 pass the int limit and are refused,
        // while 2147483547 + 100 ends at 2147483647 and is read; 4294967296 is no whole int.
        const auto layout = WindowLayout::FromJson(json, &error);
        if (*c.error == '\0') {
            ASSERT_TRUE(layout.has_value()) << error.toStdString();
            EXPECT_EQ(WindowLayout::FromJson(layout->ToJson()), layout);
            continue;
        }
        EXPECT_FALSE(layout.has_value());
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
        // A fault in the window's own fields must name window F; a fault in the control's fields
        // must name L1.
        EXPECT_TRUE(error.contains(QLatin1String(*c.window ? "F" : "L1"))) << error.toStdString();
    }
}

} // namespace
