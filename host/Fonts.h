// The fonts the windows ask for by their Windows names, mapped to the fonts
// a Linux desktop has. Call once after the application object exists and
// before the first widget.
#pragma once

#include <QStringList>

#include <thread>

namespace host {

// Adds the Tahoma of the Wine font package to the program's fonts when it is
// installed, and sets the substitutions for 宋体/SimSun, 微软雅黑, Tahoma and
// Verdana.
void InstallFontSubstitutions();

// The two halves of InstallFontSubstitutions, for a program whose first
// window uses no Tahoma: the substitutions at start, and Tahoma's files
// (which are read and parsed when added) before the first window that uses
// it. Adding them again does nothing.
void InsertFontSubstitutions();
void AddTahomaFonts();

// Reads the system's font configuration and font caches (fontconfig's own
// start, most of what the first text of a program costs) on a thread of its
// own, while the program connects to the display. Made at the top of main,
// before the application object; Wait() before the first widget, so that the
// first text finds the configuration read instead of reading it a second time.
class FontConfigReader
{
public:
    FontConfigReader();
    ~FontConfigReader();
    FontConfigReader(const FontConfigReader &) = delete;
    FontConfigReader &operator=(const FontConfigReader &) = delete;
    void Wait();

private:
    std::thread m_thread;
};

// Folders searched for Tahoma (tahoma.ttf, tahomabd.ttf).
QStringList TahomaFolders();

} // namespace host
