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
    // The modes.
    bool autowrap = true, insert = false, newline = false, leftRightMargins = false;
    bool fullRegion = true;   // the scrolling region is the whole screen
    int rows = 25;            // the screen's rows
    long regionTop = 0, regionBottom = -1;  // as libvterm keeps them (-1: the last row)
    bool defaultTabs = true;  // a tab stop every eight columns
    bool lineSizes = false;   // a line has been made double width or height
    bool singleShift = false; // a single shift has been used
    bool foreignSet[4] = {};  // G0-G3: a set that changes ASCII (DEC graphics, UK)
    uint8_t shiftedIn = 0;    // the set invoked into GL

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
};
