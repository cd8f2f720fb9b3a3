// The host in its pseudo-terminal: its program looked up and spawned, its
// output read into the host screen and the host screen into video memory,
// keys and pastes written into it, its exit status. It stands on the
// machine's record alone (term_record.h); the user's terminal and the event
// loop call it.
#pragma once

#include <cstddef>

namespace term_machine {

// Bytes for the host, written into the pty as it takes them.
void PutHostIn(const char* p, size_t n);
// The emulator's answers to the host's queries.
void HostAnswer(const char* bytes, size_t n, void*);
// The host's size for the terminal's (or the fixed 80x25).
void WantedHostSize(int& rows, int& cols);
// Video memory and the cursor take up what the host wrote since the last
// time, the view following the host's cursor (see host_pty.cpp).
void SyncHost();
// The machine's cursor at the host's, in the view.
void MachineCursorOfHost();
// Host output is taken up (no pop-up runs, the host has not been drained).
bool HostMayRun();
// Reads what the host wrote; false when the pty has closed.
bool ReadHost();
// On a tick: output held back as an unfinished character, with nothing read
// since the last tick, is shown as it is (see HostScreen::FlushHeld).
void FlushHeldHostOutput();
void FlushHostIn();
// The host has exited: its last output is read.
void DrainHost();
void ReapHost();
// Hangs the host up and sees that it ends: SIGHUP to its process group and
// to the pty's foreground group (a job of a shell); what is left of them
// after kHangupGraceMs gets SIGTERM, and after as long again SIGKILL.
// Returns once they are gone (the host reaped). Makes only the calls a
// signal handler may make.
constexpr int kHangupGraceMs = 1000;
void EndHost(int hostPid, int master);
// Every process of the host's has closed the pty: waits for the host's status.
void AwaitHostExit();
// The host command: the one given, else $SHELL, else /bin/sh.
char** HostCommand(char** given);
// 0 when the host's program can be run, else the shell's status (message printed).
int HostProgramStatus(char** given);
// The keys of the BIOS ring and a paste that may go now, into the pty.
void WriteKeysToHost();
// A paste may go to the host now, and what of the pastes may go, into the pty.
bool PasteMayGo();
void WritePastes();
// Bytes in the pty's input queue that the host has not read.
int SlaveQueued();
// The host has taken every key it was given: none in the ring, none
// waiting to be written, none in the pty's input queue.
bool HostTookKeys();
// From now on the machine looks for the moment the host has taken its
// keys (see TermPc::watchTaken).
void WatchKeysTaken();
bool TermHostInputPending();
// Before a pop-up reads the screen: the ring's keys into the pty, then, for
// at most kSettleMs after keys were last sent, until the host has read its
// input and its output has come and gone quiet; video memory shows it.
void TermSettleHost();
bool TermStartResident();
int TermResidentExitStatus();

}  // namespace term_machine
