// The window of a program lives in a module of its own, loaded only when a
// window is wanted, so that a run without one (--headless, --help) maps no
// GUI library: no Qt GUI or Widgets, no X11, GL or fontconfig.
//
// The module is looked for in the package's private library folder, found
// from the program's own folder as the install laid them out, then beside the
// program (the build tree).
#pragma once

namespace host::linuxfs {

// The name of the function a window module exports: it runs the windowed
// program as its main would and returns its exit code.
inline constexpr const char *WindowMainSymbol = "stickguard_window_main";
using WindowMain = int (*)(int argc, char **argv);

// Loads the module named `module` ("plugwatch-window.so") and runs its main.
// When it cannot be loaded, says why on standard error, naming `program`,
// and returns 1.
int RunWindowModule(const char *program, const char *module, int argc, char **argv);

} // namespace host::linuxfs
