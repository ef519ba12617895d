#include "Form1.h"

#include "monitor/Autostart.h"
#include "monitor/DateGuard.h"
#include "monitor/Launch.h"
#include "monitor/Pictures.h"
#include "monitor/TrayIcon.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace monitor {

namespace {

// Sizes of the client area below the menu bar, in pixels.
constexpr int ClientWidth = 642;
constexpr int ClientHeight = 272;

const QColor DarkRed(192, 0, 0);
const QColor DarkBlue(0, 0, 192);

QPushButton *MakeButton(QWidget *parent, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(QFont(QStringLiteral("宋体"), 9));
    return button;
}

void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

} // namespace

Form1::Form1(host::Host &host, QWidget *parent)
    : QMainWindow(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_notices(std::make_unique<NoticePopup>()),
      m_controller(std::make_unique<MonitorController>(host, *this, *m_notices))
{
    setWindowTitle(QStringLiteral("Stickguard后台监控主程序"));
    setWindowIcon(DrawWindowIcon());
    setFont(QFont(QStringLiteral("宋体"), 9));
    BuildControls();

    connect(XPButton1, &QPushButton::clicked, this, [this] { m_controller->StartMonitoring(); });
    connect(XPButton2, &QPushButton::clicked, this, [this] { m_controller->StopMonitoring(); });
    connect(XPButton5, &QPushButton::clicked, this, &Form1::MinimiseCommand);
    connect(XPButton4, &QPushButton::clicked, this, [this] { m_controller->EndProgram(); });
    connect(mnuExit, &QAction::triggered, this, [this] { m_controller->EndProgram(); });
    connect(XPButton3, &QPushButton::clicked, this, [&host] { LaunchCleaner(host); });
    connect(about, &QAction::triggered, this, [&host] { ShowAbout(host); });

    // The popup counts down on Timer4; "不再提示" ends the program.
    m_notices->SetCountdownTimer(m_controller->Timer4);
    m_notices->onEndProgram = [this] { m_controller->EndProgram(); };
    m_autostart = std::make_unique<Autostart>(host);
    m_autostart->ConnectCheck1(*Check1);
    m_dateGuard =
        std::make_unique<DateGuard>(host, m_controller->Timer5, *m_notices,
                                    [this](const QString &text) { Label4->setText(text); });
    m_dateGuard->ConnectCheck2(*Check2);
    m_tray = std::make_unique<TrayIcon>(
        *this, TrayIcon::Actions{[&host] { LaunchCleaner(host); }, [&host] { OpenWebSite(host); },
                                 [this] { m_controller->EndProgram(); }});

    MonitorController::Hooks &hooks = m_controller->hooks;
    hooks.saveWindowState = [this] { m_tray->SaveStartUpWindowState(); };
    hooks.setAutostartBox = [this](bool ticked) { Check1->setChecked(ticked); };
    hooks.minimiseCommand = [this] { MinimiseCommand(); };
    hooks.setUpDateGuard = [this] { m_dateGuard->SetUp(); };
    hooks.addTrayIcon = [this] { m_tray->Add(); };
    hooks.removeTrayIcon = [this] { m_tray->Remove(); };
}

Form1::~Form1() = default;

void Form1::BuildControls()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    mnuExit = mnuFile->addAction(QStringLiteral("退出(&E)"));
    about = menuBar()->addAction(QStringLiteral("关于(&A)"));

    auto *client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);

    // The log.
    Label1 = new QLabel(QStringLiteral("监控日志:"), client);
    Label1->setGeometry(12, 10, 66, 18);
    Label3 = new QLabel(QStringLiteral("目前状态监控没有开启……"), client);
    Label3->setGeometry(80, 10, 220, 18);
    SetTextColour(Label3, DarkRed);
    List1 = new QListWidget(client);
    List1->setGeometry(12, 32, 288, 228);

    // The buttons, top to bottom.
    constexpr int buttonLeft = 314;
    constexpr int buttonWidth = 96;
    constexpr int buttonHeight = 32;
    constexpr int buttonStep = 49;
    auto buttonRect = [&](int row) {
        return QRect(buttonLeft, 32 + row * buttonStep, buttonWidth, buttonHeight);
    };
    XPButton1 = MakeButton(client, QStringLiteral("开启监控"), buttonRect(0));
    XPButton2 = MakeButton(client, QStringLiteral("停止监控"), buttonRect(1));
    XPButton2->setEnabled(false);
    XPButton5 = MakeButton(client, QStringLiteral("转入后台"), buttonRect(2));
    XPButton5->setEnabled(false);
    XPButton5->setToolTip(QStringLiteral("转入后台进行监控"));
    XPButton4 = MakeButton(client, QStringLiteral("退出程序"), buttonRect(3));
    XPButton3 = MakeButton(client, QStringLiteral("调用查杀"), buttonRect(4));
    XPButton3->setToolTip(QStringLiteral("调用Stickguard进行查杀"));

    // The options.
    constexpr int optionsLeft = 424;
    constexpr int optionsWidth = 210;
    Label5 = new QLabel(QStringLiteral("选项设置："), client);
    Label5->setGeometry(optionsLeft, 10, optionsWidth, 18);
    SetTextColour(Label5, Qt::black);
    Check1 = new QCheckBox(QStringLiteral("设置开机自启动,并转入后台"), client);
    Check1->setGeometry(optionsLeft, 34, optionsWidth, 20);
    Label4 = new QLabel(client);
    Label4->setGeometry(optionsLeft, 60, optionsWidth, 18);
    SetTextColour(Label4, DarkBlue);
    Check2 = new QCheckBox(QStringLiteral("防止系统时间被病毒修改,请勾选"), client);
    Check2->setGeometry(optionsLeft, 84, optionsWidth, 20);
    Check2->setChecked(true);
    SetTextColour(Check2, DarkRed);
    Image1 = new QLabel(client);
    Image1->setGeometry(optionsLeft, 114, BannerWidth, BannerHeight);
    Image1->setPixmap(QPixmap::fromImage(DrawBanner()));
    Label2 = new QLabel(QStringLiteral("PlugwatchV2.0"), client);
    Label2->setGeometry(optionsLeft, 240, optionsWidth, 18);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    adjustSize();
}

void Form1::Load()
{
    const auto result = m_controller->StartUp();
    if (result != MonitorController::StartUpResult::ShowWindow)
        return;
    CentreOnScreen();
    show();
}

void Form1::CentreOnScreen()
{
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

void Form1::SetStatusLine(const QString &text)
{
    Label3->setText(text);
}

void Form1::SetButtonEnabled(MonitorButton button, bool enabled)
{
    switch (button) {
    case MonitorButton::StartButton:
        XPButton1->setEnabled(enabled);
        break;
    case MonitorButton::StopButton:
        XPButton2->setEnabled(enabled);
        break;
    case MonitorButton::BackgroundButton:
        XPButton5->setEnabled(enabled);
        break;
    }
}

void Form1::closeEvent(QCloseEvent *event)
{
    event->accept();
    m_controller->EndProgram();
}

} // namespace monitor
