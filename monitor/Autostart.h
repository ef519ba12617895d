// The autostart entry behind Check1 "设置开机自启动,并转入后台": ticking the
// box writes the program's own path as the autostart value "plugwatch",
// unticking deletes it, and the start-up compares the value with the own path
// to go straight to the background.
//
// When the entry cannot be written or deleted, the box is put back to what
// the entry really is and a "警告" box says so: the box never claims an
// autostart that does not exist.
#pragma once

#include "host/Host.h"

#include <QObject>
#include <QString>

class QCheckBox;

namespace monitor {

// The program's own path as the autostart value holds it: the program's
// folder and the fixed file name "plugwatch", whatever name the program was
// started under.
QString OwnProgramPath(host::Host &host);

class Autostart : public QObject
{
public:
    explicit Autostart(host::Host &host) : m_host(host) {}

    // The name of the autostart value.
    static QString ValueName() { return QStringLiteral("plugwatch"); }
    // The start-up comparison: the value read holds exactly the own path.
    bool NamesThisProgram();

    // The Click of Check1: writes or deletes the value. Returns the state the
    // box is to show, which differs from `ticked` only when that failed.
    bool Check1Click(bool ticked);
    // Runs Check1Click whenever the box's value changes (by the user or by
    // code) and puts the box back when the entry could not follow it.
    void ConnectCheck1(QCheckBox &check1);

private:
    host::Host &m_host;
};

} // namespace monitor
