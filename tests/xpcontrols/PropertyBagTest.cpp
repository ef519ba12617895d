/*
 * Checks the property bag that the xpcontrols keep their settings in. Keys are matched without
 * regard to case, reads fall back to the default the caller passes, and writes drop a value equal
 * to its default. The JSON array form is expected to read back into an equal bag. Each test fills
 * a bag through the Write methods, then inspects it through the Read methods, Entries() and
 * IsEmpty(), or sends it through ToJson and FromJson. FromJson gives an empty optional for a
 * malformed array and, given a string pointer, a message naming the key; WindowLayout::FromJson
 * puts the control's name in front of it.
 */
#include "xpcontrols/PropertyBag.h"
#include "xpcontrols/WindowLayout.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using xpcontrols::FontObject;
using xpcontrols::PictureObject;
using xpcontrols::PropertyBag;

namespace {

TEST(PropertyBag, KeysMatchWithoutRegardToCase)
{
    PropertyBag bag;
    // The last argument is the default; 0x00FF00 differs from it, so the value is stored under the
    // spelling written here.
    bag.WriteColor(QStringLiteral("cBhover"), 0x00FF00, 0x8000000F);
    EXPECT_EQ(bag.ReadColor(QStringLiteral("cBHover"), 0), 0x00FF00);
    EXPECT_EQ(bag.ReadColor(QStringLiteral("CBHOVER"), 0), 0x00FF00);
    // Writing under another spelling replaces the value in its place.
    bag.WriteLong(QStringLiteral("Mode"), 1, std::nullopt);
    // With "Mode" written in between, two entries with the colour still first show that this write
    // replaced the stored value in place, taking the new spelling "cBHover", rather than adding a
    // third entry.
    bag.WriteColor(QStringLiteral("cBHover"), 0x0000FF, 0x8000000F);
    ASSERT_EQ(bag.Entries().size(), 2u);
    EXPECT_EQ(bag.Entries()[0].key, QStringLiteral("cBHover"));
    EXPECT_EQ(bag.ReadColor(QStringLiteral("cbhover"), 0), 0x0000FF);
}

TEST(PropertyBag, AbsentKeysReadAsTheirDefaults)
{
    // A const bag is enough: reading never adds an entry, and each Read returns exactly the
    // default passed when the key is absent.
    const PropertyBag bag;
    EXPECT_EQ(bag.ReadLong(QStringLiteral("CapAlign"), 2), 2);
    EXPECT_EQ(bag.ReadInteger(QStringLiteral("ImgSize"), 16), 16);
    EXPECT_TRUE(bag.ReadBoolean(QStringLiteral("Focus"), true));
    EXPECT_EQ(bag.ReadNumber(QStringLiteral("Max"), 100), 100);
    EXPECT_EQ(bag.ReadText(QStringLiteral("Caption"), QStringLiteral("XPContainer")),
              QStringLiteral("XPContainer"));
    EXPECT_EQ(bag.ReadColor(QStringLiteral("cFore"), static_cast<std::int32_t>(0x80000012)),
              static_cast<std::int32_t>(0x80000012));
    EXPECT_EQ(bag.ReadFont(QStringLiteral("Font"), FontObject{}), FontObject{});
    // ReadPicture takes no default, so an absent picture is an empty optional.
    EXPECT_FALSE(bag.ReadPicture(QStringLiteral("Image")).has_value());
}

TEST(PropertyBag, ValuesEqualToTheirDefaultsAreNotStored)
{
    PropertyBag bag;
    // Every write here passes a value equal to its own default, so none of them stores anything.
    bag.WriteText(QStringLiteral("Caption"), QStringLiteral("XPContainer"),
                  QStringLiteral("XPContainer"));
    bag.WriteLong(QStringLiteral("CapAlign"), 2, 2);
    bag.WriteBoolean(QStringLiteral("Focus"), true, true);
    bag.WriteNumber(QStringLiteral("Min"), 0, 0);
    bag.WriteColor(QStringLiteral("cGradient"), static_cast<std::int32_t>(0x8000000F),
                   static_cast<std::int32_t>(0x8000000F));
    bag.WriteInteger(QStringLiteral("mPointer"), 0, 0);
    // An empty optional picture counts as nothing to store.
    bag.WritePicture(QStringLiteral("Image"), std::nullopt);
    EXPECT_TRUE(bag.IsEmpty());

    // Without a default the value is always written; a later write of the
    // default removes what was stored.
    bag.WriteLong(QStringLiteral("Mode"), 0, std::nullopt);
    // The entries go from Mode, to Mode and Style, and back to Mode alone once Style is written as
    // its default 0.
    bag.WriteLong(QStringLiteral("Style"), 1, 0);
    bag.WriteLong(QStringLiteral("Style"), 0, 0);
    ASSERT_EQ(bag.Entries().size(), 1u);
    EXPECT_EQ(bag.Entries()[0].key, QStringLiteral("Mode"));
}

// Every kind of value, written in a chosen order, survives the layout
// document's JSON form with its kind, its key spelling and its order.
TEST(PropertyBag, EveryKindRoundTripsInWriteOrder)
{
    // Name, size, weight, underline and charset are all set, so the round trip must carry each
    // field of the font object.
    FontObject song;
    song.name = QStringLiteral("宋体");
    song.size = 9;
    song.weight = 700;
    song.underline = true;
    song.charset = 134;
    // The length 10 is given because the bytes hold a zero; built from the pointer alone, the
    // QByteArray would stop at it.
    const PictureObject picture{QByteArray("\x89PNG\r\n\x1a\n\0\x01", 10)};

    PropertyBag bag;
    // The trailing space is part of the caption and must survive, since the bags are compared
    // whole.
    bag.WriteText(QStringLiteral("Caption"), QStringLiteral("提示窗口 "), QString());
    bag.WriteFont(QStringLiteral("Font"), song);
    bag.WriteColor(QStringLiteral("cFore"), static_cast<std::int32_t>(0x80000012), 0);
    bag.WriteColor(QStringLiteral("cBhover"), 0x7BED9F, 0);
    // With no default, false is still stored; "Enabled" is stored because false differs from its
    // default true.
    bag.WriteBoolean(QStringLiteral("Value"), false, std::nullopt);
    bag.WriteBoolean(QStringLiteral("Enabled"), false, true);
    // -70000 lies outside the 16-bit range, which a Long must still hold; -32768 below is the
    // lowest signed 16-bit value, which an Integer accepts while 40000 is refused.
    bag.WriteLong(QStringLiteral("Mode"), -70000, std::nullopt);
    bag.WriteNumber(QStringLiteral("Max"), 250.5, 100);
    bag.WriteInteger(QStringLiteral("ImgSize"), -32768, 16);
    bag.WritePicture(QStringLiteral("Image"), picture);

    // The bag goes through JSON text and back, so the text form is tested, not only the
    // QJsonArray.
    const QByteArray text = QJsonDocument(bag.ToJson()).toJson();
    const auto back = PropertyBag::FromJson(QJsonDocument::fromJson(text).array());
    ASSERT_TRUE(back.has_value()) << text.constData();
    EXPECT_EQ(*back, bag) << text.constData();

    QStringList keys;
    for (const auto &entry : back->Entries())
        keys << entry.key;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Caption"), QStringLiteral("Font"),
                                 QStringLiteral("cFore"), QStringLiteral("cBhover"),
                                 QStringLiteral("Value"), QStringLiteral("Enabled"),
                                 QStringLiteral("Mode"), QStringLiteral("Max"),
                                 QStringLiteral("ImgSize"), QStringLiteral("Image")}));
    // Reading back false against a default of true shows the stored value, not the default, was
    // found.
    EXPECT_EQ(back->ReadBoolean(QStringLiteral("Enabled"), true), false);
    // The lowercase "font" still finds the entry written as "Font".
    EXPECT_EQ(back->ReadFont(QStringLiteral("font"), FontObject{}).name, QStringLiteral("宋体"));
    // Colours are written as #RRGGBB (red in the low byte of the value).
    EXPECT_TRUE(text.contains("\"#9FED7B\"")) << text.constData();
    // 0x7BED9F has 9F in its low byte, so it is written as #9FED7B; a value with its top bit set,
    // as 0x80000012, is written as that hex text instead.
    EXPECT_TRUE(text.contains("\"0x80000012\"")) << text.constData();
}

TEST(PropertyBag, MalformedDocumentsAreRefused)
{
    const auto parse = [](const char *json) {
        return PropertyBag::FromJson(QJsonDocument::fromJson(json).array());
    };
    // The first document is accepted; each later one changes a single thing: a fractional Long, an
    // Integer too large, a colour string too short, no key, and an unknown type.
    EXPECT_TRUE(parse(R"([{"key":"Style","type":"Long","value":1}])").has_value());
    EXPECT_FALSE(parse(R"([{"key":"Style","type":"Long","value":1.5}])").has_value());
    EXPECT_FALSE(parse(R"([{"key":"Style","type":"Integer","value":40000}])").has_value());
    EXPECT_FALSE(parse(R"([{"key":"cFore","type":"Color","value":"#12"}])").has_value());
    EXPECT_FALSE(parse(R"([{"type":"Long","value":1}])").has_value());
    EXPECT_FALSE(parse(R"([{"key":"X","type":"Blob","value":1}])").has_value());
}

// A number a font cannot hold is refused when the form is read, with the
// error naming the key and the field; a size of 1e300 once reached a
// conversion beyond the font height's integer type.
TEST(PropertyBag, FontNumbersOutOfRangeAreRefusedNamingTheKey)
{
    // Accepted edges sit beside refused neighbours: size 0.5 and 2160 pass while 0, -9 and 2160.5
    // fail, weight 1000 passes while 400.5 and 1e10 fail, charset 255 passes and 256 fails; a size
    // given as text fails as well.
    const struct
    {
        const char *font;
        const char *error; // empty: the form is read
    } cases[] = {
        {R"("size":1e300)", "the value of Font cannot be read: its size is not a number of points "
                            "above 0 and up to 2160"},
        {R"("size":0)", "its size"},
        {R"("size":-9)", "its size"},
        {R"("size":2160.5)", "its size"},
        {R"("size":"9")", "its size"},
        {R"("weight":1e10)", "its weight is not a whole number from 0 to 1000"},
        {R"("weight":400.5)", "its weight"},
        {R"("charset":256)", "its charset is not a whole number from 0 to 255"},
        {R"("size":2160,"weight":1000,"charset":255)", ""},
        {R"("size":0.5,"weight":0,"charset":0)", ""},
        {R"("name":"宋体")", ""},
    };
    for (const auto &c : cases) {
        const QByteArray json =
            QByteArray(R"([{"key":"Font","type":"Font","value":{)") + c.font + "}}]";
        SCOPED_TRACE(json.toStdString());
        QString error;
        const auto bag = PropertyBag::FromJson(QJsonDocument::fromJson(json).array(), &error);
        // An empty expected error means the document must be read and must come back equal after
        // another round trip.
        if (*c.error == '\0') {
            ASSERT_TRUE(bag.has_value()) << error.toStdString();
            EXPECT_EQ(PropertyBag::FromJson(bag->ToJson()), bag);
            continue;
        }
        EXPECT_FALSE(bag.has_value());
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
        // The message must hold both the field's phrase and the key, so a reader knows which entry
        // is wrong.
        EXPECT_TRUE(error.contains(QLatin1String("Font"))) << error.toStdString();
    }
    // In a window's layout the error names the control as well.
    QString error;
    // The same bad size, placed in control B1 of window F, is refused by the layout loader.
    EXPECT_FALSE(xpcontrols::WindowLayout::FromJson(
        R"({"window":"F","controls":[{"kind":"XPButton","name":"B1","properties":)"
        R"([{"key":"Font","type":"Font","value":{"size":1e300}}]}]})",
        &error));
    EXPECT_TRUE(error.contains(QLatin1String("B1: the value of Font"))) << error.toStdString();
}

} // namespace
