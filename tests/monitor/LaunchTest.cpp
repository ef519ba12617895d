// The cleaner launch, the web site and the About box on the fake host.
#include "monitor/Launch.h"

#include "tests/support/FakeHost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

namespace monitor {
namespace {

using testing_support::FakeHost;

// Where wormsweep lies: beside plugwatch, in the install folder, in both or
// in neither.
struct CleanerPlace
{
    bool besideProgram;
    bool installed;
    const char *expected; // "beside", "installed" or nullptr for the warning
};

class LaunchCleanerTest : public ::testing::TestWithParam<CleanerPlace>
{
};

// Each case plants empty files, calls LaunchCleaner with the temporary folder as the install
// folder, then expects either exactly one recorded start of the expected path, with no arguments
// and window style 1, or no start and exactly one message with style 16.
TEST_P(LaunchCleanerTest, StartsTheFirstCleanerThatExists)
{
    FakeHost host;
    QTemporaryDir installed;
    ASSERT_TRUE(installed.isValid());
    const QString beside = host.ApplicationDir() + QStringLiteral("/wormsweep");
    const QString inPrefix = installed.filePath(QStringLiteral("wormsweep"));
    // ASSERT_TRUE inside the lambda returns only from the lambda, so a file that cannot be made
    // fails the test while the body carries on.
    const auto create = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // A program of the old name beside plugwatch is not the cleaner.
    create(host.ApplicationDir() + QStringLiteral("/stickguard"));
    if (GetParam().besideProgram)
        create(beside);
    if (GetParam().installed)
        create(inPrefix);

    // The install folder is passed in explicitly, so the test controls the second place searched
    // without touching the build's real install folder.
    LaunchCleaner(host, installed.path());

    if (!GetParam().expected) {
        EXPECT_TRUE(host.programStarts.empty());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  QStringLiteral("Stickguard没有找到,请将Stickguard放于同一目录下"));
        EXPECT_EQ(host.messages[0].style, 16);
        EXPECT_EQ(host.messages[0].title, QStringLiteral("警告"));
        return;
    }
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.programStarts.size(), 1u);
    // In the third case both files exist and the start must be the one beside plugwatch, so the
    // application folder is searched before the install folder.
    EXPECT_EQ(host.programStarts[0].program,
              std::string_view(GetParam().expected) == "beside" ? beside : inPrefix);
    EXPECT_TRUE(host.programStarts[0].arguments.isEmpty());
    EXPECT_EQ(host.programStarts[0].windowStyle, 1);
}

// The four cases cover each combination of the two places once.
INSTANTIATE_TEST_SUITE_P(Places, LaunchCleanerTest,
                         ::testing::Values(CleanerPlace{true, false, "beside"},
                                           CleanerPlace{false, true, "installed"},
                                           CleanerPlace{true, true, "beside"},
                                           CleanerPlace{false, false, nullptr}));

TEST(LaunchTest, TheInstallFolderIsTheBuildsAndIsAskedOnce)
{
    FakeHost host;
    EXPECT_EQ(InstallBinDir(), QStringLiteral(EXPECTED_INSTALL_BINDIR));
    // With the install folder equal to the application folder, the expected list holds a single
    // wormsweep path rather than the same path twice.
    EXPECT_EQ(CleanerPaths(host, host.ApplicationDir()),
              QStringList{host.ApplicationDir() + QStringLiteral("/wormsweep")});
}

TEST(LaunchTest, WebSiteIsTheBuildSettingAndAboutHasItsText)
{
    FakeHost host;
    // OpenWebSite must record exactly one URL, the one supplied to the build as EXPECTED_WEBSITE;
    // ShowAbout must add exactly one message and open nothing more.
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
