// The interface language. The programs' own texts are written in Chinese;
// every other language is a translation loaded from the program's resources
// (":/i18n/<catalog>_<language>.qm"). Chinese locales get the texts as they
// are written, every other locale gets English.
//
// The choice, first match wins:
// 1. `--lang NAME` (or `--lang=NAME`) on the command line;
// 2. `language=NAME` in $XDG_CONFIG_HOME/stickguard/stickguard.conf;
// 3. the environment, as gettext reads it: the first entry of LANGUAGE
//    (a colon-separated list) that names a language the programs have, unless
//    the locale is C or POSIX; then LC_ALL, LC_MESSAGES and LANG, the first
//    one set.
// A NAME starting with "zh" is Chinese, any other NAME English.
#pragma once

#include <QString>
#include <QStringList>

namespace host {

enum class Language
{
    Chinese,
    English,
};

// The language a locale or language name ("zh_CN.UTF-8", "en", "C") stands for.
Language LanguageOfName(QStringView name);

// The language the environment asks for (step 3 above).
Language LanguageOfEnvironment();

// The value of `--lang` in argv, empty when it is not given. Arguments after
// "--" are not options.
QString LanguageArgument(int argc, char **argv);

// The language the user chose in the settings file; empty when none is set.
QString LanguageSetting();

// Steps 1 to 3 above; `argument` is the value of --lang.
Language ChooseLanguage(const QString &argument);

// Installs the translators for `language` on the running application: the
// program's own catalogs (such as "plugwatch"), then Qt's own texts (the
// help's headings, standard buttons). Chinese needs no catalog of the
// program's own for its windows, only for the texts written in English (the
// help). Remembers the language for CurrentLanguage().
void InstallTranslations(Language language, const QStringList &catalogs);

// The language installed last; Chinese before any.
Language CurrentLanguage();

} // namespace host
