/*
 * Registers Wine's Tahoma files as application fonts and maps Windows family names to common Linux
 * families. FontConfigReader runs fontconfig's initialisation on its own thread, which Wait or the
 * destructor joins.
 */
#include "Fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <utility>

namespace host {

FontConfigReader::FontConfigReader() : m_thread([] { FcInit(); }) {}

FontConfigReader::~FontConfigReader()
{
    // Destroying a std::thread that is still joinable calls std::terminate, so the thread is
    // joined here if Wait was never called.
    Wait();
}

void FontConfigReader::Wait()
{
    // The joinable check lets Wait be called more than once; later calls return at once.
    if (m_thread.joinable())
        m_thread.join();
}

QStringList TahomaFolders()
{
    return {QStringLiteral("/usr/share/wine/fonts"),
            QStringLiteral("/usr/share/fonts/truetype/wine")};
}

void AddTahomaFonts()
{
    static bool added = false;
    // exchange returns the old flag, so only the first call gets past this line.
    if (std::exchange(added, true))
        return;
    const QStringList tahomaFiles{QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")};
    for (const QString &folder : TahomaFolders()) {
        const QDir dir(folder);
        for (const QString &file : tahomaFiles) {
            if (dir.exists(file))
                QFontDatabase::addApplicationFont(dir.filePath(file));
        }
    }
}

void InsertFontSubstitutions()
{
    const QStringList song{QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")};
    // Each Windows name maps to a list that Qt tries in order.
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), {QStringLiteral("WenQuanYi Micro Hei")});
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"),
                               {QStringLiteral("WenQuanYi Micro Hei")});
    // Used only when Tahoma itself is not installed.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
}

void InstallFontSubstitutions()
{
    AddTahomaFonts();
    InsertFontSubstitutions();
}

} // namespace host
