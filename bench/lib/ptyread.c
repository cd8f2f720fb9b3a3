/* The pty itself: runs a command on a pty of its own (80x25) and only reads
 * it, as fast as the kernel lets it; what any relay can reach at best. */
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    (void)argc;
    struct winsize ws = {25, 80, 0, 0};
    int fd;
    pid_t pid = forkpty(&fd, 0, 0, &ws);
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    static char buf[1 << 16];
    while (read(fd, buf, sizeof buf) > 0) {
    }
    waitpid(pid, 0, 0);
    return 0;
}
