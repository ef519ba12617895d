// The fonts the windows ask for by their Windows names, mapped to the fonts
// a Linux desktop has. Call once after the application object exists and
// before the first widget.
#pragma once

#include <QStringList>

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

// Folders searched for Tahoma (tahoma.ttf, tahomabd.ttf).
QStringList TahomaFolders();

} // namespace host
