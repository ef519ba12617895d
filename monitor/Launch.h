// The launch commands of plugwatch: the full cleaner "stickguard" from the
// program's folder, the product web site and the About box.
#pragma once

#include "host/Host.h"

#include <QString>

namespace monitor {

// The product web site address, set when the program is built.
QString WebSiteAddress();
// The cleaner beside the program.
QString CleanerPath(host::Host &host);

// XPButton3 "调用查杀" and the icon menu's mnuTrayChangeIcon: starts the
// cleaner in a normal window; a missing file gives the "警告" box, any other
// failure shows nothing.
void LaunchCleaner(host::Host &host);
// The icon menu's mnuTrayMaximize: opens the web site; nothing is shown when
// that fails.
void OpenWebSite(host::Host &host);
// The menu item "关于(&A)".
void ShowAbout(host::Host &host);

} // namespace monitor
