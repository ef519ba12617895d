/*
 * Looks for the window module first in the install's library folder, found from the program's own
 * folder, then beside the program, and loads the first file that exists. It then looks up the
 * exported entry and hands over argc and argv. If no folder is known, no file exists, or loading
 * fails, it prints why and returns 1.
 */
#include "WindowModule.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace host::linuxfs {

namespace {

// The folder of the running program, from the kernel's link to it.
std::string ProgramDir()
{
    char exe[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe);
    // readlink adds no terminating NUL, and a result that fills the buffer may be cut short, so
    // that case gives an empty folder.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof exe)
        return {};
    const std::string path(exe, static_cast<size_t>(length));
    // "/usr/bin/plugwatch" gives "/usr/bin".
    return path.substr(0, path.rfind('/'));
}

} // namespace

int RunWindowModule(const char *program, const char *module, int argc, char **argv)
{
    const std::string dir = ProgramDir();
    std::vector<std::string> candidates;
    if (!dir.empty()) {
        candidates.push_back(dir + "/" STICKGUARD_MODULE_DIR_FROM_BINDIR "/" + module);
        candidates.push_back(dir + "/" + module);
    }
    std::string why = "the program's folder is unknown";
    for (const std::string &path : candidates) {
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        // Kept loaded for the life of the process: its objects outlive main.
        void *handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // A file that exists but will not load ends the search; the later candidate is not tried.
        if (!handle) {
            why = ::dlerror();
            break;
        }
        const auto main = reinterpret_cast<WindowMain>(::dlsym(handle, WindowMainSymbol));
        if (!main) {
            why = path + ": no " + WindowMainSymbol;
            break;
        }
        return main(argc, argv);
    }
    // The reason is still the default only when neither candidate existed, so the message names
    // the install location.
    if (!dir.empty() && why == "the program's folder is unknown")
        why = candidates.front() + " does not exist";
    std::fprintf(stderr, "%s: the window cannot be shown: %s\n", program, why.c_str());
    return 1;
}

} // namespace host::linuxfs
