/*
 * Adds window-based behaviour to LinuxHost: URLs open through QDesktopServices, and message boxes
 * appear as modal dialogs.
 */
#include "DesktopHost.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace host::linuxfs {

DesktopHost::DesktopHost(LinuxHostOptions options)
    : LinuxHost(options), m_headless(options.headless)
{
}

bool DesktopHost::OpenUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

void DesktopHost::MsgBox(const QString &text, int style, const QString &title)
{
    // Widgets need a QApplication, so a core or GUI-only application falls back to the base class.
    if (m_headless || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        LinuxHost::MsgBox(text, style, title);
        return;
    }
    QMessageBox box(style == MB_ICONSTOP ? QMessageBox::Critical : QMessageBox::Information, title,
                    text, QMessageBox::Ok);
    box.exec();
}

} // namespace host::linuxfs
