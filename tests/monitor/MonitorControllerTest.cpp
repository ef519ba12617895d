// The monitoring states, the watches, the start-up and the end of the
// program, driven tick by tick over the fake host.
#include "monitor/MonitorController.h"
#include "monitor/Autostart.h"
#include "tests/monitor/MonitorFakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using monitor::MonitorButton;
using monitor::MonitorController;
using monitor::MonitorState;
using monitor_testing::RecordingNotices;
using monitor_testing::RecordingView;
using monitor_testing::StrictHost;

// Converts UTF-8 source literals so the Chinese texts compare equal to what the controller builds.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The two drive notices carry the "show:" prefix that RecordingNotices puts on ShowNotice calls,
// so they compare directly against its call list; the status lines are plain view text.
const QString DrivePresent = S("show:存在移动设备,监控已开启");
const QString DriveRemoved = S("show:移动设备被拔出,监控已关闭");
const QString StatusOn = S("目前监控已开启,正在监控中……");
const QString StatusOff = S("目前监控已停止……");

class ControllerFixture
{
public:
    // The controller is declared last, so host, view and notices, which it is handed by reference,
    // are constructed before it and destroyed after it.
    ControllerFixture() : controller(host, view, notices)
    {
        // The buttons start as the window would show them: only Start enabled; the IdleAtStart
        // case expects the controller to leave this untouched.
        view.enabled = {{MonitorButton::StartButton, true},
                        {MonitorButton::StopButton, false},
                        {MonitorButton::BackgroundButton, false}};
        // These hooks write into steps so that tests can check which end-of-program actions ran
        // and in what order.
        controller.hooks.quit = [this] { steps.append(QStringLiteral("quit")); };
        controller.hooks.removeTrayIcon = [this] { steps.append(QStringLiteral("removeIcon")); };
    }

    // Steps: start, stop, presence, removal, sweep; "+E:R" adds a drive E:
    // (R removable, F fixed, N network), "-E:" takes it away.
    void Run(const std::vector<const char *> &script)
    {
        // Steps run strictly in order, and each timer step is one direct tick, so the tests need
        // no event loop or real time.
        for (const char *step : script) {
            const QString s = QString::fromUtf8(step);
            if (s.startsWith(u'+')) {
                // The drive type comes from the last character: 'R' removable, 'F' fixed, anything
                // else remote; "+Z:N" therefore adds a network drive.
                const int type = s.endsWith(u'R')   ? host::DRIVE_REMOVABLE
                                 : s.endsWith(u'F') ? host::DRIVE_FIXED
                                                    : host::DRIVE_REMOTE;
                // mid(1, 2) takes the letter and colon, so "+E:R" adds the root "E:\" and "-E:"
                // removes the same root.
                host.AddDrive(s.mid(1, 2) + u'\\', type);
            } else if (s.startsWith(u'-')) {
                host.RemoveDrive(s.mid(1, 2) + u'\\');
            } else if (s == u"start") {
                controller.StartMonitoring();
            } else if (s == u"stop") {
                controller.StopMonitoring();
            } else if (s == u"presence") {
                controller.PresenceTick();
            } else if (s == u"removal") {
                controller.RemovalTick();
            } else if (s == u"sweep") {
                controller.SweepTick();
            } else {
                // An unknown step fails the test but the rest of the script still runs.
                ADD_FAILURE() << "unknown step " << step;
            }
        }
    }

    // filter keeps entries that contain "show:", so "text:" and "countdown" calls drop out and
    // only notices actually shown remain.
    QStringList Shown() const { return notices.calls.filter(QStringLiteral("show:")); }

    StrictHost host;
    RecordingView view;
    RecordingNotices notices;
    QStringList steps;
    MonitorController controller;
};

// driveCount is every drive present at the last stick detection, fixed and network drives
// included: in StickFound, C: and E: give 2.
struct TransitionCase
{
    const char *name;
    std::vector<const char *> script;
    MonitorState state;
    int driveCount;
    QStringList shown;
    bool startEnabled;
    QString status;
};

class TransitionTest : public ::testing::TestWithParam<TransitionCase>
{
};

TEST_P(TransitionTest, EndsInState)
{
    const TransitionCase &c = GetParam();
    ControllerFixture f;

    f.Run(c.script);

    EXPECT_EQ(f.controller.State(), c.state);
    EXPECT_EQ(f.controller.DriveCount(), c.driveCount);
    EXPECT_EQ(f.Shown(), c.shown);
    EXPECT_EQ(f.view.enabled[MonitorButton::StartButton], c.startEnabled);
    // Stop and Background always take the opposite state to Start, so one flag checks all three
    // buttons.
    EXPECT_EQ(f.view.enabled[MonitorButton::StopButton], !c.startEnabled);
    EXPECT_EQ(f.view.enabled[MonitorButton::BackgroundButton], !c.startEnabled);
    EXPECT_EQ(f.view.status, c.status);
}

// The expected counts match a removal watch that fires when fewer drives exist than were counted,
// whichever drive went. In SecondStickAddedThenOneRemoved the count is 2, adding F: makes 3, and
// removing E: brings it back to 2, so no removal notice appears. In
// NetworkDriveDisconnectedWhileSweeping the count is 3; dropping Z: leaves 2 and rearms, and the
// next presence tick counts 2 again.
INSTANTIATE_TEST_SUITE_P(
    Table, TransitionTest,
    ::testing::Values(
        TransitionCase{"IdleAtStart", {}, MonitorState::Idle, 0, {}, true, {}},
        TransitionCase{"IdleRemovalWatchHasNothingToDo",
                       {"+E:R", "removal", "-E:", "removal"},
                       MonitorState::Idle,
                       0,
                       {},
                       true,
                       {}},
        TransitionCase{"StartArms", {"start"}, MonitorState::Armed, 0, {}, false, StatusOn},
        TransitionCase{"ArmedWithoutStick",
                       {"+C:F", "+Z:N", "start", "presence", "presence"},
                       MonitorState::Armed,
                       0,
                       {},
                       false,
                       StatusOn},
        TransitionCase{"FloppyAIsNeverAStick",
                       {"+A:R", "start", "presence"},
                       MonitorState::Armed,
                       0,
                       {},
                       false,
                       StatusOn},
        TransitionCase{"StickFound",
                       {"+C:F", "+E:R", "start", "presence"},
                       MonitorState::Sweeping,
                       2,
                       {DrivePresent},
                       false,
                       StatusOn},
        TransitionCase{"TwoSticksOneNoticeAllDrivesCounted",
                       {"+C:F", "+Z:N", "+E:R", "+F:R", "start", "presence"},
                       MonitorState::Sweeping,
                       4,
                       {DrivePresent},
                       false,
                       StatusOn},
        TransitionCase{"StickPulledRearms",
                       {"+C:F", "+E:R", "start", "presence", "-E:", "removal"},
                       MonitorState::Armed,
                       2,
                       {DrivePresent, DriveRemoved},
                       false,
                       StatusOn},
        TransitionCase{"SecondStickAddedThenOneRemoved",
                       {"+C:F", "+E:R", "start", "presence", "+F:R", "removal", "-E:", "removal"},
                       MonitorState::Sweeping,
                       2,
                       {DrivePresent},
                       false,
                       StatusOn},
        TransitionCase{"NetworkDriveDisconnectedWhileSweeping",
                       {"+C:F", "+Z:N", "+E:R", "start", "presence", "-Z:", "removal", "presence"},
                       MonitorState::Sweeping,
                       2,
                       {DrivePresent, DriveRemoved, DrivePresent},
                       false,
                       StatusOn},
        TransitionCase{"StopWhileSweepingPauses",
                       {"+E:R", "start", "presence", "stop"},
                       MonitorState::Paused,
                       1,
                       {DrivePresent},
                       true,
                       StatusOff},
        TransitionCase{"RemovalWhilePausedRearms",
                       {"+E:R", "start", "presence", "stop", "-E:", "removal"},
                       MonitorState::Armed,
                       1,
                       {DrivePresent, DriveRemoved},
                       true,
                       StatusOff},
        TransitionCase{"StartWhilePausedArms",
                       {"+E:R", "start", "presence", "stop", "start"},
                       MonitorState::Armed,
                       1,
                       {DrivePresent},
                       false,
                       StatusOn},
        TransitionCase{"StopWhileArmedStaysArmed",
                       {"start", "stop"},
                       MonitorState::Armed,
                       0,
                       {},
                       true,
                       StatusOff},
        TransitionCase{"StickAfterStopWhileArmedSweepsButButtonsStayStopped",
                       {"+C:F", "start", "stop", "+E:R", "presence"},
                       MonitorState::Sweeping,
                       2,
                       {DrivePresent},
                       true,
                       StatusOff},
        TransitionCase{"StartWhileSweepingKeepsTheSweepTimer",
                       {"+E:R", "start", "presence", "start"},
                       MonitorState::Other,
                       1,
                       {DrivePresent},
                       false,
                       StatusOn},
        TransitionCase{"StartWhileSweepingThenPresenceSweepsAgain",
                       {"+E:R", "start", "presence", "start", "presence"},
                       MonitorState::Sweeping,
                       1,
                       {DrivePresent, DrivePresent},
                       false,
                       StatusOn}),
    [](const ::testing::TestParamInfo<TransitionCase> &info) {
        // Each case's name becomes the test name, so it must be a letters-and-digits identifier
        // that gtest accepts.
        return std::string(info.param.name);
    });

TEST(MonitorControllerTest, StartSetsTheNoticeTextWithoutShowingIt)
{
    ControllerFixture f;
    f.controller.StartMonitoring();
    // Starting monitoring only sets the notice text and starts the countdown, in that order;
    // nothing is shown.
    EXPECT_EQ(f.notices.calls, (QStringList{QStringLiteral("countdown"), S("text:监控已开启")}));
}

TEST(MonitorControllerTest, NoticesStartTheCountdown)
{
    ControllerFixture f;
    f.Run({"+E:R", "start", "presence", "-E:", "removal"});
    // Each shown notice is followed by another countdown start.
    EXPECT_EQ(f.notices.calls, (QStringList{QStringLiteral("countdown"), S("text:监控已开启"),
                                            DrivePresent, QStringLiteral("countdown"), DriveRemoved,
                                            QStringLiteral("countdown")}));
}

TEST(MonitorControllerTest, NoticesAreJournaled)
{
    ControllerFixture f;
    f.Run({"+E:R", "start", "presence", "-E:", "removal"});
    QStringList journaled;
    for (const host::JournalRecord &record : f.host.journal) {
        EXPECT_EQ(record.outcome, QStringLiteral("notice"));
        EXPECT_EQ(record.priority, host::JournalInfo);
        journaled.append(record.message);
    }
    // The journal keeps the bare text: "show:" is five characters, so mid(5) strips it; the start
    // text is journaled even though it was never shown.
    EXPECT_EQ(journaled, (QStringList{S("监控已开启"), DrivePresent.mid(5), DriveRemoved.mid(5)}));
}

// Every timer ticks once a second, and before monitoring starts only Timer5 is running.
TEST(MonitorControllerTest, TimersAreOneSecondAndDriveTheWatches)
{
    ControllerFixture f;
    for (QTimer *timer : {&f.controller.Timer1, &f.controller.Timer2, &f.controller.Timer3,
                          &f.controller.Timer4, &f.controller.Timer5})
        EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(f.controller.Timer5.isActive());

    f.Run({"+E:R", "start"});
    f.host.WriteFile(QStringLiteral("E:\\autorun.inf"), "[AutoRun]\r\nopen=setup.exe\r\n");
    // Zero intervals make Timer1 and Timer3 fire on each event-loop pass, so the stick is found
    // and its autorun.inf deleted without waiting real seconds.
    f.controller.Timer1.setInterval(0);
    f.controller.Timer3.setInterval(0);
    // The loop is capped at 20 passes, so a controller that never deletes the file fails the test
    // instead of hanging it.
    for (int i = 0; i < 20 && f.host.Exists(QStringLiteral("E:\\autorun.inf")); ++i)
        QCoreApplication::processEvents();

    EXPECT_EQ(f.controller.State(), MonitorState::Sweeping);
    EXPECT_FALSE(f.host.Exists(QStringLiteral("E:\\autorun.inf")));
    f.controller.Timer3.stop();
}

// Two infected sticks, E: and F:, for the yield cases.
class YieldTest : public ::testing::Test
{
protected:
    // Both drives get an autorun.inf naming setup.exe plus that file, so each sweep pass has work
    // on two sticks and yields between them.
    void SetUp() override
    {
        for (const QString &root : {E, F}) {
            f.host.AddDrive(root, host::DRIVE_REMOVABLE);
            f.host.WriteFile(root + QStringLiteral("autorun.inf"),
                             "[AutoRun]\r\nopen=setup.exe\r\n");
            f.host.WriteFile(root + QStringLiteral("setup.exe"), "MZ");
        }
        // A single presence tick finds both removable drives, so every test here starts with the
        // controller in the Sweeping state.
        f.Run({"start", "presence"});
        ASSERT_EQ(f.controller.State(), MonitorState::Sweeping);
    }

    const QString E = QStringLiteral("E:\\");
    const QString F = QStringLiteral("F:\\");
    ControllerFixture f;
};

TEST_F(YieldTest, StickPulledDuringAYieldStopsTheSweepTimerAndThePassFinishes)
{
    // The fake host calls onYield at each yield of a sweep pass; at the first one E: is pulled and
    // the removal watch runs inside the pass.
    f.host.onYield = [&](int yield) {
        if (yield == 1) {
            f.host.RemoveDrive(E);
            f.controller.RemovalTick();
        }
    };

    f.controller.SweepTick();

    EXPECT_EQ(f.controller.State(), MonitorState::Armed);
    EXPECT_EQ(f.Shown(), (QStringList{DrivePresent, DriveRemoved}));
    EXPECT_FALSE(f.host.Exists(F + QStringLiteral("autorun.inf")));
    // value(2) returns an empty string when the log has fewer than three lines, so a short log
    // fails the comparison instead of indexing out of range.
    EXPECT_EQ(f.view.log.value(2), S("F:\\setup.exe删除成功"));
}

TEST_F(YieldTest, ProgramEndedDuringAYieldStopsThePass)
{
    // Ending at the first yield must stop the pass before it reaches F:.
    f.host.onYield = [&](int) { f.controller.EndProgram(); };

    f.controller.SweepTick();

    EXPECT_TRUE(f.controller.Ended());
    EXPECT_EQ(f.steps, (QStringList{QStringLiteral("removeIcon"), QStringLiteral("quit")}));
    // Only the line for E:'s autorun.inf was logged, and F:'s file is still there.
    EXPECT_EQ(f.view.log, QStringList{S("E:\\autorun.inf发现")});
    EXPECT_TRUE(f.host.Exists(F + QStringLiteral("autorun.inf")));
    for (QTimer *timer : {&f.controller.Timer1, &f.controller.Timer2, &f.controller.Timer3,
                          &f.controller.Timer4, &f.controller.Timer5})
        EXPECT_FALSE(timer->isActive());

    // A sweep tick after the end does nothing, and quit is not run a second time.
    f.controller.SweepTick();
    EXPECT_TRUE(f.host.Exists(F + QStringLiteral("autorun.inf")));
    EXPECT_EQ(f.steps.size(), 2);
}

TEST_F(YieldTest, SweepTickDuringAYieldStartsNoSecondPass)
{
    // Each yield tries to start a nested sweep; exactly two yields and both setup.exe files gone
    // show the nested calls started no passes of their own.
    f.host.onYield = [&](int) { f.controller.SweepTick(); };

    f.controller.SweepTick();

    EXPECT_EQ(f.host.yields, 2); // one per stick
    EXPECT_FALSE(f.host.Exists(E + QStringLiteral("setup.exe")));
    EXPECT_FALSE(f.host.Exists(F + QStringLiteral("setup.exe")));
}

// The start-up sequence with every hook recorded.
struct StartUpCase
{
    const char *name;
    // nullopt means no "plugwatch" autostart entry at all, which is a separate case from an entry
    // pointing to another folder.
    std::optional<const char *> autostartFolder; // empty: no autostart value
    bool anotherInstance;
    MonitorController::StartUpResult result;
    std::vector<const char *> steps;
    MonitorState state;
};

class StartUpTest : public ::testing::TestWithParam<StartUpCase>
{
};

TEST_P(StartUpTest, RunsTheStepsInOrder)
{
    const StartUpCase &c = GetParam();
    ControllerFixture f;
    // With the application folder fixed, only an autostart value of exactly
    // "/opt/stickguard/plugwatch" names this program.
    f.host.SetApplicationDir(QStringLiteral("/opt/stickguard"));
    if (c.autostartFolder)
        f.host.autostart[QStringLiteral("plugwatch")] =
            QString::fromUtf8(*c.autostartFolder) + QStringLiteral("/plugwatch");
    // Each hook records a step, so the expected lists give the order StartUp calls them in.
    auto &hooks = f.controller.hooks;
    hooks.saveWindowState = [&] { f.steps.append(QStringLiteral("saveState")); };
    hooks.setAutostartBox = [&](bool ticked) {
        f.steps.append(ticked ? QStringLiteral("tick") : QStringLiteral("untick"));
    };
    hooks.minimiseCommand = [&] { f.steps.append(QStringLiteral("minimise")); };
    hooks.setUpDateGuard = [&] { f.steps.append(QStringLiteral("dateGuard")); };
    hooks.addTrayIcon = [&] { f.steps.append(QStringLiteral("addIcon")); };
    // The instance check is the last hook called in every case, so everything before it runs even
    // when another instance is found.
    hooks.anotherInstanceRunning = [&] {
        f.steps.append(QStringLiteral("instance?"));
        return c.anotherInstance;
    };

    EXPECT_EQ(f.controller.StartUp(), c.result);
    QStringList expected;
    for (const char *step : c.steps)
        expected.append(QString::fromUtf8(step));
    EXPECT_EQ(f.steps, expected);
    EXPECT_EQ(f.controller.State(), c.state);
}

using Result = MonitorController::StartUpResult;

// Only a matching autostart value ticks the box, minimises and arms; any other value, a case
// change or a missing value leaves the box unticked and the state Idle. A second instance still
// runs the whole sequence, then removes the icon and quits, leaving the state Other.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpTest,
    ::testing::Values(StartUpCase{"AutostartNamesThisProgram",
                                  "/opt/stickguard",
                                  false,
                                  Result::Background,
                                  {"saveState", "tick", "minimise", "dateGuard", "addIcon",
                                   "instance?"},
                                  MonitorState::Armed},
                      StartUpCase{"AutostartNamesAnotherFolder",
                                  "/opt/other",
                                  false,
                                  Result::ShowWindow,
                                  {"saveState", "untick", "dateGuard", "addIcon", "instance?"},
                                  MonitorState::Idle},
                      StartUpCase{"ComparisonIsCaseSensitive",
                                  "/opt/Stickguard",
                                  false,
                                  Result::ShowWindow,
                                  {"saveState", "untick", "dateGuard", "addIcon", "instance?"},
                                  MonitorState::Idle},
                      StartUpCase{"NoAutostartValue",
                                  std::nullopt,
                                  false,
                                  Result::ShowWindow,
                                  {"saveState", "untick", "dateGuard", "addIcon", "instance?"},
                                  MonitorState::Idle},
                      StartUpCase{"SecondInstanceRunsItAllThenEnds",
                                  "/opt/stickguard",
                                  true,
                                  Result::Ended,
                                  {"saveState", "tick", "minimise", "dateGuard", "addIcon",
                                   "instance?", "removeIcon", "quit"},
                                  MonitorState::Other}),
    [](const ::testing::TestParamInfo<StartUpCase> &info) { return std::string(info.param.name); });

// With the other hooks emptied and quit given a no-op, StartUp must still read the autostart value
// and choose Background.
TEST(MonitorControllerTest, StartUpWithoutHooksStillDecides)
{
    ControllerFixture f;
    f.controller.hooks = {};
    f.controller.hooks.quit = [] {};
    // OwnProgramPath gives the value that counts as this program, so StartUp must go to the
    // background and arm monitoring.
    f.host.autostart[QStringLiteral("plugwatch")] = monitor::OwnProgramPath(f.host);
    EXPECT_EQ(f.controller.StartUp(), Result::Background);
    EXPECT_EQ(f.controller.State(), MonitorState::Armed);
}

} // namespace
