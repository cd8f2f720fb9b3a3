// The tracker of libvterm's parser: what libvterm 0.1.4's parser is doing
// (between sequences, inside an escape, a CSI or a string) and the modes
// that plain text depends on, kept from the bytes libvterm is given (UTF-8
// mode: no 8-bit controls). Pure code: it sees bytes and nothing else.
#pragma once

#include <cstdint>

struct ParserTracker {
    enum class Parse : uint8_t { Normal, Escape, CsiLeader, CsiArgs, CsiInter, String, EscapeInString };
    Parse state = Parse::Normal;
    // The sequence being read: its first intermediate and how many there
    // are, its leader, and its first two parameters (-1 missing).
    char inter = 0;
    int interCount = 0;
    char leader = 0;
    int leaderCount = 0;
    long args[2] = {-1, -1};
    int argCount = 0;
    // All its parameters, for the SGR's concealment (each marked when it
    // follows a ':'): the CSI filter lets no more than 15 through.
    static constexpr int kAllArgs = 16;
    long allArgs[kAllArgs];
    bool subArg[kAllArgs];
    int allCount = 0;
    // The modes.
    bool autowrap = true, insert = false, newline = false, leftRightMargins = false;
    bool fullRegion = true;   // the scrolling region is the whole screen
    int rows = 25;            // the screen's rows
    long regionTop = 0, regionBottom = -1;  // as libvterm keeps them (-1: the last row)
    bool defaultTabs = true;  // a tab stop every eight columns
    bool lineSizes = false;   // a line has been made double width or height
    bool singleShift = false; // a single shift has been used
    bool foreignSet[4] = {};  // G0-G3: a set that changes ASCII (DEC graphics, UK)
    char designation[4] = {'B', 'B', 'B', 'B'};  // G0-G3 as designated: B ASCII, 0 DEC graphics, A UK
    uint8_t shiftedIn = 0;    // the set invoked into GL
    // What saving the cursor (ESC 7, CSI s) keeps of the character sets,
    // which libvterm 0.1.4 does not keep: restoring it (ESC 8, CSI u) sets
    // setsRestored, and the host screen designates them to libvterm again.
    char savedDesignation[4] = {'B', 'B', 'B', 'B'};
    uint8_t savedShiftedIn = 0;
    bool setsRestored = false;
    // DECALN (ESC # 8) has just ended: the host screen fills the screen as
    // terminals do, which libvterm 0.1.4 does not quite.
    bool alignment = false;
    // The concealment (SGR 8, 28) libvterm 0.1.4 does not keep: conceal is
    // whether text is hidden now; concealSet says an SGR (or a restored
    // cursor) has just set it, for the host screen's pen.
    bool conceal = false, savedConceal = false;
    bool concealSet = false;
    // Mode 47 (the alternate screen, not cleared), which libvterm 0.1.4 does
    // not know, has just been set (1) or reset (0); -1 when not.
    int alternate47 = -1;

    void Reset();
    void Byte(uint8_t c);
    // The screen has a new number of rows (libvterm bounds the region's bottom).
    void Resized(int newRows);
    // libvterm's parser is between sequences and every mode is one under
    // which plain text can be put directly.
    bool Plain() const {
        return state == Parse::Normal && autowrap && !insert && !newline && !leftRightMargins &&
               fullRegion && defaultTabs && !lineSizes && !singleShift && !foreignSet[shiftedIn];
    }

private:
    void Control(uint8_t c);
    void Escape(char final);
    void Csi(char final);
    void SaveSets();
    void RestoreSets();
    void Sgr();
};
