/*
 * Picks the interface language and installs its translators. ChooseLanguage takes the --lang value
 * from LanguageArgument, then the settings file, then the environment, and the first non-blank
 * source decides through LanguageOfName. InstallTranslations stores the choice in g_current, the
 * only state shared here, which CurrentLanguage then returns. Each translator it loads is parented
 * to the running application.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <cstring>

namespace host {

namespace {

// Only InstallTranslations writes this.
Language g_current = Language::Chinese;

bool IsPlainLocale(QStringView locale)
{
    // A missing locale, "C", "POSIX" and forms like "C.UTF-8" count as plain.
    return locale.isEmpty() || locale == u"C" || locale == u"POSIX" || locale.startsWith(u"C.");
}

QString Environment(const char *name)
{
    return qEnvironmentVariable(name);
}

// Whether the programs have texts for the language an entry of LANGUAGE names.
bool IsKnownLanguage(QStringView entry)
{
    // The check is a case-sensitive prefix test, so "en_GB" is known and "EN" is not.
    return entry.startsWith(u"zh") || entry.startsWith(u"en");
}

QString SuffixOf(Language language)
{
    // Together with the catalog this makes a resource name such as ":/i18n/plugwatch_zh_CN".
    return language == Language::Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

} // namespace

Language LanguageOfName(QStringView name)
{
    // Blanks are trimmed and case is ignored, so " ZH_tw" is Chinese, while "", "C" and "fr_FR"
    // are all English.
    return name.trimmed().startsWith(u"zh", Qt::CaseInsensitive) ? Language::Chinese
                                                                 : Language::English;
}

Language LanguageOfEnvironment()
{
    QString locale;
    // A variable that is set but empty is skipped like an unset one.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Environment(name);
        if (!locale.isEmpty())
            break;
    }
    // With no locale at all, or LC_ALL=C, LANGUAGE is never read.
    if (!IsPlainLocale(locale)) {
        const QStringList entries = Environment("LANGUAGE").split(u':', Qt::SkipEmptyParts);
        // Unknown entries are passed over, so LANGUAGE="de:zh_CN" with LANG=en_US.UTF-8 gives
        // Chinese.
        for (const QString &entry : entries) {
            if (IsKnownLanguage(entry))
                return LanguageOfName(entry);
        }
    }
    return LanguageOfName(locale);
}

QString LanguageArgument(int argc, char **argv)
{
    static constexpr char kOption[] = "--lang";
    static constexpr std::size_t kLength = sizeof kOption - 1;
    QString value;
    // Index 0 is the program name. A later --lang replaces an earlier one, so "--lang zh
    // --lang=en" yields "en".
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            break;
        // A trailing "--lang" with no value is ignored. The word after "--lang" is taken as its
        // value even when it is "--".
        if (std::strcmp(argument, kOption) == 0 && i + 1 < argc)
            value = QString::fromLocal8Bit(argv[++i]);
        else if (std::strncmp(argument, kOption, kLength) == 0 && argument[kLength] == '=')
            value = QString::fromLocal8Bit(argument + kLength + 1);
    }
    return value;
}

QString LanguageSetting()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Having no config folder is treated the same as having no setting.
    if (folder.isEmpty())
        return {};
    // A missing file or key reads as an empty value.
    const QSettings settings(QDir(folder).filePath(QStringLiteral("stickguard/stickguard.conf")),
                             QSettings::IniFormat);
    return settings.value(QStringLiteral("language")).toString().trimmed();
}

Language ChooseLanguage(const QString &argument)
{
    // A value of only spaces counts as not given.
    if (!argument.trimmed().isEmpty())
        return LanguageOfName(argument);
    const QString setting = LanguageSetting();
    if (!setting.isEmpty())
        return LanguageOfName(setting);
    return LanguageOfEnvironment();
}

void InstallTranslations(Language language, const QStringList &catalogs)
{
    g_current = language;
    auto *app = QCoreApplication::instance();
    const QString suffix = SuffixOf(language);
    for (const QString &catalog : catalogs) {
        // Catalogs that fail to load are deleted and skipped without an error.
        auto *translator = new QTranslator(app);
        if (translator->load(u":/i18n/" % catalog % u'_' % suffix))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    // Qt's own texts: English is what Qt is written in.
    if (language == Language::Chinese) {
        auto *translator = new QTranslator(app);
        // If Qt's catalog is missing, Qt's standard texts stay in English.
        if (translator->load(QStringLiteral("qtbase_zh_CN"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

Language CurrentLanguage()
{
    return g_current;
}

} // namespace host
