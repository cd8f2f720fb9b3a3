// A process standing for a resident copy, for the tests of the second-copy
// refusal: the body runs in a grandchild whose parent is a fork of the test
// program (so its executable holds the program's identifier) under the
// process name given, as a host started by a resident copy runs. What the
// body returns comes back as text.
#pragma once

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

inline std::string UnderResidentCopy(const char* copyName, const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return "(no pipe)";
    const pid_t copy = fork();
    if (copy < 0) return "(no fork)";
    if (copy == 0) {
        close(out[0]);
        prctl(PR_SET_NAME, copyName);
        const pid_t host = fork();
        if (host == 0) {
            const std::string result = body();
            _exit(write(out[1], result.data(), result.size()) == ssize_t(result.size()) ? 0 : 1);
        }
        int status = 0;
        if (host > 0) waitpid(host, &status, 0);
        _exit(host > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 2);
    }
    close(out[1]);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(copy, &status, 0);
    return got;
}
