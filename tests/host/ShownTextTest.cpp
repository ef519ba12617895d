// Names as log and list lines show them.
#include "host/ShownText.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownName, ControlCharactersAreEscapedAndEverythingElseKept)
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
        // C1 controls (NEL among them) and the Unicode line separators.
        {QStringLiteral("a\u0085b\u009f"), QStringLiteral("a\\x85b\\x9f")},
        {QStringLiteral("a\u2028b\u2029"), QStringLiteral("a\\u2028b\\u2029")},
        // Backslashes, blanks, Chinese text and other marks stay as they are.
        {QStringLiteral("E:\\病毒 .exe"), QStringLiteral("E:\\病毒 .exe")},
        {QStringLiteral("\u00a0\u200b\ufffd"), QStringLiteral("\u00a0\u200b\ufffd")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(host::ShownName(c.name), c.shown) << c.name.toStdString();
    }
}

} // namespace
