// XPButton's stored form: what a new control writes, what a stored one reads
// back, and that a read control is the one its setters would have built.
#include "XPButtonFixture.h"

using namespace xpbutton_test;
using namespace xpcontrols;

namespace {

QStringList keysOf(const PropertyBag &bag)
{
    QStringList keys;
    for (const PropertyBag::Entry &entry : bag.Entries())
        keys << entry.key;
    return keys;
}

class StoredFormTest : public ButtonTest
{
protected:
    // A button read from a bag on the same container, at the fixture's size.
    XPButton *readButton(const PropertyBag &bag)
    {
        auto *read = new XPButton(container.get());
        read->resize(89, 25);
        read->Read(bag);
        return read;
    }
};

} // namespace

TEST_F(StoredFormTest, NewControlWritesOnlyWhatDiffersFromTheDefaults)
{
    auto *fresh = new XPButton(container.get());
    QStringList notified;
    QObject::connect(fresh, &XPButton::PropertyChanged,
                     [&](const QString &key) { notified << key; });
    fresh->Initialise(QStringLiteral("XPButton1"));
    EXPECT_EQ(notified, list({"Caption", "CapAlign", "Focus", "cFHover", "cBHover"}));

    PropertyBag bag;
    fresh->Write(bag);
    EXPECT_EQ(keysOf(bag), list({"Caption", "Font", "cGradient", "Mode", "Value", "cBack"}));
    EXPECT_FALSE(bag.Contains(QStringLiteral("CapAlign")));
    EXPECT_EQ(bag.ReadText(QStringLiteral("Caption"), {}), QStringLiteral("XPButton1"));
    EXPECT_EQ(bag.ReadColor(QStringLiteral("cGradient"), -1), 0);
    EXPECT_EQ(bag.ReadLong(QStringLiteral("Mode"), -1), 0);
    EXPECT_EQ(bag.ReadBoolean(QStringLiteral("Value"), true), false);
    EXPECT_EQ(bag.ReadColor(QStringLiteral("cBack"), 0), static_cast<std::int32_t>(kSysFace));
}

TEST_F(StoredFormTest, NameAsCaptionTakesNoAccessKey)
{
    auto *fresh = new XPButton(container.get());
    fresh->Initialise(QStringLiteral("Save&Quit"));
    EXPECT_EQ(fresh->Caption(), QStringLiteral("Save&Quit"));
    EXPECT_TRUE(fresh->AccessKey().isNull());
}

TEST_F(StoredFormTest, CaptionAlignRoundTripsAndAnAbsentKeyReadsCentred)
{
    button->SetCaptionAlign(AlignLeft);
    PropertyBag bag;
    button->Write(bag);
    EXPECT_EQ(readButton(bag)->CaptionAlign(), AlignLeft);
    bag.Remove(QStringLiteral("CapAlign"));
    EXPECT_EQ(readButton(bag)->CaptionAlign(), AlignCenter);
}

TEST_F(StoredFormTest, HoverBackKeyIsWrittenAsCBhoverAndReadInAnyCase)
{
    button->SetHoverBackColor(RGB(1, 2, 3));
    PropertyBag written;
    button->Write(written);
    EXPECT_TRUE(keysOf(written).contains(QStringLiteral("cBhover")));
    for (const char *key : {"cBhover", "cBHover", "CBHOVER", "cbhover"}) {
        PropertyBag bag;
        bag.WriteColor(QString::fromLatin1(key), RGB(1, 2, 3), std::nullopt);
        EXPECT_EQ(readButton(bag)->HoverBackColor(), RGB(1, 2, 3)) << key;
    }
    // Absent, it follows the back colour just read.
    PropertyBag bag;
    bag.WriteColor(QStringLiteral("cBack"), RGB(9, 8, 7), std::nullopt);
    EXPECT_EQ(readButton(bag)->HoverBackColor(), RGB(9, 8, 7));
}

TEST_F(StoredFormTest, StoredIconWithoutPointerCodeEndsAtPointerZero)
{
    PropertyBag bag;
    bag.WritePicture(QStringLiteral("mIcon"), encodedPicture(16, 16, "ICO"));
    XPButton *read = readButton(bag);
    EXPECT_TRUE(read->MouseIcon().has_value());
    EXPECT_EQ(read->MousePointer(), PointerDefault);
    bag.WriteInteger(QStringLiteral("mPointer"), PointerCustom, std::nullopt);
    EXPECT_EQ(readButton(bag)->MousePointer(), PointerCustom);
}

TEST_F(StoredFormTest, ReadControlIsTheOneItsSettersBuildAndWritesTheSameBag)
{
    button->SetButtonStyle(BlueFrame);
    button->SetFont(FontObject{QStringLiteral("宋体"), 9, 700, false, true, false, 134});
    button->SetCaption(QStringLiteral("开始&清除"));
    button->SetCaptionStyle(CaptionEngraved);
    button->SetForeColor(RGB(10, 20, 30));
    button->SetGradientColor(RGB(200, 100, 50));
    button->SetGradientMode(GradientVertical);
    button->SetBackColor(kSysFace);
    button->SetHoverForeColor(RGB(250, 0, 0));
    button->SetMode(CheckMode);
    button->SetValue(true);
    button->SetPicture(encodedPicture(12, 12, "PNG"));
    button->SetPictureAlign(PictureRightOfCaption);
    button->SetPictureSize(PictureSize24);
    button->SetShowFocusRect(false);
    PropertyBag bag;
    button->Write(bag);

    XPButton *read = readButton(bag);
    EXPECT_EQ(read->BackColor(), kFace); // the setter stored it resolved
    EXPECT_EQ(read->AccessKey(), button->AccessKey());
    EXPECT_EQ(read->CaptionRect(), button->CaptionRect());
    EXPECT_EQ(read->PictureRect(), button->PictureRect());
    EXPECT_EQ(read->BackBufferImage(), button->BackBufferImage());
    PropertyBag again;
    read->Write(again);
    EXPECT_EQ(again, bag);
}

TEST_F(StoredFormTest, ReadOptionButtonJoinsItsGroupAndReadsWithoutSetters)
{
    button->SetMode(OptionMode);
    PropertyBag bag;
    bag.WriteLong(QStringLiteral("Mode"), OptionMode, std::nullopt);
    bag.WriteBoolean(QStringLiteral("Value"), true, std::nullopt);
    bag.WriteBoolean(QStringLiteral("Enabled"), false, std::nullopt);
    bag.WriteLong(QStringLiteral("LockHover"), 7, std::nullopt); // no range test
    button->SetValue(true);
    XPButton *read = readButton(bag);
    EXPECT_EQ(container->property("xb_OptCount").toInt(), 2);
    EXPECT_FALSE(button->Value()); // joining as True clears the others
    EXPECT_TRUE(read->Value());
    EXPECT_FALSE(read->Enabled());
    EXPECT_EQ(read->HoverColorLocks(), 7);
    EXPECT_FALSE(read->PaintSuspended());
}

// A system colour given to a new control's BackColor is stored as the RGB it
// stands for; the hover back colour keeps the value as given, so it is
// written apart, and a change of it releases the back lock.
TEST_F(StoredFormTest, SystemBackColorIsWrittenResolvedBesideTheHoverColourAsGiven)
{
    struct Case
    {
        COLORREF backColor;
        COLORREF writtenBack;
        std::optional<std::int32_t> lockHover; // absent: the default 0
    } const cases[] = {
        {kSysFace, kFace, std::nullopt}, // already the hover colour: the lock holds
        {static_cast<COLORREF>(0x80000005u), RGB(90, 80, 70), LockForeOnly}, // the window's
    };
    for (const Case &c : cases) {
        auto *fresh = new XPButton(container.get());
        fresh->Initialise(QStringLiteral("XPButton1"));
        fresh->SetBackColor(c.backColor);
        PropertyBag bag;
        fresh->Write(bag);
        EXPECT_EQ(bag.ReadColor(QStringLiteral("cBack"), -1), c.writtenBack) << c.backColor;
        EXPECT_EQ(bag.ReadColor(QStringLiteral("cBhover"), -1), c.backColor);
        EXPECT_EQ(bag.Contains(QStringLiteral("LockHover")), c.lockHover.has_value());
        EXPECT_EQ(bag.ReadLong(QStringLiteral("LockHover"), LockBoth),
                  c.lockHover.value_or(LockBoth));
        // Read back, the control is the one written.
        PropertyBag again;
        readButton(bag)->Write(again);
        EXPECT_EQ(again, bag);
        delete fresh;
    }
}

// A disabled container leaves its buttons' own setting alone, and so their
// stored form.
TEST_F(StoredFormTest, EnabledIsWrittenFromTheButtonsOwnSetting)
{
    container->setEnabled(false);
    ASSERT_FALSE(button->isEnabled());
    ASSERT_TRUE(button->Enabled());
    PropertyBag bag;
    button->Write(bag);
    EXPECT_FALSE(bag.Contains(QStringLiteral("Enabled")));
    container->setEnabled(true);
    EXPECT_TRUE(readButton(bag)->isEnabled());

    button->SetEnabled(false);
    container->setEnabled(false);
    PropertyBag disabled;
    button->Write(disabled);
    EXPECT_EQ(disabled.ReadBoolean(QStringLiteral("Enabled"), true), false);
}
