// The Linux host of a program with a window: message boxes are shown and
// addresses go to the desktop's URL opener. Headless runs use LinuxHost,
// which prints the messages and needs no GUI library.
#pragma once

#include "host/linux/LinuxHost.h"

namespace host::linuxfs {

class DesktopHost : public LinuxHost
{
public:
    explicit DesktopHost(LinuxHostOptions options = {});

    bool OpenUrl(const QString &url) override;
    void MsgBox(const QString &text, int style, const QString &title) override;

private:
    bool m_headless;
};

} // namespace host::linuxfs
