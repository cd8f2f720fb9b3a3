// The tracker of libvterm's parser. See parser_tracker.h.
#include "platform/term/parser_tracker.h"

#include <algorithm>


void ParserTracker::Reset() {
    const Parse keep = state;
    const int keepRows = rows;
    *this = ParserTracker{};
    state = keep;
    rows = keepRows;
}

void ParserTracker::Resized(int newRows) {
    rows = newRows;
    if (regionBottom > rows) regionBottom = rows;
    fullRegion = regionTop == 0 && (regionBottom == -1 || regionBottom == rows);
}

// One byte as libvterm 0.1.4's parser takes it in UTF-8 mode.
void ParserTracker::Byte(uint8_t c) {
    if (c == 0x00 || c == 0x7F) return;
    if (c == 0x18 || c == 0x1A) {  // CAN, SUB
        state = Parse::Normal;
        return;
    }
    if (c == 0x1B) {
        interCount = 0;
        state = state == Parse::String ? Parse::EscapeInString : Parse::Escape;
        return;
    }
    if (c == 0x07 && state == Parse::String) {
        state = Parse::Normal;
        return;
    }
    if (c < 0x20) {  // a control acts in every state, even inside a sequence or string
        Control(c);
        return;
    }
    switch (state) {
        case Parse::EscapeInString:
            if (c == '\\') {
                state = Parse::Normal;
                return;
            }
            state = Parse::Escape;
            [[fallthrough]];
        case Parse::Escape:
            if (c == 'P' || c == ']') {
                state = Parse::String;
            } else if (c == '[') {
                leaderCount = 0;
                leader = 0;
                state = Parse::CsiLeader;
            } else if (c >= 0x20 && c <= 0x2F) {
                if (interCount == 0) inter = char(c);
                ++interCount;
            } else if (interCount == 0 && c >= 0x40 && c < 0x60) {
                Control(uint8_t(c + 0x40));  // a C1 control written as ESC Fe
                state = Parse::Normal;
            } else if (c >= 0x30 && c < 0x7F) {
                Escape(char(c));
                state = Parse::Normal;
            }  // else libvterm ignores the byte and stays in the escape
            return;
        case Parse::CsiLeader:
            if (c >= 0x3C && c <= 0x3F) {
                if (leaderCount == 0) leader = char(c);
                ++leaderCount;
                return;
            }
            argCount = 0;
            args[0] = args[1] = -1;
            allCount = 0;
            allArgs[0] = -1;
            subArg[0] = false;
            state = Parse::CsiArgs;
            [[fallthrough]];
        case Parse::CsiArgs:
            if (c >= '0' && c <= '9') {
                if (argCount < 2) {
                    long& a = args[argCount];
                    a = (a < 0 ? 0 : a) * 10 + (c - '0');
                    if (a > 1000000) a = 1000000;
                }
                if (allCount < kAllArgs) {
                    long& a = allArgs[allCount];
                    a = (a < 0 ? 0 : a) * 10 + (c - '0');
                    if (a > 1000000) a = 1000000;
                }
                return;
            }
            if (c == ':' || c == ';') {
                ++argCount;
                if (argCount < 2) args[argCount] = -1;
                if (++allCount < kAllArgs) {
                    allArgs[allCount] = -1;
                    subArg[allCount] = c == ':';
                }
                return;
            }
            ++argCount;
            ++allCount;
            interCount = 0;
            state = Parse::CsiInter;
            [[fallthrough]];
        case Parse::CsiInter:
            if (c >= 0x20 && c <= 0x2F) {
                if (interCount == 0) inter = char(c);
                ++interCount;
                return;
            }
            if (c >= 0x40 && c <= 0x7E) Csi(char(c));
            state = Parse::Normal;  // dispatched, or an invalid sequence dropped
            return;
        case Parse::String:
        case Parse::Normal:
            return;  // string contents; text
    }
}

void ParserTracker::Control(uint8_t c) {
    switch (c) {
        case 0x0E: shiftedIn = 1; break;           // LS1
        case 0x0F: shiftedIn = 0; break;           // LS0
        case 0x88: defaultTabs = false; break;     // HTS
        case 0x8E: case 0x8F: singleShift = true; break;  // SS2, SS3
        default: break;
    }
}

void ParserTracker::Escape(char final) {
    if (interCount == 0) {
        switch (final) {
            case 'c': Reset(); break;         // RIS
            case 'n': shiftedIn = 2; break;   // LS2
            case 'o': shiftedIn = 3; break;   // LS3
            case '7': SaveSets(); break;      // DECSC
            case '8': RestoreSets(); break;   // DECRC
            default: break;
        }
        return;
    }
    if (interCount != 1) return;
    if (inter >= '(' && inter <= '+') {  // designate G0-G3; libvterm knows 0, A and B
        if (final == 'B' || final == '0' || final == 'A') {
            foreignSet[inter - '('] = final != 'B';
            designation[inter - '('] = final;
        }
    } else if (inter == '#' && final >= '3' && final <= '6') {
        lineSizes = true;
    } else if (inter == '#' && final == '8') {
        alignment = true;
    }
}

void ParserTracker::Csi(char final) {
    if (leaderCount > 1 || interCount != 0) return;  // nothing here that plain text depends on
    if (leaderCount == 1 && leader != '?') return;
    const long first = args[0];
    const bool set = final == 'h';
    if (final == 'h' || final == 'l') {
        if (first < 0) return;
        if (leaderCount == 0) {
            if (first == 4) insert = set;
            else if (first == 20) newline = set;
        } else {
            if (first == 7) autowrap = set;
            else if (first == 69) leftRightMargins = set;
            else if (first == 47) alternate47 = set ? 1 : 0;
        }
        return;
    }
    if (final == 'm' && leaderCount == 0) {
        Sgr();
        return;
    }
    if (leaderCount != 0) return;
    if (final == 's' && !leftRightMargins) {  // SCOSC (with left and right margins it sets them)
        SaveSets();
    } else if (final == 'u') {                // SCORC
        RestoreSets();
    } else if (final == 'g') {
        defaultTabs = false;  // TBC
    } else if (final == 'r') {
        // DECSTBM, bounded as libvterm bounds it.
        long top = (first < 0 ? 1 : first) - 1;
        long bottom = argCount < 2 || args[1] < 0 ? -1 : args[1];
        top = std::clamp(top, 0L, long(rows));
        bottom = std::max(bottom, -1L);
        if (top == 0 && bottom == rows) bottom = -1;
        else bottom = std::min(bottom, long(rows));
        if ((bottom < 0 ? rows : bottom) <= top) top = 0, bottom = -1;
        regionTop = top;
        regionBottom = bottom;
        fullRegion = top == 0 && bottom == -1;
    }
}

void ParserTracker::SaveSets() {
    for (int i = 0; i < 4; ++i) savedDesignation[i] = designation[i];
    savedShiftedIn = shiftedIn;
    savedConceal = conceal;
}

void ParserTracker::RestoreSets() {
    for (int i = 0; i < 4; ++i) {
        designation[i] = savedDesignation[i];
        foreignSet[i] = designation[i] != 'B';
    }
    shiftedIn = savedShiftedIn;
    setsRestored = true;
    conceal = savedConceal;
    concealSet = true;
}

// An SGR's effect on concealment, its attributes walked as libvterm walks
// them: an extended colour (38, 48, 58) takes its own parameters with it.
void ParserTracker::Sgr() {
    const int count = allCount < kAllArgs ? allCount : kAllArgs;
    for (int i = 0; i < count; ++i) {
        if (subArg[i]) continue;  // a part of the attribute before it
        const long v = allArgs[i] < 0 ? 0 : allArgs[i];
        if (v == 38 || v == 48 || v == 58) {
            if (i + 1 < count && !subArg[i + 1]) {
                const long kind = allArgs[i + 1];
                i += kind == 5 ? 2 : kind == 2 ? 4 : 0;
            }
        } else if (v == 0 || v == 28) {
            conceal = false;
            concealSet = true;
        } else if (v == 8) {
            conceal = true;
            concealSet = true;
        }
    }
}
