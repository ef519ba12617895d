#include "monitor/Autostart.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QSignalBlocker>

namespace monitor {

QString OwnProgramPath(host::Host &host)
{
    return host.ApplicationDir() + QStringLiteral("/plugwatch");
}

bool Autostart::NamesThisProgram()
{
    const std::optional<QString> value = m_host.RegRead(ValueName());
    return value && *value == OwnProgramPath(m_host);
}

bool Autostart::Check1Click(bool ticked)
{
    if (ticked)
        m_host.RegWrite(ValueName(), OwnProgramPath(m_host));
    else
        m_host.RegDelete(ValueName()); // fails harmlessly when there is no value
    const bool real = NamesThisProgram();
    if (real != ticked) {
        m_host.MsgBox(QCoreApplication::translate("Autostart", "设置开机自启动失败"),
                      host::MB_ICONSTOP, QCoreApplication::translate("Autostart", "警告"));
    }
    return real;
}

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

} // namespace monitor
