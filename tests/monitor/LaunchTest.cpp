// The cleaner launch, the web site and the About box on the fake host.
#include "monitor/Launch.h"

#include "tests/support/FakeHost.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

using testing_support::FakeHost;

TEST(LaunchTest, MissingCleanerGivesTheWarningBox)
{
    FakeHost host;
    LaunchCleaner(host);
    EXPECT_TRUE(host.programStarts.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              QStringLiteral("Stickguard没有找到,请将Stickguard放于同一目录下"));
    EXPECT_EQ(host.messages[0].style, 16);
    EXPECT_EQ(host.messages[0].title, QStringLiteral("警告"));
}

TEST(LaunchTest, PresentCleanerStartsInANormalWindowWithoutArguments)
{
    FakeHost host;
    QFile cleaner(host.ApplicationDir() + QStringLiteral("/stickguard"));
    ASSERT_TRUE(cleaner.open(QIODevice::WriteOnly));
    cleaner.close();
    LaunchCleaner(host);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.programStarts.size(), 1u);
    EXPECT_EQ(host.programStarts[0].program, host.ApplicationDir() + QStringLiteral("/stickguard"));
    EXPECT_TRUE(host.programStarts[0].arguments.isEmpty());
    EXPECT_EQ(host.programStarts[0].windowStyle, 1);
}

TEST(LaunchTest, WebSiteIsTheBuildSettingAndAboutHasItsText)
{
    FakeHost host;
    OpenWebSite(host);
    EXPECT_EQ(host.openedUrls, std::vector<QString>{QStringLiteral(EXPECTED_WEBSITE)});
    ShowAbout(host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, QStringLiteral("Stickguard后台监控程序V2.0"));
    EXPECT_EQ(host.messages[0].style, 64);
    EXPECT_EQ(host.messages[0].title, QStringLiteral("关于"));
}

} // namespace
} // namespace monitor
