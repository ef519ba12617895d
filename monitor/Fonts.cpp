/*
 * Maps the Windows font names the windows ask for onto installed Linux fonts in Qt's substitution
 * table, registering Wine's Tahoma file first when it is present.
 */
#include "Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace monitor {

void InstallFontSubstitutions()
{
    const QStringList song = {QStringLiteral("AR PL UMing CN"),
                              QStringLiteral("WenQuanYi Zen Hei")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), {QStringLiteral("WenQuanYi Micro Hei")});
    const QString wineTahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(wineTahoma))
        QFontDatabase::addApplicationFont(wineTahoma);
    // Qt tries substitutes only when Tahoma itself is missing, so a registered Wine Tahoma is used
    // before DejaVu Sans.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
}

} // namespace monitor
