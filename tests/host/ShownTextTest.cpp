// Names as log and list lines show them.
#include "host/ShownText.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownName, ControlAndFormatCharactersAreEscapedAndEverythingElseKept)
{
    const struct
    {
        QString name;
        QString shown;
    } cases[] = {
        {QStringLiteral("Photos"), QStringLiteral("Photos")},
        {QString(), QString()},
        {QStringLiteral("a\nb"), QStringLiteral("a\\nb")},
        {QStringLiteral("\r\n\t"), QStringLiteral("\\r\\n\\t")},
        {QStringLiteral("esc\x1b[2J"), QStringLiteral("esc\\x1b[2J")},
        {QString(QChar(0)) + u'x', QStringLiteral("\\x00x")},
        {QStringLiteral("\x1f\x7f"), QStringLiteral("\\x1f\\x7f")},
        // C1 controls (NEL among them) and the Unicode line separators; C1
        // is not shown as \xHH, which an undecoded byte is.
        {QStringLiteral("a\u0085b\u009f"), QStringLiteral("a\\u0085b\\u009f")},
        {QStringLiteral("a\u2028b\u2029"), QStringLiteral("a\\u2028b\\u2029")},
        // A right-to-left override would show "photo\u202egpj.exe" as
        // "photoexe.jpg"; isolates, embeddings and marks reorder text too.
        {QStringLiteral("photo\u202egpj.exe"), QStringLiteral("photo\\u202egpj.exe")},
        {QStringLiteral("\u2066a\u2069\u202ab\u202c\u200f\u061c"),
         QStringLiteral("\\u2066a\\u2069\\u202ab\\u202c\\u200f\\u061c")},
        // Zero-width characters, the byte-order mark and the soft hyphen
        // would make two names look alike.
        {QStringLiteral("a\u200bb\u200dc\u2060d\ufeffe\u00adf"),
         QStringLiteral("a\\u200bb\\u200dc\\u2060d\\ufeffe\\u00adf")},
        // A format character beyond U+FFFF (a tag character) keeps its pair.
        {QString::fromUcs4(U"x\U000E0041y"), QStringLiteral("x\\U000e0041y")},
        // A surrogate that is half of no pair.
        {QString(QChar(0xD800)) + u'z', QStringLiteral("\\ud800z")},
        // Backslashes, blanks, Chinese text and other marks stay as they are.
        {QStringLiteral("E:\\病毒 .exe"), QStringLiteral("E:\\病毒 .exe")},
        {QStringLiteral("\u00a0\ufffd"), QStringLiteral("\u00a0\ufffd")},
        {QString::fromUcs4(U"\U0001F600.exe"), QString::fromUcs4(U"\U0001F600.exe")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(host::ShownName(c.name), c.shown) << c.name.toStdString();
    }
}

TEST(ShownName, NamesThatAreNotUtf8ReadApartAndKeepTheirBytes)
{
    const struct
    {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {QByteArrayLiteral("a\xff"
                           "b.exe"),
         QStringLiteral("a\\xffb.exe")},
        {QByteArrayLiteral("a\xfe"
                           "b.exe"),
         QStringLiteral("a\\xfeb.exe")},
        // A name that holds U+FFFD itself reads as that character.
        {QByteArrayLiteral("a\xef\xbf\xbd"
                           "b.exe"),
         QStringLiteral("a\ufffdb.exe")},
        // Valid sequences around an invalid one are decoded.
        {QByteArrayLiteral("\xe7\x97\x85\x80\xe6\xaf\x92"), QStringLiteral("病\\x80毒")},
        // GB18030 text, a sequence cut short, an overlong form, an encoded
        // surrogate and a code point beyond U+10FFFF: each byte is shown.
        {QByteArrayLiteral("\xb2\xa1\xb6\xbe"), QStringLiteral("\\xb2\\xa1\\xb6\\xbe")},
        {QByteArrayLiteral("x\xe7\x97"), QStringLiteral("x\\xe7\\x97")},
        {QByteArrayLiteral("\xc0\xaf"), QStringLiteral("\\xc0\\xaf")},
        {QByteArrayLiteral("\xed\xa0\x80"), QStringLiteral("\\xed\\xa0\\x80")},
        {QByteArrayLiteral("\xf4\x90\x80\x80"), QStringLiteral("\\xf4\\x90\\x80\\x80")},
        // A C1 control encoded as UTF-8 is not the same name as its byte.
        {QByteArrayLiteral("\xc2\x85"), QStringLiteral("\\u0085")},
        {QByteArrayLiteral("\x85"), QStringLiteral("\\x85")},
        {QByteArrayLiteral("\xf0\x9f\x98\x80\n"), QString::fromUcs4(U"\U0001F600\\n")},
    };
    for (const auto &c : cases) {
        const QString text = host::DecodeName(c.bytes);
        EXPECT_EQ(host::ShownName(text), c.shown) << c.bytes.toHex().toStdString();
        EXPECT_EQ(host::EncodeName(text), c.bytes) << c.bytes.toHex().toStdString();
        EXPECT_EQ(host::NameHasUndecodedBytes(text), c.shown.contains(QLatin1String("\\x")));
    }
}

} // namespace
