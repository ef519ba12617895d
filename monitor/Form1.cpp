/*
 * Builds plugwatch's main window from its stored layout and wires it to a MonitorController that
 * owns the monitoring. Button clicks and menu and tray actions go to the controller or to launch
 * helpers, while the controller calls back through the MonitorView overrides and the hooks set
 * here to fill the log, status line and button states. The constructor builds the controls before
 * connecting them, and makes the tray icon before SetQuarantine touches its menu item. Load then
 * runs the controller's start-up and decides whether the window is shown.
 */
#include "Form1.h"

#include "host/ShownText.h"
#include "monitor/Artwork.h"
#include "monitor/Autostart.h"
#include "monitor/DateGuard.h"
#include "monitor/Launch.h"
#include "monitor/LayoutControls.h"
#include "monitor/QuarantineWindow.h"
#include "monitor/TrayIcon.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

namespace monitor {

namespace {

// The Qt resource path of the layout that BuildControls reads.
const QString LayoutPath = QStringLiteral(":/monitor/layouts/Form1.json");
// The menu entry, whose icon the notifications show.
const QString DesktopEntry = QStringLiteral("org.example.stickguard.plugwatch");

} // namespace

// m_notices is declared before m_controller, so it is made first and the controller can be given a
// reference to it.
Form1::Form1(host::Host &host, QWidget *parent)
    : QMainWindow(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_notices(std::make_unique<NoticePopup>()),
      m_controller(std::make_unique<MonitorController>(host, *this, *m_notices))
{
    setWindowIcon(WindowIcon());
    setFont(QFont(QStringLiteral("宋体"), 9));
    // Must run before any connect below, since the connects read the button and action pointers
    // BuildControls fills.
    BuildControls();

    connect(XPButton1, &xpcontrols::XPButton::Click, this,
            [this] { m_controller->StartMonitoring(); });
    connect(XPButton2, &xpcontrols::XPButton::Click, this,
            [this] { m_controller->StopMonitoring(); });
    connect(XPButton5, &xpcontrols::XPButton::Click, this, &Form1::MinimiseCommand);
    connect(XPButton4, &xpcontrols::XPButton::Click, this, [this] { m_controller->EndProgram(); });
    connect(mnuExit, &QAction::triggered, this, [this] { m_controller->EndProgram(); });
    connect(mnuQuarantine, &QAction::triggered, this, &Form1::ShowQuarantine);
    // These lambdas hold the host by reference, so the host must outlive this window.
    connect(XPButton3, &xpcontrols::XPButton::Click, this, [&host] { LaunchCleaner(host); });
    connect(about, &QAction::triggered, this, [&host] { ShowAbout(host); });

    // The popup counts down on Timer4; "不再提示" ends the program.
    m_notices->SetCountdownTimer(m_controller->Timer4);
    m_notices->onEndProgram = [this] { m_controller->EndProgram(); };
    m_autostart = std::make_unique<Autostart>(host);
    m_autostart->ConnectCheck1(*Check1);
    m_dateGuard =
        std::make_unique<DateGuard>(host, m_controller->Timer5, *m_notices, *this,
                                    [this](const QString &text) { Label4->setText(text); });
    m_dateGuard->ConnectCheck2(*Check2);
    m_tray = std::make_unique<TrayIcon>(
        *this,
        TrayIcon::Actions{[&host] { LaunchCleaner(host); }, [&host] { OpenWebSite(host); },
                          [this] { m_controller->EndProgram(); }, [this] { ShowQuarantine(); }});
    // Called only once the tray exists, because it disables the tray menu's quarantine item too;
    // with no quarantine both items start disabled.
    SetQuarantine(nullptr);

    // The controller reaches back into the window through these hooks for what the MonitorView
    // interface does not cover, such as the tray icon and the autostart box.
    MonitorController::Hooks &hooks = m_controller->hooks;
    hooks.saveWindowState = [this] { m_tray->SaveStartUpWindowState(); };
    hooks.setAutostartBox = [this](bool ticked) { Check1->setChecked(ticked); };
    hooks.minimiseCommand = [this] { MinimiseCommand(); };
    hooks.setUpDateGuard = [this] { m_dateGuard->SetUp(); };
    hooks.addTrayIcon = [this] { m_tray->Add(); };
    hooks.removeTrayIcon = [this] { m_tray->Remove(); };

    // The notifier is made on the first notification only, so a window that never reports a purge
    // never creates one.
    notifyDesktop = [this](const host::linuxfs::DesktopNotice &notice) {
        if (!m_notifier)
            m_notifier = std::make_unique<host::linuxfs::DesktopNotifier>();
        m_notifier->Notify(notice);
    };
}

Form1::~Form1() = default;

// A new quarantine, or none, drops any existing quarantine window, which was built on the previous
// access; the next ShowQuarantine makes a fresh one.
void Form1::SetQuarantine(host::QuarantineAccess *access)
{
    m_quarantine = access;
    m_quarantineWindow.reset();
    mnuQuarantine->setEnabled(access != nullptr);
    m_tray->mnuTrayQuarantine->setEnabled(access != nullptr);
}

// Does nothing without a quarantine; otherwise the first call builds the window and later calls
// refresh the kept one, then bring it to the front.
void Form1::ShowQuarantine()
{
    if (!m_quarantine)
        return;
    if (!m_quarantineWindow)
        m_quarantineWindow = std::make_unique<QuarantineWindow>(*m_quarantine);
    else
        m_quarantineWindow->Refresh();
    m_quarantineWindow->show();
    m_quarantineWindow->raise();
    m_quarantineWindow->activateWindow();
}

void Form1::BuildControls()
{
    mnuFile = menuBar()->addMenu(QCoreApplication::translate("Form1", "文件(&F)"));
    mnuQuarantine = mnuFile->addAction(QCoreApplication::translate("Form1", "隔离区(&Q)"));
    mnuExit = mnuFile->addAction(QCoreApplication::translate("Form1", "退出(&E)"));
    about = menuBar()->addAction(QCoreApplication::translate("Form1", "关于(&A)"));

    // The client area below the menu bar holds the stored layout.
    xpcontrols::WindowLayout layout = LoadWindowLayout(LayoutPath);
    xpcontrols::TranslateTexts(layout, "Form1");
    setWindowTitle(layout.properties.ReadText(QStringLiteral("Caption"), QString()));
    auto *client = new QWidget(this);
    client->setFixedSize(layout.pixels());
    setCentralWidget(client);
    // Each control is looked up by the name it has in the stored layout.
    auto control = [&layout](const char *name) -> const xpcontrols::ControlLayout & {
        return LayoutControl(layout, name);
    };
    auto label = [&](const char *name) {
        return MakeLabel(client, control(name), Qt::AlignVCenter);
    };

    // The log.
    Label1 = label("Label1");
    Label3 = label("Label3");
    List1 = new QListWidget(client);
    xpcontrols::ApplyFont(*List1, control("List1").properties);
    xpcontrols::Place(*List1, control("List1"));

    // The buttons, top to bottom.
    XPButton1 = MakeButton(client, control("XPButton1"));
    XPButton2 = MakeButton(client, control("XPButton2"));
    XPButton5 = MakeButton(client, control("XPButton5"));
    XPButton4 = MakeButton(client, control("XPButton4"));
    XPButton3 = MakeButton(client, control("XPButton3"));

    // The options.
    Label5 = label("Label5");
    Check1 = MakeCheckBox(client, control("Check1"));
    Label4 = label("Label4");
    Check2 = MakeCheckBox(client, control("Check2"));
    Image1 = new QLabel(client);
    xpcontrols::Place(*Image1, control("Image1"));
    Image1->setPixmap(BannerPixmap());
    Label2 = label("Label2");

    adjustSize();
}

void Form1::Load()
{
    const auto result = m_controller->StartUp();
    // Centred however it is first shown: now, or later from the background.
    CentreOnScreen();
    if (result == MonitorController::StartUpResult::ShowWindow)
        show();
}

void Form1::CentreOnScreen()
{
    // With no primary screen the window keeps its place; otherwise its frame is centred on the
    // screen's full geometry, not its free area.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}

void Form1::MinimiseCommand()
{
    m_tray->MinimiseCommand();
}

void Form1::RestoreCommand()
{
    m_tray->RestoreCommand();
    raise();
    activateWindow();
}

void Form1::ClearLog()
{
    List1->clear();
}

void Form1::AddLogLine(const QString &line)
{
    List1->addItem(line);
}

void Form1::DrivePurged(const QString &root, const QStringList &lines)
{
    // An open quarantine window lists what the purge has just kept.
    if (m_quarantineWindow && m_quarantineWindow->isVisible())
        m_quarantineWindow->Refresh();
    // Without a notifyDesktop function a purge only refreshes the quarantine window; the notice is
    // headed by the drive's shown name and its body is the purge's lines, one per line.
    if (notifyDesktop)
        notifyDesktop(
            {QCoreApplication::applicationName(), DesktopEntry,
             QCoreApplication::translate("Form1", "%1中发现U盘病毒").arg(host::ShownName(root)),
             lines.join(u'\n'), true});
}

void Form1::SetStatusLine(const QString &text)
{
    Label3->setText(text);
}

void Form1::SetButtonEnabled(MonitorButton button, bool enabled)
{
    // Each MonitorButton maps to one XPButton: start to XPButton1, stop to XPButton2, background
    // to XPButton5.
    switch (button) {
    case MonitorButton::StartButton:
        XPButton1->SetEnabled(enabled);
        break;
    case MonitorButton::StopButton:
        XPButton2->SetEnabled(enabled);
        break;
    case MonitorButton::BackgroundButton:
        XPButton5->SetEnabled(enabled);
        break;
    }
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The close is accepted before EndProgram runs, so the window closes whatever the controller
    // then does.
    event->accept();
    m_controller->EndProgram();
}

} // namespace monitor
