// The user's terminal: raw mode and its restoring, the signals that end the
// program, its size and colours, its keys decoded into events, video memory
// drawn on it, the relay after an unload, and how it is left at the end.
// The event loop calls it; it calls the host's pty (host_pty.h) and the
// machine's record.
#pragma once

#include "platform/term/keys.h"

namespace term_machine {

// The restore sequence the signal handlers write, rebuilt when the modes change.
void BuildRestore();
void RestoreAtExit();
void InstallSignalHandlers();
bool EnterRawMode();
void ReadTerminalSize();
// True while the user's terminal is smaller than the PC's 80x25 screen.
bool TerminalTooSmall();
// The notice of a terminal smaller than 80x25 on its bottom row, until the
// next key the user types (shown is false: taken away now).
void ShowSizeNotice(bool shown);
void ChooseColours();
// Where the decoded keys, pastes and replies of the user's terminal go.
TermInputSink& UserInput();
void ReadUser();
void DrawNow();
void Resized();
void TermPresent();
void TermBell();
// After an unload: bytes are only relayed, the terminal's modes for the
// system's own keys are given up.
void EnterRelay();
// Waits a little for the answer to the start-up queries, so that it does
// not land in the user's shell after we have gone.
void AwaitQueryAnswers();
// The last screen left for the shell's prompt, the modes put back.
void LeaveUserTerminal();
// SIGTSTP: the terminal is left as at the end (the cursor below the last
// row shown, its modes as they were), and the program stops. SIGCONT, or
// the return from the stop: raw mode and the terminal's modes again, and
// the whole screen drawn anew; not while in the background (the shell's
// fg continues it again).
void StopForShell();
void ContinuedByShell();

}  // namespace term_machine
