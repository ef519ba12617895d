#include "monitor/Launch.h"

#ifndef STICKGUARD_WEBSITE_URL
#define STICKGUARD_WEBSITE_URL "https://stickguard.example.org/"
#endif

namespace monitor {

QString WebSiteAddress()
{
    return QStringLiteral(STICKGUARD_WEBSITE_URL);
}

QString CleanerPath(host::Host &host)
{
    return host.ApplicationDir() + QStringLiteral("/stickguard");
}

void LaunchCleaner(host::Host &host)
{
    const int result = host.StartProgram(CleanerPath(host), {}, host::WindowStyleNormalFocus);
    if (result == host::ErrorFileNotFound) {
        host.MsgBox(QStringLiteral("Stickguard没有找到,请将Stickguard放于同一目录下"),
                    host::MB_ICONSTOP, QStringLiteral("警告"));
    }
}

void OpenWebSite(host::Host &host)
{
    host.OpenUrl(WebSiteAddress());
}

void ShowAbout(host::Host &host)
{
    host.MsgBox(QStringLiteral("Stickguard后台监控程序V2.0"), host::MB_ICONINFORMATION,
                QStringLiteral("关于"));
}

} // namespace monitor
