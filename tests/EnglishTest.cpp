// Both programs in English, as a user with an English or a plain C locale
// sees them (registered under LC_ALL=en_US.UTF-8 and LC_ALL=C.UTF-8): the
// windows, the popup, the tray menu, the message boxes, the log and status
// lines and the journal carry no Chinese character, taken from what the
// programs show after driving them through their states; and each English
// text fits its control at the layout's size.
#include "cleaner/Form1.h"
#include "host/Fonts.h"
#include "host/Language.h"
#include "host/gdi/GdiObjects.h"
#include "monitor/Form1.h"
#include "monitor/NoticePopup.h"
#include "monitor/Pictures.h"
#include "monitor/QuarantineWindow.h"
#include "tests/support/FakeHost.h"
#include "xpcontrols/XPButton/XPButton.h"
#include "xpcontrols/XPContainer/XPContainer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Han, kana, CJK punctuation and the full-width forms.
bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool HasCjk(const QString &text)
{
    const auto points = text.toUcs4();
    return std::any_of(points.begin(), points.end(), IsCjk);
}

// A text a user can read, and where it was shown.
struct Shown
{
    QString where;
    QString text;
};

void AddActions(const QList<QAction *> &actions, const QString &where, std::vector<Shown> &texts)
{
    for (const QAction *action : actions) {
        texts.push_back({where + u" action", action->text()});
        texts.push_back({where + u" action tip", action->toolTip()});
        if (action->menu())
            AddActions(action->menu()->actions(), where, texts);
    }
}

// Every text of every window that exists: titles, tool tips, labels,
// buttons' captions, list lines and menus.
std::vector<Shown> WindowTexts()
{
    std::vector<Shown> texts;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *widget : widgets) {
            const QString where = QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                                  widget->objectName();
            texts.push_back({where + u" title", widget->windowTitle()});
            texts.push_back({where + u" tip", widget->toolTip()});
            if (auto *label = qobject_cast<QLabel *>(widget))
                texts.push_back({where, label->text()});
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                texts.push_back({where, button->text()});
            if (auto *button = qobject_cast<xpcontrols::XPButton *>(widget))
                texts.push_back({where, button->Caption()});
            if (auto *container = qobject_cast<xpcontrols::XPContainer *>(widget))
                texts.push_back({where, container->Caption()});
            if (auto *list = qobject_cast<QListWidget *>(widget)) {
                for (int i = 0; i < list->count(); ++i)
                    texts.push_back({where, list->item(i)->text()});
            }
            if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
                const auto addRow = [&](const QTreeWidgetItem *row) {
                    for (int column = 0; column < row->columnCount(); ++column)
                        texts.push_back({where, row->text(column)});
                };
                addRow(tree->headerItem());
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    addRow(tree->topLevelItem(i));
            }
            AddActions(widget->actions(), where, texts);
        }
    }
    return texts;
}

void ExpectNoCjk(const std::vector<Shown> &texts)
{
    for (const Shown &shown : texts)
        EXPECT_FALSE(HasCjk(shown.text))
            << qPrintable(shown.where) << ": " << qPrintable(shown.text);
}

// The records, message boxes and their titles the host was given.
std::vector<Shown> HostTexts(const testing_support::FakeHost &host)
{
    std::vector<Shown> texts;
    for (const auto &message : host.messages) {
        texts.push_back({QStringLiteral("message box"), message.text});
        texts.push_back({QStringLiteral("message box title"), message.title});
    }
    for (const auto &record : host.journal)
        texts.push_back({QStringLiteral("journal"), record.message});
    return texts;
}

// Whether the visible, non-empty text controls of the windows hold their
// texts at their sizes: a label's line within its width (a word-wrapped
// label's lines within its height), a check box's caption and box within its
// width, a button's caption within its body.
void ExpectTextsFit()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            const QString name = widget->objectName();
            if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
                const QRect box = label->contentsRect();
                const QRect needed = label->fontMetrics().boundingRect(
                    box, label->alignment() | (label->wordWrap() ? Qt::TextWordWrap : 0),
                    label->text());
                EXPECT_LE(needed.width(), box.width()) << qPrintable(label->text());
                EXPECT_LE(needed.height(), box.height()) << qPrintable(label->text());
            }
            if (auto *check = qobject_cast<QCheckBox *>(widget)) {
                EXPECT_LE(check->sizeHint().width(), check->width()) << qPrintable(check->text());
            }
            if (auto *button = qobject_cast<xpcontrols::XPButton *>(widget);
                button && !button->Caption().isEmpty()) {
                // One line, as every caption of the layouts is, inside the body.
                const auto &caption = button->CaptionRect();
                const host::gdi::Font font(*button->CaptionLogFont());
                EXPECT_LE(font.Advance(button->Caption()), caption.Width())
                    << qPrintable(button->Caption());
                EXPECT_LE(caption.Height(), font.Metrics().height())
                    << qPrintable(button->Caption());
                EXPECT_GE(caption.left, button->BodyLeft()) << qPrintable(button->Caption());
                EXPECT_LE(caption.right, button->BodyRight()) << qPrintable(button->Caption());
                EXPECT_GE(caption.top, 0) << qPrintable(button->Caption());
                EXPECT_LE(caption.bottom, button->height()) << qPrintable(button->Caption());
            }
        }
    }
}

class EnglishTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(host::CurrentLanguage(), host::Language::English)
            << "LC_ALL=" << qgetenv("LC_ALL").constData();
        host::InstallFontSubstitutions();
    }

    testing_support::FakeHost host;
};

TEST_F(EnglishTest, MonitorWindowPopupAndTrayMenu)
{
    const QString stick = QStringLiteral("E:\\");
    monitor::Form1 form(host);
    form.Controller().hooks.quit = [] {};
    form.Load();
    form.show();
    ExpectTextsFit();

    // A stick comes, is purged, and goes; the options are ticked and cleared.
    host.AddDrive(stick, host::DRIVE_REMOVABLE);
    host.WriteFile(QStringLiteral("E:\\autorun.inf"), "[AutoRun]\r\nopen=setup.exe\r\n");
    host.WriteFile(QStringLiteral("E:\\setup.exe"), "MZ");
    form.Controller().StartMonitoring();
    form.Controller().PresenceTick();
    form.Controller().SweepTick();
    ASSERT_GT(form.List1->count(), 0);
    ExpectTextsFit();
    host.WriteFile(QStringLiteral("E:\\autorun.inf"), "[AutoRun]\r\nopen=gone.exe\r\n");
    form.Controller().SweepTick();
    host.WriteFile(QStringLiteral("E:\\autorun.inf"), QByteArray());
    form.Controller().SweepTick();
    form.Check2->setChecked(true);
    // The date guard's line shows the time at its next tick.
    host.Advance(1000);
    form.Controller().Timer5.setInterval(0);
    QTest::qWait(20);
    EXPECT_TRUE(form.Label4->text().contains(u"2")) << qPrintable(form.Label4->text());
    ExpectTextsFit();
    form.Check2->setChecked(false);
    ExpectTextsFit();
    host.failAutostartWrites = true;
    form.Check1->setChecked(true);
    host.RemoveDrive(stick);
    form.Controller().RemovalTick();
    form.Controller().StopMonitoring();
    ExpectTextsFit();
    form.about->trigger();

    const std::vector<Shown> windows = WindowTexts();
    ExpectNoCjk(windows);
    ExpectNoCjk(HostTexts(host));
    // The walk saw the windows it should: the popup's and the tray menu's texts.
    const auto shown = [&](const QString &text) {
        return std::any_of(windows.begin(), windows.end(),
                           [&](const Shown &s) { return s.text == text; });
    };
    EXPECT_TRUE(shown(QCoreApplication::translate("Form2", "不再提示")));
    EXPECT_TRUE(shown(QCoreApplication::translate("TrayIcon", "最小化(&N)")));
    EXPECT_FALSE(host.journal.empty());
    EXPECT_GE(host.messages.size(), 2u);
}

TEST_F(EnglishTest, CountdownLinesOfThePopup)
{
    for (int ticks = 0; ticks < 5; ++ticks) {
        const QString line = monitor::CountdownText(ticks);
        EXPECT_FALSE(HasCjk(line)) << qPrintable(line);
        EXPECT_TRUE(line.contains(QString::number(5 - ticks))) << qPrintable(line);
    }
    EXPECT_EQ(monitor::CountdownText(4), QStringLiteral("This window closes in 1 second…"));
}

TEST_F(EnglishTest, BannerSubtitleFitsItsBox)
{
    const QString subtitle = monitor::BannerSubtitle();
    EXPECT_FALSE(HasCjk(subtitle)) << qPrintable(subtitle);
    EXPECT_LE(QFontMetrics(monitor::BannerSubtitleFont()).horizontalAdvance(subtitle),
              monitor::BannerSubtitleWidth)
        << qPrintable(subtitle);
}

TEST_F(EnglishTest, CleanerWindowAndItsLines)
{
    host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_REMOVABLE);
    host.MakeDir(QStringLiteral("E:\\Photos"));
    host.WriteFile(QStringLiteral("E:\\Photos.exe"), qint64{45056});
    cleaner::Form1 window(host);
    window.show();
    ExpectTextsFit();

    window.SweepAllDrives();
    ASSERT_GE(window.List1->count(), 2);
    ExpectTextsFit();
    ExpectNoCjk(WindowTexts());
    ExpectNoCjk(HostTexts(host));
    ASSERT_EQ(host.messages.size(), 1u);
}

// The quarantine as the window sees it: two kept files, and restore and
// delete answers that need the user.
class TwoItems final : public host::QuarantineAccess
{
public:
    std::vector<host::QuarantineRecord> Items() override
    {
        std::vector<host::QuarantineRecord> items;
        for (const char *reason : {host::ReasonAutorunTarget, host::ReasonWormCopy}) {
            host::QuarantineRecord item;
            item.id = QString::fromLatin1(reason);
            item.reason = QString::fromLatin1(reason);
            item.root = QStringLiteral("/media/user/STICK/");
            item.shownPath = item.root + QStringLiteral("Photos.exe");
            item.kept = QDateTime::currentDateTimeUtc();
            items.push_back(item);
        }
        return dropped ? std::vector<host::QuarantineRecord>{} : items;
    }
    host::RestoreResult Restore(const QString &, const std::optional<QString> &toDir) override
    {
        return {toDir ? host::RestoreResult::Outcome::Failed
                      : host::RestoreResult::Outcome::NeedsFolder,
                {},
                QStringLiteral("no room")};
    }
    bool Drop(const QString &, QString *) override { return dropped = true; }

    bool dropped = false;
};

TEST_F(EnglishTest, QuarantineWindowItsRowsAndAnswers)
{
    TwoItems items;
    monitor::QuarantineWindow window(items);
    QStringList asked;
    window.chooseFolder = [&](const QString &why) -> std::optional<QString> {
        asked << why;
        return QStringLiteral("/tmp");
    };
    window.confirmDelete = [&](const QString &name) {
        asked << name;
        return true;
    };
    window.show();
    ExpectNoCjk(WindowTexts());
    window.RestoreSelected();
    ExpectNoCjk(WindowTexts());
    EXPECT_TRUE(window.Status->text().startsWith(u"Restore failed"))
        << qPrintable(window.Status->text());
    window.DeleteSelected();
    ExpectNoCjk(WindowTexts());
    for (const QString &text : asked)
        EXPECT_FALSE(HasCjk(text)) << qPrintable(text);
    EXPECT_TRUE(window.Status->text().startsWith(u"Deleted for good: "))
        << qPrintable(window.Status->text());
}

// Where the stored font has no Latin letters of its own (宋体 resolving to
// a CJK font without them, where only such a font is installed), English
// text is drawn all the same: the letters come from another font, on a label
// and on a button's caption, which the drawing layer draws.
TEST_F(EnglishTest, LatinTextInACjkOnlyFontIsStillDrawn)
{
    const QString cjkOnly = QStringLiteral("Droid Sans Fallback");
    if (!QFontDatabase::families().contains(cjkOnly))
        GTEST_SKIP() << "the font " << qPrintable(cjkOnly) << " (fonts-droid-fallback) is missing";
    ASSERT_FALSE(QFontDatabase::writingSystems(cjkOnly).contains(QFontDatabase::Latin));

    // Dark pixels on a white ground. A missing letter is drawn as the same
    // empty box whatever the letter, so a line of M and a line of I would
    // have as much ink; drawn letters differ by far.
    const auto ink = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) < 128;
        }
        return count;
    };
    const auto labelInk = [&](const QString &text) {
        QLabel label(text);
        label.setFont(QFont(cjkOnly, 9));
        label.setStyleSheet(QStringLiteral("background: white; color: black"));
        label.resize(120, 20);
        return ink(label.grab().toImage());
    };
    EXPECT_GT(labelInk(QStringLiteral("MMMM")), 2 * labelInk(QStringLiteral("IIII")));

    const auto captionInk = [&](const QString &text) {
        xpcontrols::XPButton button;
        button.resize(89, 25);
        button.SetFont(xpcontrols::FontObject{cjkOnly, 9, 400, false, false, false, 134});
        button.SetCaption(text);
        button.SetForeColor(0x000000);
        button.show();
        QCoreApplication::processEvents();
        const auto &caption = button.CaptionRect();
        return ink(button.BackBufferImage().copy(caption.left, caption.top, caption.Width(),
                                                 caption.Height()));
    };
    EXPECT_GT(captionInk(QStringLiteral("MMMM")), 2 * captionInk(QStringLiteral("IIII")));
}

} // namespace
