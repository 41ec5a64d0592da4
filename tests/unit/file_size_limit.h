// A host write cut short: the check runs in a child process whose files may not grow past a
// limit, SIGXFSZ ignored so that a write past it fails with EFBIG as a full disk's would. The
// child's own copy of the machine takes the failure; the parent finds the files as the child
// left them.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace ostra::test {

// Whether the check held in the child, run under a file-size limit of `limit` bytes.
template <class Check>
bool holds_with_file_size_limit(rlim_t limit, Check check) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ostra::test
