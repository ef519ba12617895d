// wormsweep with its window: loaded by wormsweep's main (main.cpp) only when
// a window is wanted.
#include "cleaner/CommandLine.h"
#include "cleaner/Form1.h"
#include "cleaner/HostOptions.h"
#include "host/Fonts.h"
#include "host/Language.h"
#include "host/gdi/SystemColors.h"
#include "host/linux/DesktopHost.h"
#include "host/linux/QuarantineStore.h"

#include <QApplication>

extern "C" __attribute__((visibility("default"))) int stickguard_window_main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const cleaner::CommandLine line = cleaner::ParseCommandLine(arguments);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("wormsweep"));
    // Docks and task bars tie the window (class "wormsweep") to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.stickguard.wormsweep"));
    // The window is a tool window (no taskbar entry), which Qt does not count
    // as a main window: closing the closing message box would otherwise end
    // the program. Only the exit button ends it.
    app.setQuitOnLastWindowClosed(false);
    host::InstallTranslations(host::ChooseLanguage(line.language), {QStringLiteral("wormsweep")});
    host::InstallFontSubstitutions();
    host::gdi::KeepLightPalette();
    host::linuxfs::DesktopHost host(cleaner::HostOptions(line));
    host.SetQuarantine(host::linuxfs::OpenQuarantine(line.quarantine), QStringLiteral("wormsweep"));
    cleaner::Form1 window(host);
    QObject::connect(&window, &cleaner::Form1::Ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.CenterOnScreen();
    window.show();
    return app.exec();
}
