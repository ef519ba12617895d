#include "Form1.h"

#include "host/gdi/SystemColors.h"
#include "xpcontrols/WindowLayout.h"
#include "xpcontrols/XPButton/XPButton.h"
#include "xpcontrols/XPContainer/XPContainer.h"
#include "xpcontrols/Xp_ProgressBar/Xp_ProgressBar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

namespace cleaner {

namespace {

const QString LayoutPath = QStringLiteral(":/cleaner/layouts/Form1.json");

// The window's stored layout, built into the program.
xpcontrols::WindowLayout LoadLayout()
{
    QString error;
    auto layout = xpcontrols::WindowLayout::Load(LayoutPath, &error);
    if (!layout) {
        qWarning("wormsweep: the window layout cannot be read: %s", qUtf8Printable(error));
        return {};
    }
    xpcontrols::TranslateTexts(*layout, "Form1");
    return *layout;
}

const xpcontrols::ControlLayout &Control(const xpcontrols::WindowLayout &layout, const char *name)
{
    static const xpcontrols::ControlLayout missing;
    const auto *control = layout.Find(QString::fromLatin1(name));
    return control ? *control : missing;
}

// A label with a transparent background and its stored caption, text
// colour and font (the window's font when none is stored).
QLabel *MakeLabel(QWidget *parent, const xpcontrols::ControlLayout &layout)
{
    const xpcontrols::PropertyBag &bag = layout.properties;
    auto *label = new QLabel(bag.ReadText(QStringLiteral("Caption"), QString()), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     host::gdi::ToQColor(host::gdi::TranslateColor(bag.ReadColor(
                         QStringLiteral("ForeColor"), static_cast<std::int32_t>(0x80000012u)))));
    label->setPalette(palette);
    xpcontrols::ApplyFont(*label, bag);
    xpcontrols::Place(*label, layout);
    return label;
}

// The buttons' stored settings; the caption is centred unless stored.
xpcontrols::XPButton *MakeButton(QWidget *parent, const xpcontrols::ControlLayout &layout)
{
    auto *button = new xpcontrols::XPButton(parent);
    xpcontrols::Restore(*button, layout);
    return button;
}

} // namespace

Form1::Form1(host::Host &host, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_host(host)
{
    const xpcontrols::WindowLayout layout = LoadLayout();
    setWindowTitle(layout.properties.ReadText(QStringLiteral("Caption"), QStringLiteral("Form1")));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(layout.pixels());

    XPContainer1 = new xpcontrols::XPContainer(this);
    xpcontrols::Restore(*XPContainer1, Control(layout, "XPContainer1"));

    Label3 = MakeLabel(XPContainer1, Control(layout, "Label3"));

    // The list stops where the status line begins, as a list box of whole
    // lines does, so that the status line stays readable.
    List1 = new QListWidget(XPContainer1);
    // Every line is one line of text in one font: the per-line layout at each
    // yield then costs the same however long the list has grown.
    List1->setUniformItemSizes(true);
    xpcontrols::ApplyFont(*List1, Control(layout, "List1").properties);
    xpcontrols::Place(*List1, Control(layout, "List1"));
    const xpcontrols::ControlLayout &status = Control(layout, "Label2");
    const int statusTop = status.pixels().top();
    if (statusTop > List1->y() && List1->geometry().bottom() >= statusTop)
        List1->resize(List1->width(), statusTop - List1->y());

    Label2 = MakeLabel(XPContainer1, status);

    Xp_ProgressBar1 = new xpcontrols::Xp_ProgressBar(XPContainer1, &m_host);
    xpcontrols::Restore(*Xp_ProgressBar1, Control(layout, "Xp_ProgressBar1"));

    XPButton1 = MakeButton(XPContainer1, Control(layout, "XPButton1"));
    XPButton2 = MakeButton(XPContainer1, Control(layout, "XPButton2"));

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

void Form1::closeEvent(QCloseEvent *event)
{
    EndProgram();
    event->accept();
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
    // The list lays out its lines only when its own timer fires, and the
    // sweep adds the next line before that can happen at a yield: laid out
    // now, a line is painted at the next yield, as the status line is.
    List1->doItemsLayout();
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
