#include "Form1.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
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

QPushButton *MakeButton(QWidget *parent, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setFont(QFont(QStringLiteral("宋体"), 9));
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

    Xp_ProgressBar1 = new QProgressBar(XPContainer1);
    Xp_ProgressBar1->setGeometry(TwipRect(480, 3360, 4335, 255));
    Xp_ProgressBar1->setRange(0, 100);
    Xp_ProgressBar1->setValue(0);
    Xp_ProgressBar1->setTextVisible(false);

    XPButton1 =
        MakeButton(XPContainer1, QStringLiteral("开始清除"), TwipRect(360, 3720, 1695, 375));
    XPButton2 = MakeButton(XPContainer1, QStringLiteral("退 出"), TwipRect(3000, 3720, 1815, 375));

    connect(XPButton1, &QPushButton::clicked, this, &Form1::SweepAllDrives);
    connect(XPButton2, &QPushButton::clicked, this, &Form1::EndProgram);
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
    XPButton1->setEnabled(enabled);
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
    return Xp_ProgressBar1->maximum();
}

void Form1::SetProgressValue(int value)
{
    Xp_ProgressBar1->setValue(value);
}

} // namespace cleaner
