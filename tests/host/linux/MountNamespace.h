// Running a piece of a test where it may mount and unmount freely: a child
// process with a mount namespace of its own, so that nothing it mounts ever
// reaches the system's mounts.
#pragma once

#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// The exit code that says the namespace (or a mount in it) could not be made.
inline constexpr int NoMountNamespace = 77;

// Runs `body` in the child and returns its result (kept below 77 by callers),
// NoMountNamespace, or -1 when the child could not be run.
inline int RunInOwnMountNamespace(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(NoMountNamespace);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace testing_support
