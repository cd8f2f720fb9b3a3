// What the program runs in: its environment variables, and the width of
// the terminal its standard output goes to.
#include "platform/files.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/machine.h"

const char* EnvironmentValue(const char* name) {
    return gMachine ? gMachine->GetEnv(name) : std::getenv(name);
}

int OutputColumns() {
    struct winsize ws;
    if (!isatty(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return 0;
    return ws.ws_col;
}
