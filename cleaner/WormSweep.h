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
    virtual int ProgressMax() = 0;
    virtual void SetProgressValue(int value) = 0;
    // True once the program is ending (the exit button was clicked during a
    // yield): the sweep stops where it is.
    virtual bool Ending() = 0;
};

// The texts the sweep writes.
QString RestoredStatus(const QString &root, const QString &folder);
QString RestoreFailedStatus(const QString &root, const QString &folder);
QString RemovedLine(const QString &copyPath);
QString RemoveFailedLine(const QString &copyPath);
QString ClosingMessage(int count);
QString ClosingTitle();

// Sweeps every drive root once. Returns the number of worm copies removed,
// or -1 when the program began ending during the sweep (no closing message
// is shown then).
int SweepAllDrives(host::Host &host, SweepControls &controls);

} // namespace cleaner
