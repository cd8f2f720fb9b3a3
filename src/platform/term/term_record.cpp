// The terminal machine's record and its small helpers. See term_record.h.
#include "platform/term/term_record.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace term_machine {

TermPc* gTerm = nullptr;
volatile sig_atomic_t gHostPid = 0;
volatile sig_atomic_t gHostMaster = -1;

int64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t NowUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t NowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

uint32_t FirstQueuedKeySeq() {
    const TermPc& t = *gTerm;
    for (size_t i = 0; i < t.queueLen; ++i) {
        const MachineEvent& e = t.queue[(t.queueHead + i) % kQueueSlots];
        if (e.kind == MachineEventKind::Key && e.seq) return e.seq;
    }
    return 0;
}

void PushEvent(const MachineEvent& e) {
    TermPc& t = *gTerm;
    if (t.queueLen == kQueueSlots) return;
    t.queue[(t.queueHead + t.queueLen) % kQueueSlots] = e;
    ++t.queueLen;
}

void UserWrite(const char* p, size_t n) {
    const int fd = gTerm->out;
    while (n > 0) {
        const ssize_t k = write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd pfd{fd, POLLOUT, 0};
                poll(&pfd, 1, 100);
                continue;
            }
            return;
        }
        p += k;
        n -= size_t(k);
    }
}

void PcCursorShape(int vtermShape, bool mono, uint8_t& start, uint8_t& end) {
    const bool underline = vtermShape == VTERM_PROP_CURSORSHAPE_UNDERLINE;
    start = uint8_t(underline ? (mono ? 11 : 6) : 0);
    end = uint8_t(mono ? (underline ? 12 : 13) : 7);
}

}  // namespace term_machine
