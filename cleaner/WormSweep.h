// The worm sweep: finds the copies that Worm.Floder.a plants beside the root
// folders of every fixed and removable drive, deletes them and shows the
// folders again. The sweep reports through the cleaner window's controls,
// reached through SweepControls so that it also runs without a window.
#pragma once

#include "host/Host.h"

#include <QString>

#include <cstdint>

namespace cleaner {

// Length of a worm copy, exactly.
inline constexpr std::int64_t WormCopyLength = 45056;

// The controls the sweep writes to: the start button's Enabled, Label2's
// caption, a line added to List1, and the progress bar's Max and Value.
class SweepControls
{
public:
    virtual ~SweepControls() = default;
    virtual void SetStartEnabled(bool enabled) = 0;
    virtual void SetStatus(const QString &caption) = 0;
    virtual void AddListLine(const QString &line) = 0;
    // The line that says a drive was swept or could not be read; in the
    // list with the others.
    virtual void AddDriveLine(const QString &line) { AddListLine(line); }
    virtual int ProgressMax() = 0;
    virtual void SetProgressValue(int value) = 0;
    // True once the program is ending (the exit button was clicked during a
    // yield): the sweep stops where it is.
    virtual bool Ending() = 0;
};

// What one sweep did. The closing message and the exit status are read from
// it, so that every failure the lines show is counted in both.
struct SweepTally
{
    int removed = 0;      // worm copies deleted
    int notRemoved = 0;   // worm copies that could not be deleted
    int notRestored = 0;  // folders that could not be shown again
    int unreadDrives = 0; // roots that could not be listed, wholly or part-way
    // The program began ending during the sweep: it stopped where it was.
    bool ended = false;

    int Failures() const { return notRemoved + notRestored + unreadDrives; }
};

// The status of a sweep without a window, as virus scanners give it.
enum SweepExitStatus : int
{
    SweepFoundNothing = 0,
    SweepRemovedAll = 1,  // worm copies found, and every one dealt with
    SweepHadFailures = 2, // something could not be done or read
};
int ExitStatus(const SweepTally &tally);

// The texts the sweep writes.
QString RestoredStatus(const QString &root, const QString &folder);
QString RestoreFailedStatus(const QString &root, const QString &folder);
QString RemovedLine(const QString &copyPath);
QString RemoveFailedLine(const QString &copyPath);
QString DriveSweptLine(const QString &root);
QString DriveUnreadLine(const QString &root);
QString DriveBrokenOffLine(const QString &root);
QString ClosingMessage(int count);
// The closing message with a line for the failures where there were some.
QString ClosingMessage(const SweepTally &tally);
QString ClosingTitle();
// The mark before every line of a dry run: nothing was done.
QString NotDoneMark();

// Sweeps every drive root once and shows the closing message, unless the
// program began ending during the sweep.
SweepTally SweepDrivesTallied(host::Host &host, SweepControls &controls);
// The same; returns the number of worm copies removed, or -1 when the
// program began ending.
int SweepAllDrives(host::Host &host, SweepControls &controls);

} // namespace cleaner
