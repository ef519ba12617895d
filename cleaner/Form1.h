// The cleaner window: a title, the result list, the status line, the
// progress bar and two buttons. The start button runs the worm sweep once;
// the exit button ends the program, also while the sweep yields.
#pragma once

#include "cleaner/WormSweep.h"
#include "host/Host.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace xpcontrols {
class XPButton;
class XPContainer;
class Xp_ProgressBar;
} // namespace xpcontrols

namespace cleaner {

class Form1 : public QWidget, private SweepControls
{
    Q_OBJECT

public:
    explicit Form1(host::Host &host, QWidget *parent = nullptr);
    ~Form1() override;

    // The window's public path test.
    bool GetFileExists(const QString &path);
    // The Click of XPButton1.
    void SweepAllDrives();

    // Moves the window to the middle of its screen.
    void CenterOnScreen();

    // The controls, by their names.
    xpcontrols::XPContainer *XPContainer1 = nullptr;
    QLabel *Label3 = nullptr;
    QListWidget *List1 = nullptr;
    QLabel *Label2 = nullptr;
    xpcontrols::Xp_ProgressBar *Xp_ProgressBar1 = nullptr;
    xpcontrols::XPButton *XPButton1 = nullptr;
    xpcontrols::XPButton *XPButton2 = nullptr;

Q_SIGNALS:
    // The exit button was clicked: the program ends.
    void Ended();

protected:
    // Closing the window another way (the window manager's close key) ends
    // the program as the exit button does.
    void closeEvent(QCloseEvent *event) override;

private:
    void EndProgram();

    // SweepControls
    void SetStartEnabled(bool enabled) override;
    void SetStatus(const QString &caption) override;
    void AddListLine(const QString &line) override;
    int ProgressMax() override;
    void SetProgressValue(int value) override;
    bool Ending() override { return m_ending; }

    host::Host &m_host;
    bool m_swept = false;
    bool m_ending = false;
};

} // namespace cleaner
