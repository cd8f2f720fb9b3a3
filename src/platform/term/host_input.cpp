// Keys and pastes into the host's pty: the machine's keys written as the
// host's terminal modes encode them, pastes in their place among the keys,
// whether the host has read what it was given (its keyboard buffer is the
// pty's input queue), and the wait for its echo before a pop-up reads its
// screen.
#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>

#include "platform/resident_service.h"
#include "platform/term/host_pty.h"
#include "platform/term/keys.h"
#include "platform/term/term_record.h"

namespace term_machine {

namespace {

// How long, after keys went into the pty, the host's echo is awaited by
// polling without sleeping: a host answers a key within this time, and a
// sleep and wake-up would add to the delay the user sees.
constexpr int64_t kEchoWaitUs = 400;

// A pop-up that reads the host's screen gives the host this long after the
// last keys it was sent to read them and draw their echo; a host that draws
// nothing for them (a key without echo) costs at most this wait. Its echo is
// taken as drawn once no more output has come for kQuietUs.
constexpr int64_t kSettleUs = 300 * 1000;
constexpr int64_t kQuietUs = 15 * 1000;

// After keys went to the host, the pty's input queue is looked at this
// soon, then after waits that double up to kLastTakenCheckUs (and at every
// output of the host), until the host has taken everything.
constexpr int64_t kFirstTakenCheckUs = 200;

}  // namespace

// The bytes in the pty's input queue that the host has not read yet. What is
// written into the master reaches that queue a little later (the kernel
// moves it in a work item of its own); a look at the slave with poll moves
// it first, so a key just written is never taken for a key read.
int SlaveQueued() {
    const TermPc& t = *gTerm;
    if (t.slave < 0) return 0;
    pollfd pfd{t.slave, POLLIN, 0};
    poll(&pfd, 1, 0);
    int queued = 0;
    return ioctl(t.slave, FIONREAD, &queued) == 0 ? queued : 0;
}

bool HostTookKeys() {
    const TermPc& t = *gTerm;
    const Machine& m = t.machine;
    return m.ringHead == m.ringTail && t.hostIn.len == 0 && SlaveQueued() == 0;
}

void WatchKeysTaken() {
    TermPc& t = *gTerm;
    t.watchTaken = true;
    t.takenCheckUs = NowUs();
    t.takenBackoffUs = kFirstTakenCheckUs;
    t.takenWatchUntilUs = t.takenCheckUs + kSettleUs;
}

void WriteKeysToHost() {
    TermPc& t = *gTerm;
    if (!t.hostStarted || t.hostExited) return;
    Machine& m = t.machine;
    if (t.popupSeen) {
        // A pop-up ran: the cursor is the host's again. Keys it queued wait
        // for the host to have taken what it had.
        t.popupSeen = false;
        MachineCursorOfHost();
        WatchKeysTaken();
    }
    if (m.ringHead != m.ringTail) {
        t.echoWaitUntilUs = NowUs() + kEchoWaitUs;
        t.keysSentUs = NowUs();
        t.outputSinceKeys = false;
    }
    // (A key waits in the ring while what waits to be written leaves no room for it.)
    while (m.ringHead != m.ringTail && t.hostIn.Room() >= kRawKeyBytes) {
        const KeySlot& slot = m.ring[m.ringHead];
        if (slot.rawLen > 0) {
            PutHostIn(slot.raw, slot.rawLen);
        } else {
            WatchKeysTaken();  // a key the system queued: the next may follow once it is read
            char buf[kRawKeyBytes];
            const TermKeyPress press = PressOfBiosKey(slot.code);
            const size_t n = press.ch || press.name != TermKeyName::None ? t.host->EncodeKey(press, buf, sizeof buf) : 0;
            PutHostIn(buf, n);
        }
        m.ringHead = uint8_t((m.ringHead + 1) % kKeyRingSlots);
    }
    WritePastes();
}

// The first paste may go to the host: it has begun going, or every key
// typed before it has reached the host (none waits in the machine's queue,
// with the system or in the ring) and no insertion holds the user's input
// back. Only while no pop-up runs.
namespace {
bool PasteDue() {
    const TermPc& t = *gTerm;
    if (t.pasteCount == 0) return false;
    if (t.pasteOpen) return true;
    const Machine& m = t.machine;
    // (Every key typed before it has left the queue: the first one there, if
    // any, came after it. A key lost to a full queue holds nothing up.)
    const uint32_t firstQueued = FirstQueuedKeySeq();
    return (firstQueued == 0 || firstQueued > t.pastes[0].afterKey) && m.ringHead == m.ringTail &&
           !UserInputHeldBack();
}
}  // namespace

bool PasteMayGo() {
    const TermPc& t = *gTerm;
    return t.hostStarted && !t.hostExited && EntryPointDepth() == 0 && PasteDue();
}

// Pastes into the pty as far as there is room, each whole with the host's
// markers around it (when it has asked for them); a paste is closed only
// once its last byte has been written, and the bytes that do not fit wait
// (the user's terminal is not read while they fill their stream).
void WritePastes() {
    TermPc& t = *gTerm;
    while (PasteMayGo()) {
        TermPc::PendingPaste& first = t.pastes[0];
        char marker[16];
        if (!t.pasteOpen) {
            const size_t n = t.host->PasteMarker(true, marker, sizeof marker);
            if (t.hostIn.Room() < n) break;
            PutHostIn(marker, n);
            t.pasteOpen = true;
        }
        uint64_t left = first.ended ? first.end - t.pasteOut : t.paste.len;
        while (left > 0 && t.hostIn.Room() > 0) {
            const char* p;
            const size_t n = size_t(std::min<uint64_t>({t.paste.Run(p), t.hostIn.Room(), left}));
            PutHostIn(p, n);
            t.paste.Drop(n);
            t.pasteOut += n;
            left -= n;
        }
        if (!first.ended || left > 0) break;  // more of it to come, or to write
        const size_t n = t.host->PasteMarker(false, marker, sizeof marker);
        if (t.hostIn.Room() < n) break;
        PutHostIn(marker, n);
        t.pasteOpen = false;
        std::copy(t.pastes + 1, t.pastes + t.pasteCount, t.pastes);
        --t.pasteCount;
    }
    FlushHostIn();
}

void TermSettleHost() {
    TermPc& t = *gTerm;
    if (!HostMayRun() || t.hostExited || t.master < 0) return;
    WriteKeysToHost();
    const int64_t deadline = NowUs() + kSettleUs;
    for (;;) {
        FlushHostIn();
        // Whatever the host has written so far is taken up first.
        pollfd pfd{t.master, POLLIN, 0};
        if (poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN)) {
            if (!ReadHost()) break;
            if (NowUs() >= deadline) break;  // a host that streams output
            continue;
        }
        const bool inputTaken = t.hostIn.len == 0 && t.slave >= 0 && SlaveQueued() == 0;
        const int64_t now = NowUs();
        const bool keysRecent = now - t.keysSentUs < kSettleUs;
        if (inputTaken && (!keysRecent || (t.outputSinceKeys && now - t.lastOutputUs >= kQuietUs))) break;
        if (now >= deadline) break;
        // Output is awaited in short slices, the input queue looked at between them.
        pfd = {t.master, POLLIN, 0};
        poll(&pfd, 1, 2);
    }
    SyncHost();
}

bool TermHostInputPending() {
    const TermPc& t = *gTerm;
    // A paste held back behind keys or an insertion is not the host's yet.
    if (t.hostIn.len > 0 || PasteDue()) return true;
    return SlaveQueued() > 0;
}

}  // namespace term_machine
