// lexivant: the resident Spanish-English language aid.
#include "app/startup.h"
#include "cli/command_line.h"
#include "platform/term/term_pc.h"

int main(int argc, char** argv) {
    int code = 0;
    if (HandleInformationalOptions(argc, argv, code)) return code;
    // argv ends with a null pointer, so the host command is the rest of it.
    char** host = argv + HostCommandIndex(argc, argv);
    if (const int status = CheckHostProgram(host)) return status;
    if (!InstallTermPc(host)) return 1;
    return FinishTermPc(RunStartup(argc, argv));
}
