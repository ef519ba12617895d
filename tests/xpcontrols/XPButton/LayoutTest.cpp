// Where the caption and the picture go.
#include "XPButtonFixture.h"

using namespace xpbutton_test;
using namespace xpcontrols;

namespace {

// A measure that reports a fixed size and records what it was asked.
struct FakeMeasure
{
    // These fields record the text and box width handed to the last call. The call returns the
    // fixed size and ignores the height argument.
    QSize size;
    QString text;
    int boxWidth = 0;
    QSize operator()(const QString &t, int w, int)
    {
        text = t;
        boxWidth = w;
        return size;
    }
};

// Builds the input for an 89 × 25 control whose content span covers all 89 columns. In each span
// shown in these tests the third value equals the second minus the first.
LayoutInput input89x25(const char *caption, int align, bool picture, int px, int pictureAlign)
{
    LayoutInput in;
    in.span = {0, 89, 89};
    in.height = 25;
    in.caption = QString::fromUtf8(caption);
    in.captionAlign = align;
    in.hasPicture = picture;
    in.pictureSizePx = px;
    in.pictureAlign = pictureAlign;
    return in;
}

} // namespace

struct LayoutCase
{
    const char *name;
    LayoutInput input;
    QSize measured;
    RECT caption;
    RECT picture;
};

class Layouts : public ::testing::TestWithParam<LayoutCase>
{
};

// Each case feeds a fixed measured size through LayoutContent and compares both rectangles. The
// picture's bottom stops at 25 - 6 = 19 even where 6 plus the picture size is larger, as with 16
// (22) and 48 (54).
TEST_P(Layouts, CaptionAndPictureRectangles)
{
    const LayoutCase &c = GetParam();
    FakeMeasure fake{c.measured, {}, 0};
    const LayoutResult result =
        LayoutContent(c.input, [&fake](const QString &t, int w, int h) { return fake(t, w, h); });
    EXPECT_EQ(result.captionRect, c.caption);
    EXPECT_EQ(result.pictureRect, c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    XPButton, Layouts,
    ::testing::Values(
        // Centred, vertically in the middle: dx = (89 - 40) \ 2, dy = (25 - 12) \ 2.
        LayoutCase{"Centred",
                   input89x25("Go", AlignCenter, false, 16, 0),
                   {40, 12},
                   {24, 6, 64, 18},
                   {6, 6, 0, 0}},
        LayoutCase{"Right",
                   input89x25("Go", AlignRight, false, 16, 0),
                   {40, 12},
                   {43, 6, 83, 18},
                   {6, 6, 0, 0}},
        // A 16-pixel picture left of a left-aligned caption: 16 + 6 + 6 = 28.
        LayoutCase{"Picture16Left",
                   input89x25("Go", AlignLeft, true, 16, PictureLeftEdge),
                   {30, 12},
                   {28, 6, 58, 18},
                   {6, 6, 22, 19}},
        // A 48-pixel picture takes no room and is clamped to the control.
        LayoutCase{"Picture48Clamped",
                   input89x25("Go", AlignLeft, true, 48, PictureLeftEdge),
                   {30, 12},
                   {6, 6, 36, 18},
                   {6, 6, 54, 19}},
        LayoutCase{"PictureRightOfCentredCaption",
                   input89x25("Go", AlignCenter, true, 16, PictureRightOfCaption),
                   {30, 12},
                   {18, 6, 48, 18},
                   {54, 6, 70, 19}},
        // An over-wide caption: dx = (89 - 200) \ 2 = -55 before clamping.
        LayoutCase{"OverWideClamped",
                   input89x25("Go", AlignCenter, false, 16, 0),
                   {200, 12},
                   {6, 6, 89, 18},
                   {6, 6, 0, 0}}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

TEST(Layout, EmptyCaptionWithTopPictureCentresThePicture)
{
    LayoutInput in = input89x25("", AlignCenter, true, 16, PictureTopCenter);
    in.height = 40;
    bool measured = false;
    // The measure records whether it was called. With an empty caption it must not be.
    const LayoutResult r = LayoutContent(in, [&](const QString &, int, int) {
        measured = true;
        return QSize();
    });
    EXPECT_FALSE(measured);
    EXPECT_EQ(r.pictureRect, (RECT{36, 13, 52, 29})); // top (SH + 3 - px) \ 2
}

TEST(Layout, DoubleBarBecomesALineBreakAndRoomNarrowsTheBox)
{
    FakeMeasure fake{{30, 24}, {}, 0};
    // With a 24-pixel picture beside the caption, the box handed to the measure is 89 minus two
    // 6-pixel margins minus 24, which is 53.
    LayoutInput in = input89x25("One||Two", AlignCenter, true, 24, PictureLeftEdge);
    LayoutContent(in, [&fake](const QString &t, int w, int h) { return fake(t, w, h); });
    EXPECT_EQ(fake.text, QStringLiteral("One\r\nTwo"));
    EXPECT_EQ(fake.boxWidth, 89 - 12 - 24);
}

TEST(Layout, ContentSpanBySlantedShape)
{
    // A bottom-left cut moves the start to 18, a top-right cut ends the span at 71, and the oval
    // rim keeps all 89 columns.
    EXPECT_EQ(ComputeContentSpan(ShapeCutBottomLeft, 89, 25, 89), (ContentSpan{18, 89, 71}));
    EXPECT_EQ(ComputeContentSpan(ShapeCutTopRight, 89, 25, 63), (ContentSpan{0, 71, 71}));
    EXPECT_EQ(ComputeContentSpan(ShapeOvalRim, 89, 25, 89), (ContentSpan{0, 89, 89}));
}

// The button measures with the same call that draws: a two-line caption is
// two lines high, and an embossed one 2 pixels wider and higher.
TEST_F(ButtonTest, MeasuresWithTheBackBufferFont)
{
    button->resize(160, 80);
    // ResizeSequence follows the resize so the caption rectangles below are laid out for 160 × 80.
    button->ResizeSequence();
    button->SetCaption(QStringLiteral("One"));
    const RECT one = button->CaptionRect();
    button->SetCaption(QStringLiteral("One||Two"));
    const RECT two = button->CaptionRect();
    EXPECT_EQ(two.Height(), 2 * one.Height());

    button->SetCaptionStyle(CaptionEmbossed);
    const RECT embossed = button->CaptionRect();
    EXPECT_EQ(embossed.Width(), two.Width() + 2);
    EXPECT_EQ(embossed.Height(), two.Height() + 2);

    // Measures the same two-line text on its own with the button's caption font, in a box 6 pixels
    // in from each side, 148 × 68. The two-line caption rectangle must match it in both width and
    // height.
    host::gdi::DeviceContext dc;
    dc.SelectFont(host::gdi::CreateFontIndirectA(*button->CaptionLogFont()));
    RECT box{0, 0, 160 - 12, 80 - 12};
    dc.DrawText(QStringLiteral("One\r\nTwo"), box,
                host::gdi::DT_CALCRECT | host::gdi::DT_WORDBREAK);
    EXPECT_EQ(two.Width(), box.Width());
    EXPECT_EQ(two.Height(), box.Height());
}
