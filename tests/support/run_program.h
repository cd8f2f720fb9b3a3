// Runs a shell command line, as a script would, and keeps its standard
// output and exit code (the tests of the built program and its tools).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramRun {
    int code;         // the exit code; -1 when it did not exit normally
    std::string out;  // what it wrote to its standard output
};

inline ProgramRun RunProgram(const std::string& command) {
    ProgramRun r{-1, ""};
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
