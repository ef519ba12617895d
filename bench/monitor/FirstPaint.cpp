// plugwatch's start as its main makes it (the application, the Linux host,
// fonts, the main window, its Load showing it), as a program of its own that
// is linked as plugwatch's window is: the start-up benchmark's child. It
// reports its first paint (see FirstPaintReporter.h) and ends.
#include "bench/monitor/FirstPaintReporter.h"
#include "host/Fonts.h"
#include "host/linux/DesktopHost.h"
#include "monitor/CommandLine.h"
#include "monitor/Form1.h"
#include "monitor/SingleInstance.h"

#include <QApplication>

namespace {

class NoClockHost final : public host::linuxfs::DesktopHost
{
public:
    using DesktopHost::DesktopHost;
    bool SetLocalTime(const host::SYSTEMTIME &) override { return false; }
};

int RunPlugwatch(int argc, char **argv)
{
    host::FontConfigReader fontConfig;
    monitor::ChooseWindowSystem();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("plugwatch"));
    host::linuxfs::LinuxHostOptions options;
    NoClockHost host(options);
    monitor::SingleInstance instance;
    host::InsertFontSubstitutions();
    fontConfig.Wait();
    QApplication::setQuitOnLastWindowClosed(false);
    monitor::Form1 form(host);
    form.Controller().hooks.anotherInstanceRunning = [&] {
        return instance.AnotherInstanceRunning();
    };
    bench::FirstPaintReporter reporter(form);
    form.Load();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    return RunPlugwatch(argc, argv);
}
