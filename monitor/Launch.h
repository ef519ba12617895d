// The launch commands of plugwatch: the family's cleaner wormsweep, the
// product web site and the About box.
#pragma once

#include "host/Host.h"

#include <QString>

namespace monitor {

// The product web site address, set when the program is built.
QString WebSiteAddress();
// The folder the programs are installed in, set when the program is built.
QString InstallBinDir();
// Where the cleaner is looked for, in this order: beside the program (a
// build tree or a copied folder keeps its own pair), then in the folder the
// programs are installed in.
QStringList CleanerPaths(host::Host &host, const QString &installBinDir = InstallBinDir());

// XPButton3 "调用查杀" and the icon menu's mnuTrayChangeIcon: starts the
// first cleaner that exists in a normal window; when there is none the
// "警告" box is shown. Any other failure shows nothing.
void LaunchCleaner(host::Host &host, const QString &installBinDir = InstallBinDir());
// The icon menu's mnuTrayMaximize: opens the web site; nothing is shown when
// that fails.
void OpenWebSite(host::Host &host);
// The menu item "关于(&A)".
void ShowAbout(host::Host &host);

} // namespace monitor
