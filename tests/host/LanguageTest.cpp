// Which language the environment, the settings file and --lang choose.
#include "host/Language.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

using host::Language;

// The locale variables in the order gettext consults them, LANGUAGE first and LANG last; each
// four-value array handed to LocaleEnvironment is indexed the same way.
constexpr std::array<const char *, 4> kVariables{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one case and puts the test's back after it.
class LocaleEnvironment
{
public:
    // A null value unsets that variable for the case, while an empty string sets it to empty. In
    // the case {nullptr, "", "", "zh_SG.UTF-8"}, LC_ALL and LC_MESSAGES are set but empty, yet the
    // result is Chinese, so empty values are passed over in favour of LANG.
    explicit LocaleEnvironment(const std::array<const char *, 4> &values)
    {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            // Whether the variable was set is kept apart from its value, because qgetenv gives an
            // empty array both for an unset variable and for one set to empty.
            m_saved[i] = qgetenv(kVariables[i]);
            m_wasSet[i] = qEnvironmentVariableIsSet(kVariables[i]);
            if (values[i])
                qputenv(kVariables[i], values[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }
    // Restoring in the destructor puts the test's own environment back after each case, even when
    // that case's expectation fails.
    ~LocaleEnvironment()
    {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (m_wasSet[i])
                qputenv(kVariables[i], m_saved[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }

private:
    std::array<QByteArray, 4> m_saved;
    std::array<bool, 4> m_wasSet{};
};

TEST(LanguageTest, EnvironmentInGettextsOrder)
{
    struct Case
    {
        std::array<const char *, 4> values; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        Language expected;
    };
    // LC_ALL "C.UTF-8" over a Chinese LANG gives English, and LC_MESSAGES "zh_CN.UTF-8" over an
    // English LANG gives Chinese, so the first set, non-empty variable decides.
    const Case cases[] = {
        {{nullptr, nullptr, nullptr, nullptr}, Language::English},
        {{nullptr, nullptr, nullptr, "zh_CN.UTF-8"}, Language::Chinese},
        {{nullptr, nullptr, nullptr, "zh_TW.Big5"}, Language::Chinese},
        {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, Language::English},
        {{nullptr, "C.UTF-8", nullptr, "zh_CN.UTF-8"}, Language::English},
        {{nullptr, nullptr, "zh_CN.UTF-8", "en_US.UTF-8"}, Language::Chinese},
        {{nullptr, "en_US.UTF-8", "zh_CN.UTF-8", nullptr}, Language::English},
        {{nullptr, "", "", "zh_SG.UTF-8"}, Language::Chinese},
        // LANGUAGE goes first, its first entry the programs have...
        {{"zh_CN:en", nullptr, nullptr, "en_US.UTF-8"}, Language::Chinese},
        {{"fr:de:zh_TW", nullptr, nullptr, "en_US.UTF-8"}, Language::Chinese},
        {{"en_GB:zh", nullptr, nullptr, "zh_CN.UTF-8"}, Language::English},
        // ...unless none is one, or the locale is C or POSIX.
        {{"fr:de", nullptr, nullptr, "zh_CN.UTF-8"}, Language::Chinese},
        {{"zh_CN", "C", nullptr, nullptr}, Language::English},
        {{"zh_CN", nullptr, nullptr, "POSIX"}, Language::English},
        {{"zh_CN", nullptr, nullptr, nullptr}, Language::English},
    };
    for (const Case &c : cases) {
        // Built inside the loop body, so the previous case's variables are already restored before
        // this case sets its own.
        const LocaleEnvironment environment(c.values);
        // The message prints the four values, with "-" for an unset one, so a failing case can be
        // told apart from the rest.
        EXPECT_EQ(host::LanguageOfEnvironment(), c.expected)
            << (c.values[0] ? c.values[0] : "-") << ' ' << (c.values[1] ? c.values[1] : "-") << ' '
            << (c.values[2] ? c.values[2] : "-") << ' ' << (c.values[3] ? c.values[3] : "-");
    }
}

TEST(LanguageTest, LangOptionIsReadBeforeTheApplication)
{
    struct Case
    {
        std::vector<const char *> arguments;
        const char *expected;
    };
    const Case cases[] = {
        {{"prog"}, ""},
        {{"prog", "--lang", "zh"}, "zh"},
        {{"prog", "--headless", "--lang=en_GB"}, "en_GB"},
        {{"prog", "--lang=zh", "--lang", "en"}, "en"}, // the last one counts
        {{"prog", "--lang"}, ""},                      // no value
        {{"prog", "--", "--lang", "zh"}, ""},          // not an option after --
        {{"prog", "--language=zh"}, ""},
    };
    for (const Case &c : cases) {
        std::vector<char *> argv;
        for (const char *argument : c.arguments)
            argv.push_back(const_cast<char *>(argument));
        // No trailing null entry is added to argv, so only the argc passed here bounds it.
        EXPECT_EQ(host::LanguageArgument(static_cast<int>(argv.size()), argv.data()),
                  QString::fromLatin1(c.expected))
            << c.arguments.size();
    }
}

// --lang overrides the setting, which overrides the environment.
TEST(LanguageTest, OptionThenSettingThenEnvironment)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // XDG_CONFIG_HOME points at an empty temporary folder, so the only settings file that can be
    // found is the one this test writes under stickguard/stickguard.conf.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const LocaleEnvironment environment({nullptr, "zh_CN.UTF-8", nullptr, nullptr});

    // With no settings file yet, the environment decides: LC_ALL "zh_CN.UTF-8" gives Chinese.
    EXPECT_EQ(host::ChooseLanguage(QString()), Language::Chinese);
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("stickguard")));
    QFile file(config.filePath(QStringLiteral("stickguard/stickguard.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nlanguage=en\n");
    file.close();
    EXPECT_EQ(host::LanguageSetting(), QStringLiteral("en"));
    // The file's language=en now outranks the Chinese environment. An option then outranks the
    // file, and "fr", which is neither language, gives English rather than falling back to the
    // setting.
    EXPECT_EQ(host::ChooseLanguage(QString()), Language::English);
    EXPECT_EQ(host::ChooseLanguage(QStringLiteral("zh_CN")), Language::Chinese);
    EXPECT_EQ(host::ChooseLanguage(QStringLiteral("fr")), Language::English);

    qputenv("XDG_CONFIG_HOME", savedConfig);
}

} // namespace
