// The setters of XPButton: validation, side effects in order, and the keys
// reported to the host.
#include "XPButtonFixture.h"

using namespace xpbutton_test;
using namespace xpcontrols;

// The shape change also moves the caption to centre, but only Shape is reported; no CapAlign key
// appears.
TEST_F(ButtonTest, ParallelogramForcesCentredCaptionWithoutReportingIt)
{
    button->SetCaptionAlign(AlignLeft);
    keys.clear();
    button->SetButtonShape(ShapeParallelogram);
    EXPECT_EQ(button->CaptionAlign(), AlignCenter);
    EXPECT_EQ(keys, list({"Shape"}));
}

// A top-centre picture moves a left caption to centre and reports CapAlign before ImgAlign.
TEST_F(ButtonTest, TopPictureCentresCaptionAndRefusesOtherAlignmentsWhilePresent)
{
    button->SetCaptionAlign(AlignLeft);
    button->SetPicture(encodedPicture(16, 16, "PNG"));
    keys.clear();
    button->SetPictureAlign(PictureTopCenter);
    EXPECT_EQ(button->CaptionAlign(), AlignCenter);
    EXPECT_EQ(keys, list({"CapAlign", "ImgAlign"}));

    keys.clear();
    button->SetCaptionAlign(AlignLeft); // run time: dropped without a word
    EXPECT_EQ(button->CaptionAlign(), AlignCenter);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_TRUE(messages.isEmpty());

    // At design time the refused alignment raises exactly one message, while the alignment still
    // stays centred.
    button->SetDesignMode(true);
    button->SetCaptionAlign(AlignRight);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("When button images are aligned top/bottom center, \r\n"
                                          "button captions can only be center aligned"));
    button->SetDesignMode(false);

    // Once the picture is cleared, other alignments are accepted again.
    button->SetPicture(std::nullopt);
    button->SetCaptionAlign(AlignLeft);
    EXPECT_EQ(button->CaptionAlign(), AlignLeft);
}

// The stored default reads back as PictureSize16; 7 is out of range and is ignored without a key,
// leaving 16 pixels.
TEST_F(ButtonTest, PictureSizeTakesZeroToFourAsEighthsOfPixels)
{
    EXPECT_EQ(button->PictureSize(), PictureSize16); // a stored 0 becomes 16 pixels
    button->SetPictureSize(7);
    EXPECT_EQ(button->PictureSizePx(), 16);
    EXPECT_TRUE(keys.isEmpty());
    // Stretch is taken and reported as ImgSize, and the size in pixels becomes 40 for this 89 by
    // 25 button.
    button->SetPictureSize(PictureStretch);
    EXPECT_EQ(button->PictureSizePx(), 40);
    EXPECT_EQ(button->PictureSize(), PictureStretch);
    EXPECT_EQ(keys, list({"ImgSize"}));
}

// On a command button a true value is dropped without key or message at run time; false is still
// reported as Value.
TEST_F(ButtonTest, ValueTrueIsRefusedOnACommandButton)
{
    button->SetValue(true);
    EXPECT_FALSE(button->Value());
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    button->SetValue(false);
    EXPECT_EQ(keys, list({"Value"}));

    // At design time the same true value raises the message naming command button modes.
    button->SetDesignMode(true);
    button->SetValue(true);
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "This property is not applicable for command button modes.")});
}

// Leaving check mode for command mode clears the value first, so Value is reported before Mode.
TEST_F(ButtonTest, CommandModeClearsTheValueFirst)
{
    button->SetMode(CheckMode);
    button->SetValue(true);
    keys.clear();
    button->SetMode(CommandMode);
    EXPECT_FALSE(button->Value());
    EXPECT_EQ(keys, list({"Value", "Mode"}));
    // 3 is out of range: the mode stays CommandMode.
    button->SetMode(3);
    EXPECT_EQ(button->Mode(), CommandMode);
}

// One case: the locks set beforehand, the new fore colour, whether the hover fore colour should
// take it, and the locks expected after.
struct ForeLockCase
{
    std::int32_t locks;
    COLORREF newFore;
    bool hoverFollows;
    std::int32_t locksAfter;
};

class ForeColorLocks : public ButtonTest, public ::testing::WithParamInterface<ForeLockCase>
{
};

// While the fore lock is held the hover fore colour takes the new colour and cFHover is reported
// before cFore; otherwise only cFore is reported.
TEST_P(ForeColorLocks, HoverForeColorFollowsOnlyWhileLocked)
{
    const ForeLockCase c = GetParam();
    button->SetHoverColorLocks(c.locks);
    const COLORREF hoverBefore = button->HoverForeColor();
    keys.clear();
    button->SetForeColor(c.newFore);
    EXPECT_EQ(button->HoverForeColor(), c.hoverFollows ? c.newFore : hoverBefore);
    EXPECT_EQ(button->HoverColorLocks(), c.locksAfter);
    EXPECT_EQ(keys, c.hoverFollows ? list({"cFHover", "cFore"}) : list({"cFore"}));
}

// LockBoth and LockForeOnly hold the fore lock; LockBackOnly and LockNone do not, and no case
// changes the locks.
INSTANTIATE_TEST_SUITE_P(
    XPButton, ForeColorLocks,
    ::testing::Values(ForeLockCase{LockBoth, RGB(1, 2, 3), true, LockBoth},
                      ForeLockCase{LockForeOnly, RGB(1, 2, 3), true, LockForeOnly},
                      ForeLockCase{LockBackOnly, RGB(1, 2, 3), false, LockBackOnly},
                      ForeLockCase{LockNone, RGB(1, 2, 3), false, LockNone}));

// Setting the fore colour it already has reports no key.
TEST_F(ButtonTest, ForeColorUnchangedDoesNothing)
{
    button->SetForeColor(button->ForeColor());
    EXPECT_TRUE(keys.isEmpty());
}

// One case: which hover colour is set, the locks before, whether the second value equals the
// normal colour, and the locks expected after.
struct HoverLockMove
{
    bool fore; // HoverForeColor, else HoverBackColor
    std::int32_t locks;
    bool sameAsNormal;
    std::int32_t locksAfter;
};

class HoverColorLockMoves : public ButtonTest, public ::testing::WithParamInterface<HoverLockMove>
{
};

// A hover colour set apart from its normal colour gives up its lock, while one equal to the normal
// colour keeps it.
TEST_P(HoverColorLockMoves, OwnHoverColourReleasesItsLock)
{
    const HoverLockMove c = GetParam();
    button->SetBackColor(RGB(9, 9, 9));
    button->SetForeColor(RGB(8, 8, 8));
    button->SetHoverColorLocks(c.locks);
    if (c.fore) {
        button->SetHoverForeColor(RGB(1, 1, 1));
        button->SetHoverForeColor(c.sameAsNormal ? button->ForeColor() : RGB(2, 2, 2));
    } else {
        button->SetHoverBackColor(RGB(1, 1, 1));
        // The locks are set again after the first hover back setter, so the second setter starts
        // from the case's locks.
        button->SetHoverColorLocks(c.locks);
        button->SetHoverBackColor(c.sameAsNormal ? button->BackColor() : RGB(2, 2, 2));
    }
    EXPECT_EQ(button->HoverColorLocks(), c.locksAfter);
}

INSTANTIATE_TEST_SUITE_P(XPButton, HoverColorLockMoves,
                         ::testing::Values(HoverLockMove{true, LockBoth, false, LockBackOnly},
                                           HoverLockMove{true, LockForeOnly, false, LockNone},
                                           HoverLockMove{true, LockBackOnly, true, LockBackOnly},
                                           HoverLockMove{false, LockBoth, true, LockBoth},
                                           HoverLockMove{false, LockBoth, false, LockForeOnly},
                                           HoverLockMove{false, LockBackOnly, false, LockNone},
                                           HoverLockMove{false, LockForeOnly, false,
                                                         LockForeOnly}));

// A system colour is resolved to its palette RGB for BackColor and the scheme, while the following
// hover colour takes the system value itself.
TEST_F(ButtonTest, BackColorStoresRgbButHandsTheSystemValueToTheHoverColour)
{
    button->SetBackColor(RGB(5, 6, 7));
    button->SetHoverColorLocks(LockBoth);
    keys.clear();
    button->SetBackColor(kSysFace);
    EXPECT_EQ(button->BackColor(), kFace);
    EXPECT_EQ(button->Scheme().faceColor, kFace);
    EXPECT_EQ(button->HoverBackColor(), kSysFace);
    // The hover back colour then differs from the stored BackColor, so its lock is dropped and
    // LockForeOnly remains.
    EXPECT_EQ(button->HoverColorLocks(), LockForeOnly); // released by the unresolved value
    EXPECT_EQ(keys, list({"cBHover", "cBack"}));
}

// With a gradient, the following hover back colour tracks the gradient colour; with no gradient it
// goes back to the back colour.
TEST_F(ButtonTest, GradientModeMovesTheFollowingHoverBackColour)
{
    button->SetBackColor(RGB(5, 6, 7));
    button->SetGradientColor(RGB(50, 60, 70));
    button->SetHoverColorLocks(LockBoth);
    button->SetGradientMode(GradientVertical);
    EXPECT_EQ(button->HoverBackColor(), RGB(50, 60, 70));
    button->SetGradientColor(RGB(1, 1, 1));
    EXPECT_EQ(button->HoverBackColor(), RGB(1, 1, 1));
    button->SetGradientMode(GradientNone);
    EXPECT_EQ(button->HoverBackColor(), RGB(5, 6, 7));
    // 5 is out of range: the gradient mode stays GradientNone.
    button->SetGradientMode(5);
    EXPECT_EQ(button->GradientMode(), GradientNone);
}

// Setting both locks copies each normal colour over its hover colour and reports cBHover, cFHover
// and LockHover in that order.
TEST_F(ButtonTest, HoverColorLocksSetsTheFollowingColoursAndReportsThem)
{
    button->SetBackColor(RGB(5, 6, 7));
    button->SetForeColor(RGB(1, 2, 3));
    button->SetHoverBackColor(RGB(9, 9, 9));
    button->SetHoverForeColor(RGB(8, 8, 8));
    keys.clear();
    button->SetHoverColorLocks(LockBoth);
    EXPECT_EQ(button->HoverBackColor(), RGB(5, 6, 7));
    EXPECT_EQ(button->HoverForeColor(), RGB(1, 2, 3));
    EXPECT_EQ(keys, list({"cBHover", "cFHover", "LockHover"}));
    keys.clear();
    // 7 is stored and reported as given.
    button->SetHoverColorLocks(7); // no range test
    EXPECT_EQ(button->HoverColorLocks(), 7);
    EXPECT_EQ(keys, list({"LockHover"}));
}

// An icon sets the pointer to custom and reports mPointer before mIcon; clearing the icon leaves
// the pointer and reports nothing.
TEST_F(ButtonTest, MouseIconSetsTheCustomPointer)
{
    button->SetMouseIcon(encodedPicture(16, 16, "ICO"));
    EXPECT_EQ(button->MousePointer(), PointerCustom);
    EXPECT_EQ(keys, list({"mPointer", "mIcon"}));
    keys.clear();
    button->SetMouseIcon(std::nullopt); // clearing changes nothing else
    EXPECT_EQ(button->MousePointer(), PointerCustom);
    EXPECT_TRUE(keys.isEmpty());

    button->SetMousePointer(0);
    button->SetDesignMode(true);
    // At design time a PNG is refused with a single message and the pointer stays 0.
    button->SetMouseIcon(encodedPicture(16, 16, "PNG")); // not an icon or cursor
    EXPECT_EQ(button->MousePointer(), 0);
    EXPECT_EQ(messages.size(), 1);
}

// At run time the request is dropped without keys; at design time it restores the system face, no
// gradient and both locks, and the flag still reads false.
TEST_F(ButtonTest, ResetDefaultColorsActsOnlyAtDesignTime)
{
    button->SetBackColor(RGB(1, 1, 1));
    button->SetGradientMode(GradientVertical);
    keys.clear();
    button->SetResetDefaultColors(true);
    EXPECT_FALSE(button->ResetDefaultColors());
    EXPECT_EQ(button->BackColor(), RGB(1, 1, 1));
    EXPECT_TRUE(keys.isEmpty());

    button->SetDesignMode(true);
    button->SetResetDefaultColors(true);
    EXPECT_FALSE(button->ResetDefaultColors());
    EXPECT_EQ(button->BackColor(), kSysFace);
    EXPECT_EQ(button->GradientMode(), GradientNone);
    EXPECT_EQ(button->GradientColor(), kSysFace);
    EXPECT_EQ(button->HoverColorLocks(), LockBoth);
    // The stored back colour is the system value, while the scheme holds its palette RGB.
    EXPECT_EQ(button->Scheme().faceColor, kFace);
    ASSERT_GE(keys.size(), 2);
    // Other keys may come first; the last two must be cGradient then cBack.
    EXPECT_EQ(keys.mid(keys.size() - 2), list({"cGradient", "cBack"}));
}

// With EtchedFlat the corner pixel (0, 24) is cut from the mask only while enabled; disabling
// reports Enabled, restores the corner and leaves painting running.
TEST_F(ButtonTest, EnabledUnchangedDoesNothingAndStyle3ReshapesOnChange)
{
    button->SetButtonStyle(EtchedFlat);
    keys.clear();
    button->SetEnabled(true);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_FALSE(button->mask().contains(QPoint(0, 24)));
    button->SetEnabled(false);
    EXPECT_EQ(keys, list({"Enabled"}));
    EXPECT_TRUE(button->mask().contains(QPoint(0, 24))); // style 3 trims only while enabled
    EXPECT_FALSE(button->PaintSuspended());
}

// Disabling the container neither changes Enabled nor the mask, and re-enabling it does not
// re-enable a button disabled on its own.
TEST_F(ButtonTest, EnabledIsTheButtonsOwnSettingWhateverItsContainer)
{
    button->SetButtonStyle(EtchedFlat);
    keys.clear();
    container->setEnabled(false);
    EXPECT_TRUE(button->Enabled());
    EXPECT_FALSE(button->mask().contains(QPoint(0, 24))); // still trimmed as enabled
    button->SetEnabled(false);
    EXPECT_EQ(keys, list({"Enabled"}));
    container->setEnabled(true);
    EXPECT_FALSE(button->Enabled());
    EXPECT_TRUE(button->mask().contains(QPoint(0, 24)));
    button->SetEnabled(true);
    EXPECT_TRUE(button->Enabled());
    EXPECT_FALSE(button->mask().contains(QPoint(0, 24)));
}

// The ambient default sets the defaultLook bit, and turning ShowFocusRect off clears it and
// reports Focus.
TEST_F(ButtonTest, ShowFocusRectClearsTheDefaultLookAtRunTime)
{
    button->AmbientDisplayAsDefault(true);
    EXPECT_EQ(button->StateBits() & defaultLook, defaultLook);
    button->SetShowFocusRect(false);
    EXPECT_EQ(button->StateBits() & defaultLook, 0);
    EXPECT_EQ(keys, list({"Focus"}));
}

// Each out-of-range value is ignored without a key, so every property keeps its default.
TEST_F(ButtonTest, SettersIgnoreValuesOutOfRange)
{
    button->SetButtonStyle(8);
    button->SetCaptionAlign(-1);
    button->SetCaptionStyle(3);
    button->SetButtonShape(7);
    button->SetPictureAlign(6);
    EXPECT_EQ(button->ButtonStyle(), Classic3D);
    EXPECT_EQ(button->CaptionAlign(), AlignCenter);
    EXPECT_EQ(button->CaptionStyle(), CaptionFlat);
    EXPECT_EQ(button->ButtonShape(), ShapeRectangle);
    EXPECT_EQ(button->PictureAlign(), PictureLeftEdge);
    EXPECT_TRUE(keys.isEmpty());
}

// The key comes from the last single ampersand; a doubled one is a literal. With no single
// ampersand the key from the previous caption stays, and a trailing ampersand gives no key.
TEST_F(ButtonTest, CaptionTakesTheAccessKeyFromTheLastSingleAmpersand)
{
    const struct
    {
        const char *caption;
        QChar key;
    } cases[] = {{"&Start", u'S'},
                 {"Save && &Quit", u'Q'},
                 {"A&b && c", u'b'},
                 {"Fish && Chips", u'b'},
                 {"Trailing&", QChar()}};
    for (const auto &c : cases) {
        button->SetCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(button->AccessKey(), c.key) << c.caption;
        // The caption is stored exactly as given, ampersands included.
        EXPECT_EQ(button->Caption(), QString::fromUtf8(c.caption));
    }
}

// Bold sets the font weight to 700 and underline sets the underline flag, with italic left at 0; a
// single Font key is reported.
TEST_F(ButtonTest, FontStyleSetsBoldItalicUnderline)
{
    button->SetFontStyle(FontStyleBold | FontStyleUnderline);
    EXPECT_EQ(button->FontStyle(), FontStyleBold | FontStyleUnderline);
    ASSERT_NE(button->CaptionLogFont(), nullptr);
    EXPECT_EQ(button->CaptionLogFont()->lfWeight, 700);
    EXPECT_EQ(button->CaptionLogFont()->lfUnderline, 1);
    EXPECT_EQ(button->CaptionLogFont()->lfItalic, 0);
    EXPECT_EQ(keys, list({"Font"}));
}

// The group is kept as dynamic properties on the container: a count and one numbered slot per
// option button.
TEST_F(ButtonTest, OptionButtonsOfOneContainerClearEachOther)
{
    XPButton *second = new XPButton(container.get());
    XPButton *third = new XPButton(container.get());
    for (XPButton *b : {button, second, third})
        b->SetMode(OptionMode);
    EXPECT_EQ(container->property("xb_OptCount").toInt(), 3);
    button->SetValue(true);
    // Selecting the second button clears the first.
    second->SetValue(true);
    EXPECT_FALSE(button->Value());
    EXPECT_TRUE(second->Value());
    EXPECT_TRUE(third->OptionToggle(2));

    // Leaving the group shifts the slots down: button in slot 1, third in slot 2, and slot 3
    // removed.
    second->SetMode(CheckMode); // leaves the group
    EXPECT_EQ(container->property("xb_OptCount").toInt(), 2);
    EXPECT_EQ(container->property("xb_Obj1").value<QObject *>(), button);
    EXPECT_EQ(container->property("xb_Obj2").value<QObject *>(), third);
    EXPECT_FALSE(container->property("xb_Obj3").isValid());

    delete third; // a destroyed button leaves its slot
    // With no option buttons left, the count and slot properties are removed from the container.
    button->SetMode(CommandMode);
    EXPECT_FALSE(container->property("xb_OptCount").isValid());
    EXPECT_FALSE(container->property("xb_Obj1").isValid());
}

// While drawing is delayed the resize sequence leaves the caption rectangle as it was; once
// resumed it recomputes and the back buffer becomes 120 by 40.
TEST_F(ButtonTest, DelayDrawingSuspendsPaintAndTheResizeSequence)
{
    button->SetCaption(QStringLiteral("Go"));
    const RECT before = button->CaptionRect();
    button->DelayDrawing(true);
    button->resize(120, 40);
    button->ResizeSequence();
    EXPECT_EQ(button->CaptionRect(), before);
    button->DelayDrawing(false);
    button->ResizeSequence();
    EXPECT_NE(button->CaptionRect(), before);
    EXPECT_EQ(button->BackBufferImage().size(), QSize(120, 40));
}

TEST_F(ButtonTest, BlueFramePaintsItsShadedFaceAndTheCaption)
{
    button->SetButtonStyle(BlueFrame);
    button->SetBackColor(RGB(0, 0, 0));
    button->SetForeColor(RGB(250, 250, 250));
    button->SetCaption(QStringLiteral("开启监控"));
    const QImage image = button->BackBufferImage();
    ASSERT_EQ(image.size(), QSize(89, 25));
    // A black back colour gives the face RGB(48, 48, 0); row 12 of 25 is
    // shaded by -12, with the blue (0) in proportion.
    EXPECT_EQ(host::gdi::FromQColor(image.pixelColor(5, 12)), RGB(36, 36, 0));
    // Counts pixels exactly in the fore colour, so the caption must have drawn some solid ink.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += host::gdi::FromQColor(image.pixelColor(x, y)) == RGB(250, 250, 250);
    EXPECT_GT(ink, 10);
}

// Stored keys are read without regard to case; reading an empty bag puts every property back to
// its default.
TEST_F(ButtonTest, ReadTakesStoredSettingsAndDefaultsForAbsentKeys)
{
    PropertyBag stored;
    stored.WriteText(QStringLiteral("Caption"), QStringLiteral("开始清除"), std::nullopt);
    stored.WriteLong(QStringLiteral("BackStyle"), 2, std::nullopt);
    stored.WriteLong(QStringLiteral("capalign"), 0, std::nullopt); // keys ignore case
    stored.WriteColor(QStringLiteral("cGradient"), 0, std::nullopt);
    stored.WriteBoolean(QStringLiteral("Enabled"), false, std::nullopt);
    button->Read(stored);
    EXPECT_EQ(button->Caption(), QStringLiteral("开始清除"));
    EXPECT_EQ(button->ButtonStyle(), 2);
    EXPECT_EQ(button->CaptionAlign(), 0);
    EXPECT_EQ(button->GradientColor(), 0);
    EXPECT_FALSE(button->Enabled());

    button->Read(PropertyBag());
    EXPECT_EQ(button->Caption(), QString());
    EXPECT_EQ(button->ButtonStyle(), 0);
    EXPECT_EQ(button->CaptionAlign(), 2);
    EXPECT_EQ(button->GradientColor(), static_cast<COLORREF>(0x8000000F));
    EXPECT_EQ(button->Mode(), CommandMode);
    EXPECT_TRUE(button->Enabled());
    // With no stored back colour, the button takes its container's Window colour, here RGB(90, 80,
    // 70) from the fixed palette.
    EXPECT_EQ(button->BackColor(), // the container's
              host::gdi::FromQColor(container->palette().color(QPalette::Window)));
}
