// The ticks of Check1 and Check2 in the main window. Kept apart from
// Autostart and DateGuard, which run without a window as well.
#include "monitor/Autostart.h"
#include "monitor/DateGuard.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace monitor {

void Autostart::ConnectCheck1(QCheckBox &check1)
{
    connect(&check1, &QCheckBox::toggled, this, [this, &check1](bool ticked) {
        const bool shown = Check1Click(ticked);
        if (shown != ticked) {
            const QSignalBlocker blocker(check1);
            check1.setChecked(shown);
        }
    });
}

void DateGuard::ConnectCheck2(QCheckBox &check2)
{
    connect(&check2, &QCheckBox::toggled, this, &DateGuard::SetGuardOn);
}

} // namespace monitor
