// plugwatch as a desktop runs it, each a real process: on a virtual display
// under openbox with a panel (trayer) that keeps the screen's bottom for
// itself, and on a session bus of the test's own (a dbus-daemon with a
// configuration of its own) where the test plays the notification service
// and the StatusNotifier watcher. Started by TrayIconXvfbTest.sh.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Runs events until `done` holds or `ms` have passed.
template <typename Done> bool WaitFor(Done done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The notification service: records each Notify call.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString appName, icon, summary, body;
        QVariantMap hints;
        int timeout = 0;
    };
    std::vector<Call> calls;
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &appName, uint replacesId, const QString &icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(replacesId);
        Q_UNUSED(actions);
        calls.push_back({appName, icon, summary, body, hints, timeout});
        return static_cast<uint>(calls.size());
    }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
};

// A StatusNotifier watcher with a host: records the items that register.
class FakeWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)

public:
    bool HostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }
    QStringList Items() const { return items; }
    QStringList items;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service, const QDBusMessage &message)
    {
        items.append(service.startsWith(u'/') ? message.service() : service);
    }
    void RegisterStatusNotifierHost(const QString &) {}
};

// A window's place on the screen, as xdotool tells it.
QRect WindowGeometry(const QString &window)
{
    const QString text = RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                             QStringLiteral("--shell"), window});
    QVariantMap values;
    for (const QString &line : text.split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1).toInt());
    }
    return QRect(values.value(QStringLiteral("X")).toInt(),
                 values.value(QStringLiteral("Y")).toInt(),
                 values.value(QStringLiteral("WIDTH")).toInt(),
                 values.value(QStringLiteral("HEIGHT")).toInt());
}

class DesktopXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The date guard may set the clock, which a test run as root could
        // really do: the programs started from here lose the right to.
        ::prctl(PR_CAPBSET_DROP, CAP_SYS_TIME, 0, 0, 0);
        ASSERT_TRUE(home.isValid());
        for (const char *dir : {"config/autostart", "runtime", "bus", "stick"})
            ASSERT_TRUE(QDir().mkpath(home.filePath(QString::fromLatin1(dir))));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        stick = home.filePath(QStringLiteral("stick"));
        // The autostart entry names the program: it starts in the background
        // with monitoring on, as after a log-in.
        WriteFile(home.filePath(QStringLiteral("config/autostart/plugwatch.desktop")),
                  "[Desktop Entry]\nType=Application\nName=plugwatch\nExec=" PLUGWATCH_PATH "\n");
    }

    void TearDown() override
    {
        for (QProcess *process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished();
        }
    }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A session bus of the test's own; the test's connection to it.
    QDBusConnection StartBus()
    {
        const QString config = home.filePath(QStringLiteral("bus.conf"));
        WriteFile(config, QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                              .arg(home.filePath(QStringLiteral("bus")))
                              .toUtf8());
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config,
                   QStringLiteral("--print-address=1")});
        if (!bus.waitForStarted() || !bus.waitForReadyRead(5000))
            return QDBusConnection(QString());
        busAddress = QString::fromUtf8(bus.readLine()).trimmed();
        // Named by its address: each test has a bus of its own.
        return QDBusConnection::connectToBus(busAddress, busAddress);
    }

    void Start(QProcess &process, const QStringList &arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("STICKGUARD_NO_JOURNAL"), QStringLiteral("1"));
        // The test's own bus, or none at all (not the user's).
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   busAddress.isEmpty() ? QStringLiteral("unix:path=/nonexistent/stickguard-tests")
                                        : busAddress);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(PLUGWATCH_PATH),
                      QStringList{QStringLiteral("--only-given-roots"),
                                  QStringLiteral("--removable"), stick} +
                          arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // The visible windows of class plugwatch, but for the icon in the
    // notification area.
    static QStringList VisibleWindows()
    {
        QStringList windows = RunTool(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--class"), QStringLiteral("^plugwatch$")})
                                  .split(u'\n', Qt::SkipEmptyParts);
        windows.removeIf(
            [](const QString &window) { return WindowGeometry(window).width() < 100; });
        return windows;
    }

    QTemporaryDir home;
    QString stick;
    QProcess bus;
    QString busAddress;
    QProcess first;
    QProcess second;
};

// The screen's free area as the window manager gives it: x, y, width, height.
QRect WorkArea()
{
    const QString line = RunTool(QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(line);
    if (!m.hasMatch())
        return {};
    return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                 m.captured(4).toInt());
}

// The notice rests above the panel, not over it.
TEST_F(DesktopXvfbTest, NoticeRestsAboveThePanel)
{
    const int screenHeight =
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")})
            .section(u' ', 1)
            .toInt();
    // The window manager takes the panel's room once the panel is there.
    QRect area;
    if (!WaitFor(
            [&] {
                area = WorkArea();
                return area.isValid() && area.height() < screenHeight;
            },
            5000))
        GTEST_SKIP() << "the window manager keeps no room for the panel";
    Start(first);
    // The popup is the one visible window of the program started in the
    // background; the presence notice shows it about a second after start.
    QString popup;
    ASSERT_TRUE(WaitFor(
        [&] {
            const QStringList windows = VisibleWindows();
            popup = windows.value(0);
            return windows.size() == 1;
        },
        8000));
    // Once it has slid in (it stays for five seconds).
    QRect place;
    ASSERT_TRUE(WaitFor(
        [&] {
            const QRect before = WindowGeometry(popup);
            WaitFor([] { return false; }, 200);
            place = WindowGeometry(popup);
            return place == before && place.top() < area.bottom() - 100;
        },
        5000));
    EXPECT_LE(place.bottom(), area.bottom());
    EXPECT_GE(place.bottom(), area.bottom() - 1);
    EXPECT_EQ(place.right(), area.right());
}

// Started again from the menu while it runs in the background: the running
// instance shows its window; the window's class is the menu entry's.
TEST_F(DesktopXvfbTest, SecondStartShowsTheRunningWindow)
{
    // Without a drive the program started in the background shows nothing.
    QDir(stick).removeRecursively();
    Start(first);
    ASSERT_TRUE(WaitFor(
        [&] { return QFile::exists(home.filePath(QStringLiteral("runtime/plugwatch.socket"))); },
        8000));
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(VisibleWindows().isEmpty());

    Start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    QStringList windows;
    ASSERT_TRUE(WaitFor(
        [&] {
            windows = VisibleWindows();
            return !windows.isEmpty();
        },
        5000));
    EXPECT_EQ(first.state(), QProcess::Running);

    QFile entry(QStringLiteral(DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString wmClass = QString::fromUtf8(entry.readAll())
                                .section(QStringLiteral("StartupWMClass="), 1)
                                .section(u'\n', 0, 0);
    ASSERT_FALSE(wmClass.isEmpty());
    EXPECT_TRUE(RunTool(QStringLiteral("xprop"),
                        {QStringLiteral("-id"), windows[0], QStringLiteral("WM_CLASS")})
                    .endsWith(u'"' + wmClass + u'"'));
}

// A purge raises a critical desktop notification naming the drive and the
// files, escaped for a service that reads markup.
TEST_F(DesktopXvfbTest, PurgeRaisesADesktopNotification)
{
    QDBusConnection connection = StartBus();
    ASSERT_TRUE(connection.isConnected());
    FakeNotifications service;
    ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                          &service, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.Notifications")));
    WriteFile(stick + QStringLiteral("/autorun.inf"), "[AutoRun]\r\nopen=a<b>&c.exe\r\n");
    WriteFile(stick + QStringLiteral("/a<b>&c.exe"), "MZ");

    Start(first);
    ASSERT_TRUE(WaitFor([&] { return !service.calls.empty(); }, 10000));
    WaitFor([] { return false; }, 300);
    ASSERT_EQ(service.calls.size(), 1u);
    const FakeNotifications::Call &call = service.calls[0];
    const QString root = stick + u'/';
    EXPECT_EQ(call.appName, QStringLiteral("plugwatch"));
    EXPECT_EQ(call.icon, QStringLiteral("org.example.stickguard.plugwatch"));
    EXPECT_EQ(call.summary, root + S("中发现U盘病毒"));
    EXPECT_EQ(call.body, (QStringList{root + S("autorun.inf发现"), root + S("autorun.inf 删除成功"),
                                      root + S("a&lt;b&gt;&amp;c.exe删除成功")})
                             .join(u'\n'));
    EXPECT_EQ(call.hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
    EXPECT_EQ(call.hints.value(QStringLiteral("urgency")).value<uchar>(), 2);
    EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("org.example.stickguard.plugwatch"));
    EXPECT_FALSE(QFile::exists(stick + QStringLiteral("/a<b>&c.exe")));
}

// The icon's menu reaches a StatusNotifier host over the bus, and its items
// work from there.
TEST_F(DesktopXvfbTest, TrayMenuIsExportedToStatusNotifierHosts)
{
    QDBusConnection connection = StartBus();
    ASSERT_TRUE(connection.isConnected());
    FakeWatcher watcher;
    ASSERT_TRUE(connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                          QDBusConnection::ExportAllSlots |
                                              QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

    Start(first);
    ASSERT_TRUE(WaitFor([&] { return !watcher.items.isEmpty(); }, 10000));
    const QString item = watcher.items[0];
    QDBusMessage get = QDBusMessage::createMethodCall(
        item, QStringLiteral("/StatusNotifierItem"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
    const QDBusMessage reply = connection.call(get, QDBus::Block, 5000);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QString menu =
        reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    ASSERT_FALSE(menu.isEmpty());
    ASSERT_NE(menu, QStringLiteral("/NO_DBUSMENU"));

    const QString layout =
        RunTool(QStringLiteral("gdbus"),
                {QStringLiteral("call"), QStringLiteral("--address"), busAddress,
                 QStringLiteral("--dest"), item, QStringLiteral("--object-path"), menu,
                 QStringLiteral("--method"), QStringLiteral("com.canonical.dbusmenu.GetLayout"),
                 QStringLiteral("0"), QStringLiteral("int32 -1"), QStringLiteral("@as []")});
    for (const char *label : {"调用Stickguard查杀(_I) ", "显示监控程序(_R)", "最小化(_N)",
                              "访问官方网站(_X)", "退出监控(_C)"})
        EXPECT_TRUE(layout.contains(u'\'' + S(label) + u'\'')) << label << "\n"
                                                               << layout.toStdString();

    // A click on 退出监控 in the host's menu ends the program.
    const QRegularExpressionMatch quit =
        QRegularExpression(QStringLiteral("\\((\\d+), \\{[^}]*'label': <'") +
                           QRegularExpression::escape(S("退出监控(_C)")))
            .match(layout);
    ASSERT_TRUE(quit.hasMatch()) << layout.toStdString();
    RunTool(QStringLiteral("gdbus"),
            {QStringLiteral("call"), QStringLiteral("--address"), busAddress,
             QStringLiteral("--dest"), item, QStringLiteral("--object-path"), menu,
             QStringLiteral("--method"), QStringLiteral("com.canonical.dbusmenu.Event"),
             quit.captured(1), QStringLiteral("clicked"), QStringLiteral("<0>"),
             QStringLiteral("0")});
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace

#include "DesktopXvfbTest.moc"
