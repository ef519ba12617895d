// The quarantine window over a real store, filled by a purge of a temporary
// folder given as a removable drive: its rows, restoring one (to its place,
// or to a chosen folder when the name is taken), deleting one, and the menu
// items that open it.
#include "monitor/QuarantineWindow.h"
#include "host/linux/LinuxHost.h"
#include "host/linux/QuarantineRestore.h"
#include "host/linux/QuarantineStore.h"
#include "monitor/DriveSweep.h"
#include "monitor/Form1.h"
#include "monitor/TrayIcon.h"
#include "tests/support/FakeHost.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "tests/support/Files.h"

#include <gtest/gtest.h>

namespace {

using namespace host::linuxfs;
using testing_support::LocalPath;
using testing_support::ReadFile;
using testing_support::WriteFile;

class NoLog final : public monitor::MonitorLog
{
public:
    void ClearLog() override {}
    void AddLogLine(const QString &) override {}
};

class QuarantineWindowTest : public ::testing::Test
{
protected:
    // SetUp runs before every test, so each one starts with the stick and the store folder side by
    // side under one temporary folder, and with the store already holding what one purge kept.
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        stick = temp.filePath(QStringLiteral("stick"));
        QuarantineSettings settings;
        settings.dir = temp.filePath(QStringLiteral("quarantine"));
        store = std::make_shared<QuarantineStore>(settings);
        purge();
    }

    // An infected stick purged: its autorun.inf and setup.exe are kept.
    void purge()
    {
        // The open= line names setup.exe, which is what the first test expects to see listed with
        // the reason for a program started by autorun.inf rather than as a plain file.
        WriteFile(stick + QStringLiteral("/autorun.inf"), "[autorun]\r\nopen=setup.exe\r\n");
        WriteFile(stick + QStringLiteral("/setup.exe"), "the program");
        LinuxHostOptions options;
        // Leaving out the mounted volumes means the sweep sees only the stick folder, given as a
        // removable drive through extraRoots.
        options.includeMountedVolumes = false;
        options.extraRoots = {{stick, host::DRIVE_REMOVABLE}};
        options.headless = true;
        LinuxHost purging(options);
        // The sweep moves what it removes into this same shared store, so the windows built later
        // from a StoreAccess on it list those items.
        purging.SetQuarantine(store, QStringLiteral("plugwatch"));
        NoLog log;
        monitor::SweepDrives(purging, log);
        // Every test relies on the purge having really taken the files off the stick; the last
        // test calls purge a second time to add two more items.
        ASSERT_FALSE(QFile::exists(stick + QStringLiteral("/setup.exe")));
    }

    // Collects one column's text from each top-level row, in row order; the tests read column 4 as
    // the reason and column 2 as the original path.
    QStringList column(const monitor::QuarantineWindow &window, int index) const
    {
        QStringList texts;
        for (int row = 0; row < window.List->topLevelItemCount(); ++row)
            texts << window.List->topLevelItem(row)->text(index);
        return texts;
    }

    // Makes the first row whose column 4 matches the current item; FAIL only returns from this
    // helper, so the calling test goes on and its later checks show the effect.
    void select(monitor::QuarantineWindow &window, const QString &reasonText)
    {
        for (int row = 0; row < window.List->topLevelItemCount(); ++row) {
            if (window.List->topLevelItem(row)->text(4) == reasonText) {
                window.List->setCurrentItem(window.List->topLevelItem(row));
                return;
            }
        }
        FAIL() << "no row for " << reasonText.toStdString();
    }

    // Owns both the stick and the quarantine folder, so everything a test leaves behind is removed
    // with the fixture.
    QTemporaryDir temp;
    QString stick;
    // Shared, because the purging host is handed the same store that the tests then wrap in a
    // StoreAccess.
    std::shared_ptr<QuarantineStore> store;
};

TEST_F(QuarantineWindowTest, ListsThePurgeRestoresOneAndDeletesOne)
{
    StoreAccess access(*store);
    monitor::QuarantineWindow window(access);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("隔离区"));
    // Rows come in store order: setup.exe first, then autorun.inf.
    EXPECT_EQ(column(window, 4), QStringList({QStringLiteral("autorun.inf启动的程序"),
                                              QStringLiteral("autorun.inf")}));
    EXPECT_EQ(column(window, 2), QStringList({stick + QStringLiteral("/setup.exe"),
                                              stick + QStringLiteral("/autorun.inf")}));

    select(window, QStringLiteral("autorun.inf启动的程序"));
    // Restoring to a free original path puts the file back and drops its row, leaving one.
    window.RestoreButton->click();
    EXPECT_EQ(ReadFile(stick + QStringLiteral("/setup.exe")), "the program");
    EXPECT_EQ(window.Status->text(),
              QStringLiteral("已恢复到") + stick + QStringLiteral("/setup.exe"));
    EXPECT_EQ(window.List->topLevelItemCount(), 1);

    QStringList asked;
    // Replaces the confirmation dialog, recording which original path it was asked about and
    // agreeing to the deletion.
    window.confirmDelete = [&](const QString &name) {
        asked << name;
        return true;
    };
    select(window, QStringLiteral("autorun.inf"));
    window.DeleteButton->click();
    EXPECT_EQ(asked, QStringList({stick + QStringLiteral("/autorun.inf")}));
    EXPECT_EQ(window.List->topLevelItemCount(), 0);
    // Deleting takes the item out of the store and does not put the file back on the stick; with
    // no rows left, neither button can act.
    EXPECT_TRUE(store->List().empty());
    EXPECT_FALSE(QFile::exists(stick + QStringLiteral("/autorun.inf")));
    EXPECT_FALSE(window.RestoreButton->isEnabled());
    EXPECT_FALSE(window.DeleteButton->isEnabled());
}

TEST_F(QuarantineWindowTest, ATakenNameAsksForAFolderAndACancelledDeleteKeepsTheItem)
{
    StoreAccess access(*store);
    monitor::QuarantineWindow window(access);
    // Putting a new file at the original path makes the name taken, which is the case where
    // restoring has to ask for a folder.
    WriteFile(stick + QStringLiteral("/setup.exe"), "a new file of the user");
    const QString chosen = temp.filePath(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    int asked = 0;
    window.chooseFolder = [&](const QString &) -> std::optional<QString> {
        ++asked;
        // Answers the folder question without a dialog, counting the calls; exactly one is
        // expected.
        return chosen;
    };

    select(window, QStringLiteral("autorun.inf启动的程序"));
    window.RestoreSelected();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(stick + QStringLiteral("/setup.exe")), "a new file of the user");
    // The user's new file stays untouched and the kept program lands in the chosen folder under
    // its own name.
    EXPECT_EQ(ReadFile(chosen + QStringLiteral("/setup.exe")), "the program");

    // A refused confirmation must leave the item in the store.
    window.confirmDelete = [](const QString &) { return false; };
    select(window, QStringLiteral("autorun.inf"));
    window.DeleteSelected();
    EXPECT_EQ(store->List().size(), 1u);
}

TEST_F(QuarantineWindowTest, TheFileMenuAndTheIconMenuOpenIt)
{
    testing_support::FakeHost fake;
    monitor::Form1 form(fake);
    // The menu item stays disabled until the form is given access to a store.
    EXPECT_FALSE(form.mnuQuarantine->isEnabled());
    StoreAccess access(*store);
    form.SetQuarantine(&access);
    EXPECT_EQ(form.mnuQuarantine->text(), QStringLiteral("隔离区(&Q)"));

    form.mnuQuarantine->trigger();
    ASSERT_NE(form.Quarantine(), nullptr);
    EXPECT_TRUE(form.Quarantine()->isVisible());
    // Triggering the item builds the window, which then lists the two items from SetUp.
    EXPECT_EQ(form.Quarantine()->List->topLevelItemCount(), 2);
    form.Quarantine()->close();

    // After the window is closed, the icon menu's item shows it again.
    form.Tray().mnuTrayQuarantine->trigger();
    EXPECT_TRUE(form.Quarantine()->isVisible());

    // Open while another stick is purged, it lists the files kept.
    purge();
    // The second purge adds two more items; DrivePurged refreshes the open window, which then
    // lists four rows.
    form.DrivePurged(stick + u'/', {});
    EXPECT_EQ(form.Quarantine()->List->topLevelItemCount(), 4);
}

} // namespace
