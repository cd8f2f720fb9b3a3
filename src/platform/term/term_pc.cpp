// The terminal machine, TermPc: the user's terminal as the PC, the host
// program in a pseudo-terminal as the host application. The host has the
// terminal's size and follows its resizes (or, with LEXIVANT_SCREEN=80x25,
// a fixed 80x25 screen at the top left); the PC's 80x25 screen, all the
// system sees, is a view onto the host's screen that holds its cursor (see
// SyncHost in host_pty.cpp for where the view goes and when it may move).
//
// This file is the event loop, sound and time, and installing and
// finishing; user_terminal.cpp keeps the user's terminal, host_pty.cpp the
// host in its pty, term_record.h the record they share. The calls run one
// way: this file -> the user's terminal -> the host's pty -> the record.
//
// One thread, one poll loop. NextEvent waits on the user's terminal, the
// tick timerfd, a signalfd (SIGWINCH, SIGCHLD) and, while no pop-up runs,
// the pty: host output is taken up only then, so during a pop-up it waits
// in the pty as under DOS. Keys decoded from the terminal become key events
// with the bytes the terminal sent; RunHost writes the ring into the pty.
// Nothing the host writes reaches the user's terminal as bytes: it goes
// through the CSI filter and libvterm into the host screen, whose cells are
// converted into video memory, and video memory is drawn by difference.
//
// Nothing here allocates once the host runs, except when the user's
// terminal changes size: the host's cells and the drawing's rows follow it.
#include "platform/term/term_pc.h"

#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/machine.h"
#include "platform/resident_service.h"
#include "platform/term/host_pty.h"
#include "platform/term/term_record.h"
#include "platform/term/user_terminal.h"

namespace term_machine {

// ---- Events ------------------------------------------------------------------------------

namespace {

bool PopEvent(MachineEvent* out) {
    TermPc& t = *gTerm;
    if (t.queueLen == 0) return false;
    const MachineEvent& head = t.queue[t.queueHead];
    if (head.kind == MachineEventKind::Key) {
        // The platform can take no more keys: the key waits at the head, and
        // while the queue is not empty the user's terminal is not read.
        if (t.machine.keysBlocked) return false;
        // A key typed after a paste waits until the paste has gone to the
        // host (inside a pop-up, which reads keys, it does not).
        if (t.pasteCount > 0 && head.seq > t.pastes[0].afterKey && EntryPointDepth() == 0) return false;
    }
    *out = head;
    t.queueHead = (t.queueHead + 1) % kQueueSlots;
    --t.queueLen;
    return true;
}

void ReadTicks() {
    TermPc& t = *gTerm;
    uint64_t expirations = 0;
    if (read(t.timerFd, &expirations, sizeof expirations) == sizeof expirations) {
        t.lastTickNs += int64_t(expirations) * kTickNs;
        t.pendingTicks += uint32_t(std::min<uint64_t>(expirations, 36));
        FlushHeldHostOutput();
    }
}

// The tick timer runs while something needs its ticks: what the resident
// service says (a request's countdown, feeding, replace mode), a pause, and
// output held back as an unfinished character (shown after a quiet tick).
// An idle session sleeps until the user or the host does something.
bool TimerWanted() {
    const TermPc& t = *gTerm;
    return TicksWanted() || t.pausing || (t.host && t.host->HoldsBytes());
}

// Starts or stops the timer as TimerWanted says. Started again, it counts
// the ticks it slept through into the tick count (without dispatching
// them: nothing wanted them) and keeps its phase.
void UpdateTimer() {
    TermPc& t = *gTerm;
    const bool wanted = TimerWanted();
    if (wanted == t.ticking) return;
    itimerspec setting{};
    if (wanted) {
        const int64_t now = NowNs();
        const int64_t slept = now > t.lastTickNs ? (now - t.lastTickNs) / kTickNs : 0;
        t.machine.tickCount += uint32_t(slept);
        t.lastTickNs += slept * kTickNs;
        const int64_t next = t.lastTickNs + kTickNs;
        setting.it_interval.tv_nsec = kTickNs;
        setting.it_value.tv_sec = time_t(next / 1000000000);
        setting.it_value.tv_nsec = long(next % 1000000000);
    }
    if (timerfd_settime(t.timerFd, wanted ? TFD_TIMER_ABSTIME : 0, &setting, nullptr) == 0) t.ticking = wanted;
}

// Keys went to the host: once it has taken them all, the event says so.
// Looked at after its output (an echo comes once a key is read) and when
// the next wait has run out.
void CheckKeysTaken(bool outputRead) {
    TermPc& t = *gTerm;
    if (!t.watchTaken) return;
    if (t.hostExited || !t.hostStarted) {
        t.watchTaken = false;
        return;
    }
    const int64_t now = NowUs();
    if (!outputRead && now < t.takenCheckUs) return;
    if (HostTookKeys()) {
        t.watchTaken = false;
        MachineEvent e;
        e.kind = MachineEventKind::KeysTaken;
        PushEvent(e);
        return;
    }
    // A host that leaves its input unread is watched while the ticks are
    // wanted (the queue is fed), else for a while only.
    if (now >= t.takenWatchUntilUs && !TicksWanted()) {
        t.watchTaken = false;
        return;
    }
    t.takenCheckUs = now + t.takenBackoffUs;
    t.takenBackoffUs = std::min<int64_t>(t.takenBackoffUs * 2, kLastTakenCheckUs);
}

void ReadSignals() {
    signalfd_siginfo info;
    while (read(gTerm->signalFd, &info, sizeof info) == sizeof info) {
        if (info.ssi_signo == SIGWINCH) Resized();
        else if (info.ssi_signo == SIGCHLD) ReapHost();
        else if (info.ssi_signo == SIGTSTP) StopForShell();
        else if (info.ssi_signo == SIGCONT) ContinuedByShell();
    }
}

}  // namespace

// ---- Waiting for events -------------------------------------------------------------------------

namespace {

// The host has room for input again: what waits to be written goes on, and
// at the top level the ring's keys and the pastes after it; keys that left
// the ring make room for the keys held (an event, so that the loop sees it).
void TakeHostIn() {
    TermPc& t = *gTerm;
    FlushHostIn();
    if (EntryPointDepth() > 0 || !t.hostStarted) return;
    const uint8_t head = t.machine.ringHead;
    WriteKeysToHost();
    if (t.machine.ringHead != head) {
        MachineEvent e;
        e.kind = MachineEventKind::HostOutput;
        PushEvent(e);
    }
}

// One round of poll; deadline (ms) -1 waits as long as it takes.
void PollOnce(int64_t deadline) {
    TermPc& t = *gTerm;
    if (t.drawPending && NowMs() - t.lastDrawMs >= kFrameMs) DrawNow();
    UpdateTimer();
    int64_t wakeUs = deadline < 0 ? -1 : deadline * 1000;
    auto earliest = [&](int64_t whenUs) {
        if (whenUs >= 0 && (wakeUs < 0 || whenUs < wakeUs)) wakeUs = whenUs;
    };
    const int64_t decoderDeadline = t.decoder.Deadline();
    if (decoderDeadline >= 0) earliest(decoderDeadline * 1000);
    if (t.drawPending) earliest((t.lastDrawMs + kFrameMs) * 1000);
    if (t.watchTaken) earliest(t.takenCheckUs);
    const int64_t nowUs = NowUs();
    timespec timeout{};
    if (wakeUs >= 0) {
        const int64_t left = std::max<int64_t>(0, wakeUs - nowUs);
        timeout.tv_sec = time_t(left / 1000000);
        timeout.tv_nsec = long(left % 1000000) * 1000;
    }

    pollfd fds[4];
    int nfds = 0;
    // Back-pressure: the user's terminal is read only while a read's worth
    // of keys or paste has room; otherwise it waits there (and what the
    // decoder holds waits longer). Not at all while the shell has it.
    const bool room = t.queueLen + 512 <= kQueueSlots && t.paste.Room() >= 512 && t.hostIn.Room() >= 512 &&
                      t.pasteCount < kMaxPastes && !t.stopped;
    const int userAt = room ? nfds : -1;
    if (room) fds[nfds++] = {t.in, POLLIN, 0};
    else t.decoder.Waited(NowMs());
    const int timerAt = nfds;
    fds[nfds++] = {t.timerFd, POLLIN, 0};
    const int sigAt = nfds;
    fds[nfds++] = {t.signalFd, POLLIN, 0};
    int hostAt = -1;
    if (t.master >= 0 && !t.hostDrained) {
        short ev = 0;
        if (HostMayRun() && !t.hostExited) ev |= POLLIN;
        if (t.hostIn.len > 0 || PasteMayGo()) ev |= POLLOUT;
        if (ev) {
            hostAt = nfds;
            fds[nfds++] = {t.master, ev, 0};
        }
    }
    int r = 0;
    bool taken = false;
    if (hostAt >= 0 && (fds[hostAt].events & POLLIN) && NowUs() < t.echoWaitUntilUs) {
        // Right after keys: look without sleeping until something is there,
        // or the host has taken the keys the system fed it. (Yielding, so
        // that a host on the same processor runs meanwhile.)
        while ((r = poll(fds, nfds_t(nfds), 0)) == 0 && NowUs() < t.echoWaitUntilUs) {
            if (t.watchTaken && (taken = HostTookKeys())) break;
            sched_yield();
        }
        if (r != 0) t.echoWaitUntilUs = 0;
    }
    if (r == 0 && !taken) r = ppoll(fds, nfds_t(nfds), wakeUs < 0 ? nullptr : &timeout, nullptr);
    bool output = taken;
    if (r > 0) {
        if (sigAt >= 0 && fds[sigAt].revents) ReadSignals();
        if (fds[timerAt].revents) ReadTicks();
        if (userAt >= 0 && fds[userAt].revents) {
            ReadUser();
            WritePastes();
        }
        if (hostAt >= 0 && fds[hostAt].revents) {
            if (fds[hostAt].revents & POLLOUT) TakeHostIn();
            if (fds[hostAt].revents & (POLLIN | POLLHUP | POLLERR)) {
                output = true;
                if (!ReadHost() && !t.hostExited) AwaitHostExit();
            }
        }
    }
    CheckKeysTaken(output);
    if (room) t.decoder.Expire(NowMs(), UserInput());
}

// The next event, waiting until deadline (-1: without end). False when the
// wait ran out or the machine is ending.
bool WaitEvent(MachineEvent* out, int64_t deadline) {
    TermPc& t = *gTerm;
    if (EntryPointDepth() > 0) {
        t.popupSeen = true;
        t.refusable = false;  // a pop-up that waits has not been refused
    }
    if (!t.relay && IsUnloaded()) EnterRelay();
    for (;;) {
        if (PopEvent(out)) {
            if (out->kind != MachineEventKind::HostOutput) SyncHost();
            if (out->kind == MachineEventKind::Key && EntryPointDepth() == 0) {
                t.refusable = true;
                t.lastTopKey = *out;
            } else if (out->kind == MachineEventKind::Key) {
                t.refusable = false;
            }
            return true;
        }
        if (t.pendingTicks > 0) {
            --t.pendingTicks;
            *out = MachineEvent{};
            out->kind = MachineEventKind::Tick;
            SyncHost();
            return true;
        }
        if (t.ending) return false;
        if (t.hostStarted && t.hostExited && EntryPointDepth() == 0) {
            // The host has ended; the machine ends with it, once the pop-up
            // that ran meanwhile (if any) has closed.
            DrainHost();
            if (t.exitedInPopup) t.endMessage = "the host program ended while a pop-up was open";
            t.ending = true;
            return false;
        }
        if (deadline >= 0 && NowMs() >= deadline) return false;
        PollOnce(deadline);
    }
}

bool TermNextEvent(MachineEvent* out, bool wait) {
    if (!wait) {
        if (PopEvent(out)) return true;
        PollOnce(NowMs());
        return WaitEvent(out, NowMs());
    }
    return WaitEvent(out, -1);
}

// The host runs: after an unload the user's terminal is given over to the
// relay first, then the ring's keys go into the pty.
void TermRunHost() {
    if (!gTerm->relay && IsUnloaded()) EnterRelay();
    WriteKeysToHost();
}

// ---- Sound and time ---------------------------------------------------------------------------

void TermToneOn(uint16_t hz) {
    TermPc& t = *gTerm;
    if (t.consoleTones && hz > 18) ioctl(t.out, KIOCSOUND, int(1193180 / hz));
    t.toneOn = true;
    t.toneBelled = false;
}

void TermToneOff() {
    TermPc& t = *gTerm;
    if (t.consoleTones) ioctl(t.out, KIOCSOUND, 0);
    t.toneOn = false;
}

void TermPauseMs(uint16_t ms) {
    TermPc& t = *gTerm;
    // Without the console's speaker a long tone (an error tone) is a BEL;
    // the short notes of a scale stay silent.
    if (t.toneOn && !t.consoleTones && !t.toneBelled && ms >= 100) {
        UserWrite("\a", 1);
        t.toneBelled = true;
    }
    TermPresent();
    const int64_t deadline = NowMs() + ms;
    const bool outer = t.pausing;
    t.pausing = true;
    MachineEvent e;
    while (WaitEvent(&e, deadline)) {
        DispatchEvent(e);
        if (t.drawPending) TermPresent();
    }
    t.pausing = outer;
}

// ---- The program's surroundings ------------------------------------------------------------------

const char* TermGetEnv(const char* name) { return std::getenv(name); }

bool TermExecutablePath(char* out, size_t size) { return ReadProcSelfExe(out, size); }

bool TermCurrentDirectory(char* out, size_t size) { return getcwd(out, size) != nullptr; }

}  // namespace

}  // namespace term_machine

// ---- Installing and finishing --------------------------------------------------------------------

using namespace term_machine;

bool FixedScreenAsked(const char* setting) {
    return setting && (std::strcmp(setting, "80x25") == 0 || std::strcmp(setting, "80X25") == 0);
}

int CheckHostProgram(char** hostCommand) { return HostProgramStatus(hostCommand); }

bool InstallTermPc(char** hostCommand) {
    if (!isatty(0) || !isatty(1)) {
        std::fprintf(stderr, "lexivant: standard input and output must be a terminal\n");
        return false;
    }
    static TermPc term;
    gTerm = &term;
    TermPc& t = term;
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    t.utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    t.hostArgv = HostCommand(hostCommand);

    Machine& m = t.machine;
    m = Machine{};
    for (int i = 0; i < kVideoBytes; i += 2) {
        m.video[i] = ' ';
        m.video[i + 1] = 0x07;
    }
    ChooseColours();
    m.cursorRow = 1;
    m.cursorColumn = 1;
    m.cursorStart = uint8_t(t.mono ? 11 : 6);
    m.cursorEnd = uint8_t(t.mono ? 12 : 7);
    m.cursorVisible = true;
    m.videoMode = t.mono ? 7 : 3;
    m.herculesKind = 0;
    m.ownedParagraphs = 0x9000;
    m.NextEvent = TermNextEvent;
    m.Present = TermPresent;
    m.RunHost = TermRunHost;
    m.HostInputPending = TermHostInputPending;
    m.SettleHost = TermSettleHost;
    m.ToneOn = TermToneOn;
    m.ToneOff = TermToneOff;
    m.Bell = TermBell;
    m.PauseMs = TermPauseMs;
    m.GetEnv = TermGetEnv;
    m.ExecutablePath = TermExecutablePath;
    m.CurrentDirectory = TermCurrentDirectory;
    m.StartResident = TermStartResident;
    m.ResidentExitStatus = TermResidentExitStatus;
    m.FileFault = nullptr;  // real files fail only by themselves
    t.fixedScreen = FixedScreenAsked(std::getenv("LEXIVANT_SCREEN"));
    ReadTerminalSize();

    int rows, cols;
    WantedHostSize(rows, cols);
    t.host = new HostScreen(t.utf8, HostAnswer, nullptr, rows, cols);
    t.consoleTones = ioctl(t.out, KIOCSOUND, 0) == 0;

    // The timer is started by the event loop when ticks are wanted.
    t.timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    t.lastTickNs = NowNs();
    t.ticking = false;
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGWINCH);
    sigaddset(&handled, SIGCHLD);
    sigaddset(&handled, SIGTSTP);
    sigaddset(&handled, SIGCONT);
    sigprocmask(SIG_BLOCK, &handled, nullptr);
    t.signalFd = signalfd(-1, &handled, SFD_NONBLOCK | SFD_CLOEXEC);
    if (t.timerFd < 0 || t.signalFd < 0) {
        std::fprintf(stderr, "lexivant: the timer cannot be set up\n");
        return false;
    }

    InstallSignalHandlers();
    if (!EnterRawMode()) {
        std::fprintf(stderr, "lexivant: the terminal cannot be put into raw mode\n");
        return false;
    }
    std::atexit(RestoreAtExit);
    // Bracketed paste; then the queries: the kitty keyboard protocol,
    // synchronized output, and the device attributes that every terminal answers.
    static constexpr char kStart[] = "\x1b[?2004h\x1b[?u\x1b[?2026$p\x1b[c";
    UserWrite(kStart, sizeof kStart - 1);

    gMachine = &m;
    InstallBiosVectors();
    ResetResidentService();
    return true;
}

int FinishTermPc(int exitCode) {
    if (!gTerm) return exitCode;
    DrawNow();
    AwaitQueryAnswers();
    LeaveUserTerminal();
    if (gTerm->endMessage) std::fprintf(stderr, "lexivant: %s\n", gTerm->endMessage);
    return exitCode;
}
