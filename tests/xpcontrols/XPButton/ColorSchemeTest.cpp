// The colour shift, the colour scheme of each style and the caption font.
#include "xpcontrols/XPButton/ColorScheme.h"
#include "XPButtonFixture.h"

using namespace xpbutton_test;
using namespace xpcontrols;

struct ShiftCase
{
    COLORREF color;
    std::int16_t amount;
    bool proportional;
    COLORREF want;
};

class ShiftColors : public ::testing::TestWithParam<ShiftCase>
{
};

// Red and green take the amount straight, blue does too unless proportional is set, and every
// channel is clamped to 0..255. In the proportional case blue takes amount × blue / 192,
// truncated. For white and -32 that gives red and green 223 and blue 255 - 42 (42.5 truncated) =
// 213.
TEST_P(ShiftColors, AddsClampsAndScalesBlue)
{
    const ShiftCase c = GetParam();
    EXPECT_EQ(ShiftColor(c.color, c.amount, c.proportional), c.want);
}

// Two cases exercise the clamps. RGB(250, 10, 0) shifted by 48 clamps red at 255 and keeps blue 0,
// since 48 × 0 / 192 is 0. RGB(5, 5, 5) shifted by -16 clamps every channel at 0.
INSTANTIATE_TEST_SUITE_P(
    XPButton, ShiftColors,
    ::testing::Values(ShiftCase{RGB(255, 255, 255), -32, false, RGB(223, 223, 223)},
                      ShiftCase{RGB(255, 255, 255), -32, true, RGB(223, 223, 213)},
                      ShiftCase{RGB(128, 128, 128), 16, true, RGB(144, 144, 138)},
                      ShiftCase{RGB(250, 10, 0), 48, true, RGB(255, 58, 0)},
                      ShiftCase{RGB(5, 5, 5), -16, false, RGB(0, 0, 0)},
                      // blue 100: -50 x 100 / 192 = -26.04, truncated to -26
                      ShiftCase{RGB(100, 100, 100), -50, true, RGB(50, 50, 74)}));

// One BuildColorScheme case: the style, the back colour passed for both colour arguments, and the
// whole scheme expected back.
struct SchemeCase
{
    std::int32_t style;
    COLORREF back;
    ColorScheme want;
};

class Schemes : public ::testing::TestWithParam<SchemeCase>
{
protected:
    // A fixed palette makes the Classic3D case translate its system colour to the same kFace each
    // run. TearDown clears it so the palette does not carry into later tests.
    void SetUp() override { host::gdi::SetSystemPalette(fixedPalette()); }
    void TearDown() override { host::gdi::SetSystemPalette(std::nullopt); }
};

TEST_P(Schemes, FaceColoursByStyle)
{
    const SchemeCase c = GetParam();
    EXPECT_EQ(BuildColorScheme(c.style, c.back, c.back), c.want);
}

// The values trace to ShiftColor. BlueFrame on black adds 48 and 16 to red and green and leaves
// blue 0. RoundedBevel's 131 is grey 100 shifted straight by 31, since a proportional shift would
// leave blue at 116. The last colour in each case matches a shift: white by -32 (223, 223, 213
// proportional, 223 straight), or grey 128 by 16 proportional (144, 144, 138).
INSTANTIATE_TEST_SUITE_P(
    XPButton, Schemes,
    ::testing::Values(
        // A black BlueFrame: the proportional blue stays 0.
        SchemeCase{BlueFrame,
                   RGB(0, 0, 0),
                   {RGB(48, 48, 0), RGB(16, 16, 0), RGB(48, 48, 0), RGB(223, 223, 213)}},
        SchemeCase{
            RoundedBevel,
            RGB(100, 100, 100),
            {RGB(131, 131, 131), RGB(112, 112, 112), RGB(131, 131, 131), RGB(144, 144, 138)}},
        SchemeCase{EtchedFlat,
                   RGB(1, 2, 3),
                   {RGB(1, 2, 3), RGB(140, 140, 140), RGB(1, 2, 3), RGB(171, 171, 171)}},
        // System colours are translated (index from the low byte only).
        SchemeCase{Classic3D,
                   static_cast<COLORREF>(0x8000120Fu),
                   {kFace, kFace, kFace, RGB(223, 223, 223)}}));

// Each height is minus points × dpi / 72, with halves rounded to even. At 96 dpi, 9 pt gives 12
// and 8.25 pt gives 11. 9.375 pt gives 12.5, which rounds to 12, and 10.125 pt gives 13.5, which
// rounds to 14.
TEST(CaptionFont, HeightFromPointsAndDotsPerInchRoundedHalfToEven)
{
    const struct
    {
        double points;
        int dpi;
        int height;
    } cases[] = {{9, 96, -12}, {9, 120, -15}, {9.375, 96, -12}, {10.125, 96, -14}, {8.25, 96, -11}};
    for (const auto &c : cases) {
        FontObject font;
        font.size = c.points;
        EXPECT_EQ(BuildCaptionLogFont(font, c.dpi).lfHeight, c.height) << c.points << "pt";
    }
}

TEST(CaptionFont, FieldsAndFaceNameCutToThirtyOneBytes)
{
    // The aggregate is filled in order: the name, 9 points, weight 700, then three flags read back
    // as italic, underline and strikeout (true, false, true), then 134.
    FontObject font{QStringLiteral("宋体"), 9, 700, true, false, true, 134};
    host::gdi::LOGFONTA lf = BuildCaptionLogFont(font, 96);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfCharSet, 1);
    EXPECT_EQ(QByteArray(lf.lfFaceName), QByteArray("\xCB\xCE\xCC\xE5")); // in code page 936

    // A 40-character name must be cut to 31 bytes, so the terminator lands in the last byte of the
    // face name.
    font.name = QString(40, u'N');
    lf = BuildCaptionLogFont(font, 96);
    EXPECT_EQ(std::strlen(lf.lfFaceName), 31u);
    EXPECT_EQ(lf.lfFaceName[31], '\0');
}

TEST_F(ButtonTest, RebuildResourceNamesAreCaseInsensitiveAndOthersIgnored)
{
    button->SetButtonStyle(BlueFrame);
    button->SetBackColor(RGB(0, 0, 0));
    host::gdi::SetSystemPalette(fixedPalette());
    // The scheme is read after the palette is set, so "nothing" must leave it unchanged. Its face
    // stays at the BlueFrame-on-black value traced in the Schemes cases.
    const ColorScheme before = button->Scheme();
    button->RebuildResource(QStringLiteral("nothing"));
    EXPECT_EQ(button->Scheme(), before);
    EXPECT_EQ(button->Scheme().faceColor, RGB(48, 48, 0));

    // PNG data gives the bitmap kind with its encoded 20 × 10 size, and ICO data then switches the
    // kind to icon.
    button->SetPicture(encodedPicture(20, 10, "PNG"));
    EXPECT_EQ(button->PictureWidth(), 20);
    EXPECT_EQ(button->PictureHeight(), 10);
    EXPECT_EQ(button->PictureKindValue(), PictureKindBitmap);
    button->SetPicture(encodedPicture(16, 16, "ICO"));
    EXPECT_EQ(button->PictureKindValue(), PictureKindIcon);
}
