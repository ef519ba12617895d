// The caption and picture pass of every look, checked on the back buffer's
// pixels against the drawing layer's own text drawn at the expected places.
#include "XPButtonFixture.h"

#include "host/gdi/TextLayout.h"

#include <QFontInfo>

#include <vector>

using namespace xpbutton_test;
using namespace xpcontrols;
using namespace host::gdi;

namespace {

// Colours the looks and the expected images share; kMagenta marks a picture's key pixel.
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// One drawing of the caption: its colour and its offset from the caption
// rectangle.
struct Pass
{
    COLORREF color;
    int dx;
    int dy;
};

class CaptionTest : public ButtonTest
{
protected:
    void SetUp() override
    {
        // Each test starts from an 89 x 40 button with the blue caption "Go"; a test that changes
        // the size calls ResizeSequence again after resize, as the narrow-button test does.
        ButtonTest::SetUp();
        button->resize(89, 40);
        button->ResizeSequence();
        button->SetForeColor(kBlue);
        button->SetCaption(QStringLiteral("Go"));
    }

    // The caption pass alone over a plain face.
    QImage paint(COLORREF face, COLORREF captionColor, bool shifted, bool plainWhenDisabled)
    {
        DeviceContext &dc = *button->BackBufferDc();
        // Clearing the clip and filling the whole buffer with the face leaves the caption pass as
        // the only thing drawn; copy() keeps the result from changing when the buffer is drawn
        // into again.
        dc.SelectClipRgn(nullptr);
        dc.SelectBrush(CreateSolidBrush(face));
        dc.PatBlt(0, 0, button->width(), button->height(), PATCOPY);
        button->DrawCaptionAndPicture(face, captionColor, shifted, plainWhenDisabled);
        return dc.Image().copy();
    }

    // Left and right alignment map to their DT_ flags and every other value to DT_CENTER, with
    // word breaking on in each case.
    unsigned format() const
    {
        const int align = button->CaptionAlign();
        return (align == AlignLeft    ? DT_LEFT
                : align == AlignRight ? DT_RIGHT
                                      : DT_CENTER) |
               DT_WORDBREAK;
    }

    // The face with `text` drawn in each pass, in order, at `box` moved by
    // the pass's offset.
    QImage expected(COLORREF face, const std::vector<Pass> &passes, RECT box,
                    const QString &text = QStringLiteral("Go"))
    {
        // A separate context of the button's size, filled the same way and using the button's
        // caption font; a transparent background lets each pass lie over the ones before it.
        DeviceContext dc;
        dc.SelectBitmap(CreateCompatibleBitmap(button->width(), button->height()));
        dc.SelectBrush(CreateSolidBrush(face));
        dc.PatBlt(0, 0, button->width(), button->height(), PATCOPY);
        dc.SelectFont(CreateFontIndirectA(*button->CaptionLogFont()));
        dc.SetBkMode(TRANSPARENT);
        for (const Pass &pass : passes) {
            dc.SetTextColor(pass.color);
            RECT at = box.Offset(pass.dx, pass.dy);
            dc.DrawText(text, at, format());
        }
        return dc.Image().copy();
    }

    static void expectSame(const QImage &got, const QImage &want)
    {
        // ASSERT stops at the first pixel that differs and reports where it is.
        ASSERT_EQ(got.size(), want.size());
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                ASSERT_EQ(QColor(got.pixel(x, y)), QColor(want.pixel(x, y))) << x << "," << y;
    }

    static int count(const QImage &image, COLORREF color)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == ToQColor(color).rgb();
        return n;
    }
};

} // namespace

class CaptionAlignments : public CaptionTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(CaptionAlignments, DoubleBarBreaksTheCaptionIntoTwoAlignedLines)
{
    button->SetCaptionAlign(GetParam());
    button->SetCaption(QStringLiteral("Start||Stop"));
    const RECT cr = button->CaptionRect();
    // The "||" in the caption is laid out here as a line break; wrapping is on and the width is
    // the caption rectangle's.
    const TextBlock block = LayoutText(CreateFontIndirectA(*button->CaptionLogFont()),
                                       QStringLiteral("Start\r\nStop"), cr.Width(), true);
    ASSERT_EQ(block.lines.size(), 2u);
    ASSERT_EQ(cr.Height(), 2 * block.lineHeight); // measured as it is drawn

    // -1 as caption colour: the expected images show the fore colour, blue, drawn.
    const QImage got = paint(kSilver, -1, false, false);
    // One word on each line, each aligned in the caption rectangle.
    RECT first = cr;
    first.bottom = cr.top + block.lineHeight;
    RECT second = first.Offset(0, block.lineHeight);
    QImage want = expected(kSilver, {{kBlue, 0, 0}}, first, QStringLiteral("Start"));
    const QImage stop = expected(kSilver, {{kBlue, 0, 0}}, second, QStringLiteral("Stop"));
    // Each expected() fills the whole face, so only the rows of the second line are copied from
    // the "Stop" image; the rows above keep "Start".
    for (int y = second.top; y < second.bottom; ++y)
        for (int x = 0; x < want.width(); ++x)
            want.setPixel(x, y, stop.pixel(x, y));
    expectSame(got, want);
    EXPECT_GT(count(got, kBlue), 0);
}

INSTANTIATE_TEST_SUITE_P(Caption, CaptionAlignments,
                         ::testing::Values(AlignLeft, AlignRight, AlignCenter));

struct CaptionEffectCase
{
    const char *name;
    int captionStyle;
    COLORREF upLeft;    // drawn first, at (-1, 0)
    COLORREF downRight; // then at (+1, +2)
};

class CaptionEffects : public CaptionTest, public ::testing::WithParamInterface<CaptionEffectCase>
{
};

TEST_P(CaptionEffects, PassesInShadesOfTheFaceAroundTheText)
{
    const CaptionEffectCase &c = GetParam();
    button->SetCaptionStyle(c.captionStyle);
    const RECT cr = button->CaptionRect();
    const QImage got = paint(kSilver, -1, false, false);
    // The order matters: the up-left shade first, then the down-right one, and last the text
    // itself one row down at (0, 1), over both.
    expectSame(got, expected(kSilver, {{c.upLeft, -1, 0}, {c.downRight, 1, 2}, {kBlue, 0, 1}}, cr));
    EXPECT_GT(count(got, c.upLeft), 0);
    EXPECT_GT(count(got, c.downRight), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Caption, CaptionEffects,
    ::testing::Values(
        CaptionEffectCase{"Embossed", CaptionEmbossed, RGB(152, 152, 152), RGB(232, 232, 232)},
        CaptionEffectCase{"Engraved", CaptionEngraved, RGB(232, 232, 232), RGB(152, 152, 152)}),
    [](const ::testing::TestParamInfo<CaptionEffectCase> &info) {
        return std::string(info.param.name);
    });

struct DisabledCaptionCase
{
    const char *name;
    COLORREF captionColor; // what the look passes
    bool plainWhenDisabled;
    int gradientMode;
    std::vector<Pass> passes;
};

class DisabledCaptions : public CaptionTest,
                         public ::testing::WithParamInterface<DisabledCaptionCase>
{
};

TEST_P(DisabledCaptions, DrawTheirPasses)
{
    const DisabledCaptionCase &c = GetParam();
    // The gradient mode is set before disabling, since the gradient decides whether the white copy
    // is drawn.
    button->SetGradientMode(c.gradientMode);
    button->SetEnabled(false);
    const QImage got = paint(kSilver, c.captionColor, false, c.plainWhenDisabled);
    expectSame(got, expected(kSilver, c.passes, button->CaptionRect()));
}

INSTANTIATE_TEST_SUITE_P(
    Caption, DisabledCaptions,
    ::testing::Values(
        // A command button of the common looks: white one pixel right and
        // down, grey at the caption's place.
        DisabledCaptionCase{"Command", -1, false, GradientNone, {{kWhite, 1, 1}, {kGrey, 0, 0}}},
        // A toggle: plain grey, no white copy.
        DisabledCaptionCase{"Toggle", kGrey, true, GradientNone, {{kGrey, 0, 0}}},
        // With a gradient the white copy and the grey come back.
        DisabledCaptionCase{
            "ToggleOnGradient", kGrey, true, GradientVertical, {{kWhite, 1, 1}, {kGrey, 0, 0}}},
        // A caption colour with the grey copy still asked for: the grey goes
        // up and left of it.
        DisabledCaptionCase{
            "ColourNotPlain", kRed, false, GradientNone, {{kRed, 0, 0}, {kGrey, -1, -1}}}),
    [](const ::testing::TestParamInfo<DisabledCaptionCase> &info) {
        return std::string(info.param.name);
    });

struct CaptionColourCase
{
    const char *name;
    int style;
    int gradientMode;
    std::uint8_t state;
    bool hovering;
    COLORREF want;
};

class CaptionColours : public CaptionTest, public ::testing::WithParamInterface<CaptionColourCase>
{
};

TEST_P(CaptionColours, FollowHoverStyleAndGradient)
{
    const CaptionColourCase &c = GetParam();
    button->SetButtonStyle(c.style);
    button->SetGradientMode(c.gradientMode);
    button->SetHoverForeColor(RGB(0, 160, 0));
    // The arguments are the state bits, whether the pointer hovers, and false for the last flag.
    button->SetInteractionState(c.state, c.hovering, false);
    // RGB(90, 0, 90) is passed as the caption colour; only the rounded look without a gradient is
    // expected to draw it.
    const QImage got = paint(kSilver, RGB(90, 0, 90), false, false);
    // The case passes when any pixel of the expected colour appears; their count is not checked.
    EXPECT_GT(count(got, c.want), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Caption, CaptionColours,
    ::testing::Values(
        CaptionColourCase{"Hovering", Classic3D, GradientNone, pointerOver, true, RGB(0, 160, 0)},
        CaptionColourCase{"HoveringPressed", Classic3D, GradientNone, pointerOver | buttonDown,
                          true, kBlue},
        CaptionColourCase{"Plain", Classic3D, GradientNone, 0, false, kBlue},
        // The rounded look without a gradient takes the colour it passes.
        CaptionColourCase{"RoundedBevel", RoundedBevel, GradientNone, 0, false, RGB(90, 0, 90)},
        CaptionColourCase{"RoundedBevelGradient", RoundedBevel, GradientVertical, 0, false, kBlue}),
    [](const ::testing::TestParamInfo<CaptionColourCase> &info) {
        return std::string(info.param.name);
    });

struct ContentShiftCase
{
    const char *name;
    int style;
    int shape;
    std::uint8_t state;
    bool shifted;
    int dx;
    int dy;
};

class ContentShift : public CaptionTest, public ::testing::WithParamInterface<ContentShiftCase>
{
};

TEST_P(ContentShift, MovesCaptionAndPictureTogether)
{
    const ContentShiftCase &c = GetParam();
    // Every pixel but (0, 0) of the picture is red; in the expected image that magenta corner is
    // left showing what lies beneath, so the key colour must not be drawn.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    button->SetPicture(PictureObject{encoded(picture)});
    button->SetButtonShape(c.shape);
    button->SetButtonStyle(c.style);
    button->SetInteractionState(c.state, false, false);
    const RECT cr = button->CaptionRect();
    const RECT pr = button->PictureRect();
    ASSERT_EQ(pr.Width(), 16);
    const QImage got = paint(kSilver, -1, c.shifted, false);

    // Caption and picture are expected at their own rectangles moved by the same offset.
    QImage want = expected(kSilver, {{kBlue, c.dx, c.dy}}, cr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x + y > 0)
                want.setPixel(pr.left + c.dx + x, pr.top + c.dy + y, qRgb(255, 0, 0));
    expectSame(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Caption, ContentShift,
    ::testing::Values(ContentShiftCase{"Idle", Classic3D, ShapeRectangle, 0, false, 0, 0},
                      ContentShiftCase{"Pressed", Classic3D, ShapeRectangle,
                                       buttonDown | pointerOver, false, 1, 1},
                      ContentShiftCase{"Latched", Classic3D, ShapeRectangle, 0, true, 1, 1},
                      ContentShiftCase{"DownButNotOver", Classic3D, ShapeRectangle, buttonDown,
                                       false, 0, 0},
                      ContentShiftCase{"OvalMovesOnlyDown", Classic3D, ShapeOvalOutline,
                                       buttonDown | pointerOver, false, 0, 1},
                      // The etched look keeps its content in place.
                      ContentShiftCase{"EtchedFlatPressed", EtchedFlat, ShapeRectangle,
                                       buttonDown | pointerOver, true, 0, 0}),
    [](const ::testing::TestParamInfo<ContentShiftCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(CaptionTest, StretchedPictureOfAPressedButtonCoversAllButTheTopAndLeftEdge)
{
    // An 8 x 8 picture keyed by its magenta top-left pixel, stretched to
    // (1, 1)-(W - 1, H - 1): every other source pixel is red.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    button->SetPicture(PictureObject{encoded(picture)});
    button->SetPictureSize(PictureStretch);
    button->SetInteractionState(buttonDown | pointerOver, true, true);
    const int w = button->width();
    const int h = button->height();
    const QImage got = paint(kSilver, -1, false, false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool covered = x >= 1 && y >= 1;
            // With the 89 x 40 button the destination is 88 x 39, so source pixel 0 covers x from
            // 1 to 11 ((x - 1) * 8 < 88) and y from 1 to 5 ((y - 1) * 8 < 39); that block is
            // expected to be no red.
            const bool key = covered && (x - 1) * 8 / (w - 1) == 0 && (y - 1) * 8 / (h - 1) == 0;
            const bool red = got.pixel(x, y) == qRgb(255, 0, 0);
            const bool text = got.pixel(x, y) == qRgb(0, 0, 255);
            // Blue caption pixels may cover the picture, so those are skipped.
            if (!text) {
                ASSERT_EQ(red, covered && !key) << x << "," << y;
            }
        }
    }
    // The key colour must appear nowhere, even where it is stretched.
    EXPECT_EQ(count(got, kMagenta), 0);
}

TEST_F(CaptionTest, PictureThatCannotBeScaledLeavesTheCaptionDrawn)
{
    // Fitted into a content span narrower than its margins: no copy can be
    // made at a negative size.
    button->resize(11, 40);
    button->ResizeSequence();
    button->SetPicture(encodedPicture(16, 16, "PNG"));
    button->SetPictureSize(PictureFit);
    const QImage got = paint(kSilver, -1, false, false);
    EXPECT_EQ(count(got, kRed), 0);
    EXPECT_GT(count(got, kBlue), 0);
    // The caption must come out as on a button without a picture.
    expectSame(got, expected(kSilver, {{kBlue, 0, 0}}, button->CaptionRect()));
}

TEST_F(CaptionTest, DisabledContainerLeavesCaptionAndPictureAsEnabled)
{
    // The button's own Enabled decides its look, not its container's state.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    button->SetPicture(PictureObject{encoded(picture)});
    button->SetPictureSize(PictureStretch);
    const QImage enabled = paint(kSilver, -1, false, false);
    // Only the container is disabled; the button's paint must not change at all.
    container->setEnabled(false);
    EXPECT_EQ(paint(kSilver, -1, false, false), enabled);
    EXPECT_GT(count(enabled, kRed), 0);
    EXPECT_GT(count(enabled, kBlue), 0);
}

struct AccessKeyCase
{
    const char *name;
    const char *font;
    double size;
    const char *caption; // with one access key
    int line;            // the line that holds it
};

void PrintTo(const AccessKeyCase &c, std::ostream *out)
{
    *out << c.font << ' ' << c.size << " \"" << c.caption << '"';
}

class AccessKeyUnderlines : public CaptionTest, public ::testing::WithParamInterface<AccessKeyCase>
{
};

// The access key's mark is the only difference from the same caption without
// one: a line as wide as its character, under it and within that line's own
// rows of the caption's box, whatever room the font leaves below its text.
TEST_P(AccessKeyUnderlines, MarkTheCharacterWithinItsLineWithoutMovingTheCaption)
{
    const AccessKeyCase &c = GetParam();
    // Size and font name come from the case; weight is 400, the three flags false and the charset
    // 134.
    const FontObject font{QString::fromUtf8(c.font), c.size, 400, false, false, false, 134};
    // When the font system resolves a different family, the font is missing and the case is
    // skipped rather than failed.
    if (QFontInfo(font.toQFont()).family() != font.name)
        GTEST_SKIP() << c.font << " is not installed";
    button->SetFont(font);
    const QString marked = QString::fromUtf8(c.caption);
    const qsizetype at = marked.indexOf(u'&');
    QString plain = marked;
    plain.remove(at, 1);

    button->SetCaption(plain);
    const RECT cr = button->CaptionRect();
    const QImage without = paint(kSilver, -1, false, false);
    button->SetCaption(marked);
    // The '&' must not change the caption rectangle, or the two images could not be compared pixel
    // for pixel.
    ASSERT_EQ(button->CaptionRect(), cr);
    const QImage with = paint(kSilver, -1, false, false);

    std::vector<QPoint> mark;
    // Any difference must be blue; the scan is row by row, so the first point is the leftmost of
    // the topmost row.
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ASSERT_EQ(with.pixel(x, y), ToQColor(kBlue).rgb()) << x << "," << y;
                mark.push_back({x, y});
            }
    ASSERT_FALSE(mark.empty()) << "no mark";
    const int row = mark.front().y();
    const int left = mark.front().x();
    const Font drawn = CreateFontIndirectA(*button->CaptionLogFont());
    // The mark is as wide as the advance of the character after the '&'.
    EXPECT_EQ(static_cast<int>(mark.size()), drawn.Advance(marked.mid(at + 1, 1)));
    for (std::size_t i = 0; i < mark.size(); ++i)
        ASSERT_EQ(mark[i], QPoint(left + static_cast<int>(i), row)) << "one unbroken line";

    // The line box of the line that holds the key runs from lineTop for one line height.
    const int lineHeight = LayoutText(drawn, plain, cr.Width(), true).lineHeight;
    const int lineTop = cr.top + c.line * lineHeight;
    EXPECT_GE(row, lineTop);
    EXPECT_LT(row, lineTop + lineHeight);
    // The lowest row in the mark's columns that holds anything but the face in the unmarked image.
    int inkBottom = -1;
    for (int y = lineTop; y < lineTop + lineHeight; ++y)
        for (int x = left; x < left + static_cast<int>(mark.size()); ++x)
            if (without.pixel(x, y) != ToQColor(kSilver).rgb())
                inkBottom = y;
    EXPECT_GE(inkBottom, lineTop) << "the character lies above the mark";
    // The mark must lie below the character's lowest ink, inside the same line's rows.
    EXPECT_GT(row, inkBottom);
}

INSTANTIATE_TEST_SUITE_P(
    Caption, AccessKeyUnderlines,
    ::testing::Values(
        // 宋体 9 as the programs draw it: no row below the baseline is left.
        AccessKeyCase{"UmingLatin", "AR PL UMing CN", 9, "&Alpha", 0},
        AccessKeyCase{"UmingChinese", "AR PL UMing CN", 9, "退出(&X)", 0},
        AccessKeyCase{"UmingFirstOfTwoLines", "AR PL UMing CN", 9, "&Start||Stop", 0},
        AccessKeyCase{"UmingSecondOfTwoLines", "AR PL UMing CN", 9, "Start||&Stop", 1},
        AccessKeyCase{"MicroHei", "WenQuanYi Micro Hei", 9, "&Alpha", 0},
        AccessKeyCase{"DejaVuFirstOfTwoLines", "DejaVu Sans", 8.25, "&Start||Stop", 0}),
    [](const ::testing::TestParamInfo<AccessKeyCase> &info) {
        return std::string(info.param.name);
    });

// --- through the looks ---------------------------------------------------------

namespace {

// The pixels of one colour in the button's painted image.
std::vector<QPoint> pixelsOf(const QImage &image, COLORREF color)
{
    std::vector<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == ToQColor(color).rgb())
                out.push_back(QPoint(x, y));
    return out;
}

std::vector<QPoint> moved(std::vector<QPoint> points, QPoint by)
{
    for (QPoint &p : points)
        p += by;
    return points;
}

} // namespace

class PressedLooks : public CaptionTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(PressedLooks, MoveTheContentUnlessEtched)
{
    const int style = GetParam();
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    button->SetPicture(PictureObject{encoded(picture)});
    button->SetButtonStyle(style);
    button->SetInteractionState(0, false, false);
    // The images are taken straight after SetInteractionState, so each state change must repaint
    // the back buffer by itself.
    const QImage idle = button->BackBufferImage().copy();
    button->SetInteractionState(buttonDown | pointerOver, true, true);
    const QImage pressed = button->BackBufferImage().copy();

    // A pressed etched look keeps its content still; every other look moves it one pixel right and
    // down.
    const QPoint by = style == EtchedFlat ? QPoint(0, 0) : QPoint(1, 1);
    ASSERT_FALSE(pixelsOf(idle, kRed).empty());
    EXPECT_EQ(pixelsOf(pressed, kRed), moved(pixelsOf(idle, kRed), by)) << "picture";
    // The rounded look draws a pressed caption in its face colour instead.
    if (style != RoundedBevel) {
        ASSERT_FALSE(pixelsOf(idle, kBlue).empty());
        EXPECT_EQ(pixelsOf(pressed, kBlue), moved(pixelsOf(idle, kBlue), by)) << "caption";
    }
}

INSTANTIATE_TEST_SUITE_P(Caption, PressedLooks,
                         ::testing::Values(Classic3D, FramedBevel, BlueFrame, EtchedFlat, ThinBevel,
                                           HoverOutline, SoftBevel, RoundedBevel));

TEST_F(CaptionTest, PressedLookStretchesThePictureFromOneInOverTheFrame)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    button->SetPicture(PictureObject{encoded(picture)});
    button->SetPictureSize(PictureStretch);
    button->SetCaption(QString());
    // With no caption, every pixel of the whole look is checked: the stretched picture must cover
    // the frame from (1, 1) on, with the key block at x 1 to 11 and y 1 to 5 left as no red, as in
    // the caption-pass test.
    button->SetInteractionState(buttonDown | pointerOver, true, true);
    const QImage got = button->BackBufferImage();
    const int w = button->width();
    const int h = button->height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool covered = x >= 1 && y >= 1;
            const bool key = covered && (x - 1) * 8 / (w - 1) == 0 && (y - 1) * 8 / (h - 1) == 0;
            ASSERT_EQ(got.pixel(x, y) == qRgb(255, 0, 0), covered && !key) << x << "," << y;
        }
}
