// The bar is drawn on a persistent surface; the tests check its pixels after
// sequences of Value sets, on the cleaner's bar (289 x 17, blue look).
#include "xpcontrols/Xp_ProgressBar/Xp_ProgressBar.h"

#include "host/gdi/SystemColors.h"
#include "tests/support/FakeHost.h"
#include "xpcontrols/PropertyBag.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using xpcontrols::Xp_ProgressBar;
namespace tiles = xpcontrols::progress_tiles;

namespace {

// The colours here are 24-bit RGB; At strips the alpha byte from every pixel it reads, so these
// constants compare equal whatever alpha the surface stores.
constexpr QRgb kWhite = 0xFFFFFF;

// Masks off the top byte of the ARGB pixel, so a result like 0xFF0076EC becomes 0x0076EC and can
// be checked against the table values below.
QRgb At(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// Which columns of the inner row y hold a block (anything but white).
std::vector<int> FilledColumns(const QImage &image, int y = 9)
{
    // Scans x from 3 up to width - 4, which keeps the three outer frame columns on each side out
    // of the result; on the 289-wide bar that is x = 3 to 285.
    std::vector<int> filled;
    for (int x = 3; x < image.width() - 3; ++x)
        if (At(image, x, y) != kWhite)
            filled.push_back(x);
    return filled;
}

// Columns of whole blocks at 4, 14, ... up to and including lastBlockX.
std::vector<int> BlocksUpTo(int lastBlockX)
{
    // Each block is 8 columns wide at a pitch of 10. For example, BlocksUpTo(144) gives 4..11,
    // 14..21, ... 144..151, which is 15 blocks or 120 columns.
    std::vector<int> filled;
    for (int x = 4; x <= lastBlockX; x += 10)
        for (int i = 0; i < 8; ++i)
            filled.push_back(x + i);
    return filled;
}

// host is declared before bar, so it is constructed before bar's initialiser calls NewBar and
// passes &host. bar is built before SetUp runs.
class CleanerBar : public ::testing::Test
{
protected:
    // Catches the picture of a bar with no value set, only its frame; later tests compare against
    // it to show that nothing was drawn.
    void SetUp() override { empty = bar->Surface(); }

    // A new bar as the cleaner has it, reset by its first resize.
    std::unique_ptr<Xp_ProgressBar> NewBar()
    {
        auto made = std::make_unique<Xp_ProgressBar>(nullptr, &host);
        made->resize(289, 17);
        made->SetProgressLook(Xp_ProgressBar::LookBlue);
        // FullReset runs after the size and the look are set, as the cleaner does it, so the
        // surface it starts from matches the 289 x 17 blue bar.
        made->FullReset();
        return made;
    }

    // Sets the values one after another on the same bar, so a list tests a sequence of sets rather
    // than separate bars.
    void Set(std::initializer_list<int> values)
    {
        for (int v : values)
            bar->SetValue(v);
    }

    testing_support::FakeHost host;
    std::unique_ptr<Xp_ProgressBar> bar = NewBar();
    QImage empty;
};

TEST_F(CleanerBar, FullValueOnceFillsTheRowWithASqueezedLastBlock)
{
    Set({100});
    const QImage &s = bar->Surface();
    // 27 whole blocks start at 4 to 274; the 28th block is cut to columns 284 and 285 so that it
    // stops before the inner frame at 286.
    std::vector<int> expected = BlocksUpTo(274);
    expected.push_back(284);
    expected.push_back(285);
    EXPECT_EQ(FilledColumns(s), expected);
    // Blue tile (2), 10 rows stretched to 11: top, darkest and bottom rows.
    for (int x = 4; x <= 274; x += 10) {
        // The 10-row tile covers rows 3 to 13. Row 3 is its top colour, row 9 its darkest and row
        // 13 its bottom, matching the look 1 row of the tile table.
        EXPECT_EQ(At(s, x + 5, 3), 0x409FFFu) << x;
        EXPECT_EQ(At(s, x + 5, 9), 0x0076ECu) << x;
        EXPECT_EQ(At(s, x + 5, 13), 0x3399FFu) << x;
        EXPECT_EQ(At(s, x + 5, 2), 0xEFEFEFu) << x; // frame rows untouched
        EXPECT_EQ(At(s, x + 5, 14), 0xEFEFEFu) << x;
    }
    EXPECT_EQ(At(s, 286, 9), 0xEFEFEFu); // the last block ends at the inner frame
    EXPECT_EQ(At(s, 3, 9), kWhite);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CleanerBar, ValuesOneByOneEndWithTheSamePicture)
{
    // The second bar gets 100 in one set, while the fixture's bar steps through 1..100; the two
    // surfaces must end up the same.
    auto once = NewBar();
    once->SetValue(100);
    for (int v = 1; v <= 100; ++v) {
        bar->SetValue(v);
        // The limit is 2.89 * 50 = 144.5. The block at 144 starts within it and the block at 174
        // does not, so the fill ends with the block at 144.
        if (v == 50) { // half way the fill follows the value: 2.89 * 50 pixels
            EXPECT_EQ(FilledColumns(bar->Surface()), BlocksUpTo(144));
        }
    }
    EXPECT_EQ(bar->Surface(), once->Surface());
}

TEST_F(CleanerBar, AJumpAdvancesByOneUnitOnly)
{
    Set({50});
    const QImage half = bar->Surface();
    EXPECT_EQ(FilledColumns(half), BlocksUpTo(144)); // up to 2.89 * 50 pixels
    // A jump moves the drawn limit by only one unit per set. Going from 50 to 60 and on to 63
    // takes the limit through units 51, 52, 53 and 54, one per set.
    Set({60});                                       // the limit moves to 2.89 * 51: no new block
    EXPECT_EQ(bar->Surface(), half);
    Set({61, 62}); // 2.89 * 53 = 153.2 still short of x = 154
    EXPECT_EQ(bar->Surface(), half);
    Set({63}); // 2.89 * 54 = 156.1
    // At 156.1 the limit passes 154, so exactly one more block is drawn.
    EXPECT_EQ(FilledColumns(bar->Surface()), BlocksUpTo(154));
}

TEST_F(CleanerBar, ALowerValueClearsAndRedraws)
{
    Set({80});
    // For 80 the limit is 2.89 * 80 = 231.2, so the last block is at 224, since 234 lies beyond
    // it. For 60 the limit is 173.4, so the last block is at 164. The surface is cleared and drawn
    // again, not just extended.
    EXPECT_EQ(FilledColumns(bar->Surface()), BlocksUpTo(224));
    Set({60});
    EXPECT_EQ(FilledColumns(bar->Surface()), BlocksUpTo(164));
    EXPECT_EQ(bar->Value(), 60);
}

TEST_F(CleanerBar, ZeroAndARepeatedValue)
{
    // Zero draws no block, so the frame-only picture stays. Setting the same 40 twice leaves the
    // pixels as they were.
    Set({0});
    EXPECT_EQ(bar->Surface(), empty);
    Set({40});
    const QImage forty = bar->Surface();
    ASSERT_NE(forty, empty);
    Set({40});
    EXPECT_EQ(bar->Surface(), forty);
}

TEST_F(CleanerBar, RefusedValuesLeaveEverythingAsItWas)
{
    Set({30});
    const QImage before = bar->Surface();
    struct Case
    {
        const char *property;
        double value;
        const char *message;
    };
    // Each refusal must raise exactly one message titled "Error" with style 16. Value, Min, Max
    // and the pixels must stay as they were, so a refused set changes no state. Max -0.5 is
    // refused because it lies below Min 0.
    const Case cases[] = {
        {"Value", 101, "Value can NOT be higher than Maximum !"},
        {"Value", -1, "Value can NOT be smaller than minimum !"},
        {"Min", 101, "Minimum can NOT be biger than maximum !"},
        {"Min", -1, "Minimum can NOT be smaller then 0 !"},
        {"Max", -0.5, "Maximum can NOT be smaller than minimum !"},
    };
    for (const Case &c : cases) {
        host.messages.clear();
        const QString property = QString::fromLatin1(c.property);
        if (property == QLatin1String("Value"))
            bar->SetValue(static_cast<int>(c.value));
        else if (property == QLatin1String("Min"))
            bar->SetMin(c.value);
        else
            bar->SetMax(c.value);
        ASSERT_EQ(host.messages.size(), 1u) << c.message;
        EXPECT_EQ(host.messages[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(host.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(host.messages[0].style, 16);
        EXPECT_EQ(bar->Value(), 30);
        EXPECT_EQ(bar->Min(), 0);
        EXPECT_EQ(bar->Max(), 100);
        EXPECT_EQ(bar->Surface(), before);
    }
    // The limits themselves are accepted.
    host.messages.clear();
    // The limit values themselves are accepted without a message: Min equal to Max at 100, Value
    // equal to Max, and Min going back to 0.
    bar->SetMin(100);
    bar->SetMax(100);
    bar->SetValue(100);
    bar->SetMin(0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CleanerBar, AnUnknownLookKeepsTheWorkingTiles)
{
    auto other = NewBar();
    // An unknown look number is stored as given, but the blocks are still drawn with the blue
    // tiles; 0x0076EC is look 1's darkest colour.
    other->SetProgressLook(9);
    EXPECT_EQ(other->ProgressLook(), 9);
    other->SetValue(100);
    EXPECT_EQ(At(other->Surface(), 9, 9), 0x0076ECu);
    // A new look shows in the blocks drawn after it; drawn ones keep theirs.
    Set({50});
    // The block at 4 was drawn blue before the switch and keeps that colour. Values 51 to 54 bring
    // the limit to 156.1, so the new block at 154 is drawn in the grey look. Its centre x = 159
    // shows 0x6B6B6B, the darkest colour the table lists for look 5.
    bar->SetProgressLook(Xp_ProgressBar::LookGreyMetal);
    Set({51, 52, 53, 54});
    EXPECT_EQ(At(bar->Surface(), 9, 9), 0x0076ECu);
    EXPECT_EQ(At(bar->Surface(), 159, 9), 0x6B6B6Bu);
}

TEST_F(CleanerBar, EmptyOrHugeRangesDrawOnlyTheFrame)
{
    // A range of zero width (Max 0) and a wide one (40000) both leave only the frame, and neither
    // raises a message.
    bar->SetMax(0);
    Set({0});
    EXPECT_EQ(bar->Surface(), empty);
    bar->SetMax(40000);
    Set({20000, 40000});
    EXPECT_EQ(bar->Surface(), empty);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CleanerBar, MarqueeMovesWrapsAndClears)
{
    // In marquee style the value given does not set the position; each set moves the group
    // instead, which is why the loop keeps setting 1.
    bar->SetStyle(Xp_ProgressBar::StyleMarquee);
    const QImage &s = bar->Surface();
    const auto tileColour = [](int tile) {
        return tiles::Set(Xp_ProgressBar::LookBlue)[static_cast<size_t>(tile)].pixel(2, 5) &
               0xFFFFFF;
    };
    // Each set moves the group (tile 0, 1, 2, 4 pixels each) 5 pixels right.
    for (int step = 0; step < 3; ++step) {
        Set({1});
        // m is the group's left edge: 4, 9, 14. Each tile is sampled one pixel in from its start
        // (m+1, m+6, m+11), and m+4 is the white gap between tile 0 and tile 1.
        const int m = 4 + 5 * step;
        EXPECT_EQ(At(s, m + 1, 9), tileColour(0)) << step;
        EXPECT_EQ(At(s, m + 6, 9), tileColour(1)) << step;
        EXPECT_EQ(At(s, m + 11, 9), tileColour(2)) << step;
        EXPECT_EQ(At(s, m + 4, 9), kWhite) << step;
        if (step > 0) { // erased behind the group
            EXPECT_EQ(At(s, m - 4, 9), kWhite) << step;
        }
    }
    // The group reaches the right end at M = 284 (the 57th step) and wraps.
    for (int step = 3; step < 57; ++step)
        Set({1});
    // The 57th set puts M at 4 + 5 * 56 = 284, and no tile column is left in the scanned row
    // 3..285.
    EXPECT_EQ(FilledColumns(s), std::vector<int>{});
    Set({1});
    // After the wrap the group starts at x = 2, so tile 0 covers x = 3 over the inner frame ring
    // and tile 2 covers x = 13. On the next set it moves to 7, and x = 2 is white again.
    EXPECT_EQ(At(s, 3, 9), tileColour(0)); // from x = 2, over the inner frame ring
    EXPECT_EQ(At(s, 13, 9), tileColour(2));
    Set({1});
    EXPECT_EQ(At(s, 2, 9), kWhite);
    EXPECT_EQ(At(s, 8, 9), tileColour(0));
    // Once the style is marquee, setting the maximum value clears the group and leaves the
    // frame-only picture.
    Set({100});
    EXPECT_EQ(bar->Surface(), empty);
}

TEST(ProgressBarPictures, FrameAndTilesHaveTheirColours)
{
    const QImage &img = tiles::Frame();
    ASSERT_EQ(img.size(), QSize(59, 13));
    EXPECT_EQ(At(img, 0, 0), kWhite);
    EXPECT_EQ(At(img, 58, 12), kWhite);
    EXPECT_EQ(At(img, 1, 0), 0xADAAA5u);
    EXPECT_EQ(At(img, 1, 1), 0x7B7D7Bu);
    EXPECT_EQ(At(img, 20, 0), 0x6B696Bu);
    EXPECT_EQ(At(img, 20, 1), 0xBDBEBDu);
    EXPECT_EQ(At(img, 20, 2), 0xEFEFEFu);
    EXPECT_EQ(At(img, 20, 6), kWhite);

    struct Row
    {
        int look;
        QRgb top, darkest, bottom;
    };
    const Row rows[] = {
        {0, 0x95E996, 0x28D22B, 0x76E277}, {1, 0x409FFF, 0x0076EC, 0x3399FF},
        {2, 0x5791B9, 0x073B26, 0x37749E}, {3, 0xECD39F, 0xD8A62F, 0xE2C366},
        {4, 0x95B38E, 0x74A66A, 0x98C88C}, {5, 0xCBCBCB, 0x6B6B6B, 0xA8A8A8},
        {6, 0xFFE996, 0xFFD22B, 0xFFE277}, {7, 0xE9A87F, 0xE57E3F, 0xECB899},
    };
    // Lightness is the plain sum of R, G and B. In every look's tiles, row 5 of tile 2 is its
    // darkest row, and at each row tile 1 is lighter than tile 2 and tile 0 lighter than tile 1.
    const auto lightness = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
    for (const Row &r : rows) {
        const auto &set = tiles::Set(r.look);
        ASSERT_EQ(set[2].size(), QSize(8, 10));
        EXPECT_EQ(At(set[2], 5, 0), r.top) << r.look;
        EXPECT_EQ(At(set[2], 5, 5), r.darkest) << r.look;
        EXPECT_EQ(At(set[2], 5, 9), r.bottom) << r.look;
        for (int y = 0; y < 10; ++y) {
            EXPECT_GE(lightness(set[2].pixel(5, y)), lightness(set[2].pixel(5, 5))) << y;
            EXPECT_GT(lightness(set[1].pixel(5, y)), lightness(set[2].pixel(5, y))) << y;
            EXPECT_GT(lightness(set[0].pixel(5, y)), lightness(set[1].pixel(5, y))) << y;
        }
    }
    EXPECT_EQ(At(tiles::Set(4)[2], 5, 2), 0xC3E3BAu);
}

TEST(ProgressBarBag, ReadsAndWritesItsFiveKeys)
{
    testing_support::FakeHost host;
    Xp_ProgressBar bar(nullptr, &host);
    xpcontrols::PropertyBag bag;
    // The keys are written in other cases ("progresslook", "MAX") and still read, so reading
    // ignores case. Min, which the bag does not hold, stays 0.
    bag.WriteLong(QStringLiteral("progresslook"), 1, std::nullopt);
    bag.WriteNumber(QStringLiteral("MAX"), 250, std::nullopt);
    bar.ReadProperties(bag);
    EXPECT_EQ(bar.ProgressLook(), 1);
    EXPECT_EQ(bar.Max(), 250);
    EXPECT_EQ(bar.Min(), 0);

    xpcontrols::PropertyBag written;
    bar.WriteProperties(written);
    // Only the two values that differ from a fresh bar are written, in the order Max then
    // ProgressLook, under their own spelling. A fresh bar writes nothing at all.
    ASSERT_EQ(written.Entries().size(), 2u);
    EXPECT_EQ(written.Entries()[0].key, QStringLiteral("Max"));
    EXPECT_EQ(written.Entries()[1].key, QStringLiteral("ProgressLook"));

    Xp_ProgressBar fresh(nullptr, &host);
    written.Clear();
    fresh.WriteProperties(written);
    EXPECT_TRUE(written.IsEmpty());
}

} // namespace
