#include "Form1.h"

#include "xpcontrols/XPButton/XPButton.h"
#include "xpcontrols/Xp_ProgressBar/Xp_ProgressBar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QScreen>

namespace cleaner {

namespace {

QRect TwipRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

QColor Rgb(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

const QColor DarkRed = Rgb(0xC00000);

// Stands in for XPContainer (Style 1, theme 0): the body gradient from top to
// bottom inside a one-pixel border.
class BodyPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Rgb(0xEFF4FC));
        gradient.setColorAt(1, Rgb(0xDCE8FA));
        painter.fillRect(rect(), gradient);
        painter.setPen(Rgb(0xADC1DC));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

void SetTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Both buttons carry the same stored settings: caption centred, the blue
// frame look, 宋体 9 point GB2312, no gradient, a plain command button, the
// system button face.
xpcontrols::XPButton *MakeButton(QWidget *parent, const QString &caption, const QRect &geometry)
{
    auto *button = new xpcontrols::XPButton(parent);
    button->SetCaptionAlign(xpcontrols::AlignCenter);
    button->SetButtonStyle(xpcontrols::BlueFrame);
    xpcontrols::FontObject font;
    font.name = QStringLiteral("宋体");
    font.size = 9;
    font.charset = 134;
    button->SetFont(font);
    button->SetGradientColor(0);
    button->SetMode(xpcontrols::CommandMode);
    button->SetValue(false);
    button->SetBackColor(static_cast<xpcontrols::COLORREF>(0x8000000Fu));
    button->SetCaption(caption);
    button->setGeometry(geometry);
    return button;
}

} // namespace

Form1::Form1(host::Host &host, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_host(host)
{
    setWindowTitle(QStringLiteral("Form1"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(TwipsToPixels(5175), TwipsToPixels(4215));

    XPContainer1 = new BodyPanel(this);
    XPContainer1->setGeometry(0, 0, width(), height());

    Label3 = new QLabel(QStringLiteral("Worm.Folder.a全盘清除程式"), XPContainer1);
    Label3->setGeometry(TwipRect(840, 120, 3615, 375));
    QFont titleFont(QStringLiteral("Verdana"), 12);
    titleFont.setBold(true);
    Label3->setFont(titleFont);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColor(Label3, DarkRed);

    // The list stops where the status line begins, as a list box of whole
    // lines does, so that the status line stays readable.
    List1 = new QListWidget(XPContainer1);
    const QRect listRect = TwipRect(120, 480, 4935, 2730);
    List1->setGeometry(listRect.left(), listRect.top(), listRect.width(),
                       std::min(listRect.height(), TwipsToPixels(3000) - listRect.top()));

    Label2 = new QLabel(XPContainer1);
    Label2->setGeometry(TwipRect(480, 3000, 4575, 255));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColor(Label2, DarkRed);

    // Min, Max, Value and Style at their defaults: the bar starts empty.
    Xp_ProgressBar1 = new xpcontrols::Xp_ProgressBar(XPContainer1, &m_host);
    Xp_ProgressBar1->SetProgressLook(xpcontrols::Xp_ProgressBar::LookBlue);
    Xp_ProgressBar1->setGeometry(TwipRect(480, 3360, 4335, 255));

    XPButton1 =
        MakeButton(XPContainer1, QStringLiteral("开始清除"), TwipRect(360, 3720, 1695, 375));
    XPButton2 = MakeButton(XPContainer1, QStringLiteral("退 出"), TwipRect(3000, 3720, 1815, 375));

    connect(XPButton1, &xpcontrols::XPButton::Click, this, &Form1::SweepAllDrives);
    connect(XPButton2, &xpcontrols::XPButton::Click, this, &Form1::EndProgram);
}

Form1::~Form1() = default;

bool Form1::GetFileExists(const QString &path)
{
    return host::GetFileExists(m_host, path);
}

void Form1::SweepAllDrives()
{
    // The button is disabled for the rest of the run; this guards the same.
    if (m_swept || m_ending)
        return;
    m_swept = true;
    cleaner::SweepAllDrives(m_host, *this);
}

void Form1::CenterOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

void Form1::EndProgram()
{
    if (m_ending)
        return;
    m_ending = true;
    hide();
    Q_EMIT Ended();
}

void Form1::SetStartEnabled(bool enabled)
{
    XPButton1->SetEnabled(enabled);
}

void Form1::SetStatus(const QString &caption)
{
    Label2->setText(caption);
}

void Form1::AddListLine(const QString &line)
{
    List1->addItem(line);
}

int Form1::ProgressMax()
{
    return static_cast<int>(Xp_ProgressBar1->Max());
}

void Form1::SetProgressValue(int value)
{
    Xp_ProgressBar1->SetValue(value);
}

} // namespace cleaner
