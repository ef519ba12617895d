/*
 * Supplies the web address and install folder fixed at build time, builds the ordered list of
 * places to look for the cleaner, and runs the launch commands through host::Host. LaunchCleaner
 * walks CleanerPaths in order and stops at the first path whose start reports anything other than
 * a missing file.
 */
#include "monitor/Launch.h"
#include <QCoreApplication>

#ifndef STICKGUARD_WEBSITE_URL
// Used only when the build defines no value of its own; the same holds for the folder below.
#define STICKGUARD_WEBSITE_URL "https://stickguard.example.org/"
#endif
#ifndef STICKGUARD_INSTALL_BINDIR
#define STICKGUARD_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace monitor {

QString WebSiteAddress()
{
    return QStringLiteral(STICKGUARD_WEBSITE_URL);
}

QString InstallBinDir()
{
    return QStringLiteral(STICKGUARD_INSTALL_BINDIR);
}

QStringList CleanerPaths(host::Host &host, const QString &installBinDir)
{
    const QString name = QStringLiteral("/wormsweep");
    QStringList paths{host.ApplicationDir() + name};
    // Example: with the program in /opt/pw and installBinDir /usr/local/bin, the list is
    // /opt/pw/wormsweep then /usr/local/bin/wormsweep; an empty installBinDir, or one equal to the
    // program folder, leaves only the first.
    if (!installBinDir.isEmpty() && installBinDir != host.ApplicationDir())
        paths.append(installBinDir + name);
    return paths;
}

void LaunchCleaner(host::Host &host, const QString &installBinDir)
{
    for (const QString &path : CleanerPaths(host, installBinDir)) {
        // Only a missing file sends the search on; a cleaner that is there
        // and fails to start is not replaced by another one.
        if (host.StartProgram(path, {}, host::WindowStyleNormalFocus) != host::ErrorFileNotFound)
            return;
    }
    // Reached only when every path in the list reported a missing file.
    host.MsgBox(
        QCoreApplication::translate("Launch", "Stickguard没有找到,请将Stickguard放于同一目录下"),
        host::MB_ICONSTOP, QCoreApplication::translate("Launch", "警告"));
}

void OpenWebSite(host::Host &host)
{
    host.OpenUrl(WebSiteAddress());
}

void ShowAbout(host::Host &host)
{
    host.MsgBox(QCoreApplication::translate("Launch", "Stickguard后台监控程序V2.0"),
                host::MB_ICONINFORMATION, QCoreApplication::translate("Launch", "关于"));
}

} // namespace monitor
