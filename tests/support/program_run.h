// The built program run as a command line would run it: its output (with
// standard error, unless told otherwise) and its exit code.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramRun {
    int code;         // the exit code; -1 when it did not exit
    std::string out;
};

inline ProgramRun Lexivant(const std::string& args,
                           const std::string& program = std::string(LEX_BIN_DIR) + "/lexivant",
                           bool withErrors = true) {
    const std::string command = "'" + program + "' " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(command.c_str(), "r");
    ProgramRun r{-1, ""};
    if (!p) return r;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
