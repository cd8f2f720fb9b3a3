// The host's output on its way into the screen: plain text put directly
// into the cells while the parser tracker says it is safe, and what goes to
// libvterm. See host_screen.h.
//
// Plain text is what a stream is mostly made of: printable ASCII, the
// Latin letters of U+00A0-U+02FF (one column, never combining), CR, LF, VT,
// FF, TAB and BS. libvterm 0.1.4 spends most of its time on it, a callback
// for each character. Here it is put as libvterm's state layer would put
// it, under the conditions that make that simple: the parser between
// sequences, autowrap on, insert and newline modes off, the whole screen as
// the scrolling region, no left and right margins, the default tab stops,
// ASCII in GL, no single shift, no double-size line since the last reset
// (on a half-width line libvterm waits to wrap at column 40, and still does
// after the line is made single width again), and the cursor short of the
// last two columns (so that libvterm cannot be waiting to wrap).
//
// Afterwards libvterm is brought to the same state: its cursor is moved to
// the cell of the last character put, and that character is given to it
// again. It lands on itself, and leaves the cursor and the pending wrap
// where they belong, with that character as the one a combining mark that
// comes next would join. (libvterm's cursor has not moved since the run
// began, away from the right edge, so it is not waiting to wrap.) A run
// therefore ends just after a character.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/compose.h"
#include "platform/cp437.h"
#include "platform/term/host_screen.h"

namespace {

// Shorter runs of plain text go to libvterm: bringing it up to date costs
// about as much as this much text.
constexpr size_t kMinPlainRun = 32;

constexpr uint8_t kEsc = 0x1B;

bool IsContinuation(uint8_t b) { return b >= 0x80 && b <= 0xBF; }

// How many bytes at the start of p begin a UTF-8 character without
// finishing it (0 when p does not begin one, or begins a whole one).
size_t UnfinishedLength(const char* p, size_t n) {
    char32_t c;
    size_t k = 0;
    while (k < n && k < 3 && DecodeUtf8(p, k + 1, c) == 0) ++k;
    return k;
}

// A plain character at p: its length (1 or 2) and code point; 0 if none.
int PlainCharacter(const uint8_t* p, size_t n, uint32_t& cp) {
    const uint8_t b = p[0];
    if (b >= 0x20 && b < 0x7F) {
        cp = b;
        return 1;
    }
    if (b < 0xC2 || b > 0xCB || n < 2 || !IsContinuation(p[1]) || (b == 0xC2 && p[1] < 0xA0)) return 0;
    cp = uint32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
    return 2;
}

// Bytes of combining marks the sync after a run of plain text takes along.
constexpr size_t kMaxSyncMarks = 8;

// A combining mark (U+0300 to U+036F, two bytes in UTF-8) at p.
bool IsCombiningMarkAt(const uint8_t* p) {
    return (p[0] == 0xCC && p[1] >= 0x80 && p[1] <= 0xBF) || (p[0] == 0xCD && p[1] >= 0x80 && p[1] <= 0xAF);
}

// An ASCII character at p followed by combining marks (U+0300 to U+036F):
// the character the cell will show (the marks composed into it as far as
// they compose, the rest dropped, as a cell keeps them) in UTF-8 in out,
// and the length of the character and its marks; 0 when no mark follows.
// libvterm is given that character instead: once ASCII has been designated
// (ESC ( B) it decodes a run of ASCII apart from the bytes after it, and a
// mark that comes apart from a character on the last column joins nothing
// and wraps to the next row on its own.
size_t ComposedAscii(const uint8_t* p, size_t n, char* out, size_t& outLen) {
    if (n < 3 || p[0] < 0x20 || p[0] >= 0x7F || !IsCombiningMarkAt(p + 1)) return 0;
    char32_t c = p[0];
    bool composing = true;
    size_t k = 1;
    for (; k + 2 <= n && IsCombiningMarkAt(p + k); k += 2) {
        const char32_t mark = char32_t(p[k] & 0x1F) << 6 | (p[k + 1] & 0x3F);
        const char32_t composed = composing ? ComposedPair(c, mark) : 0;
        if (composed == 0) composing = false;
        else c = composed;
    }
    outLen = size_t(EncodeUtf8(c, out));
    return k;
}

bool IsPlainControl(uint8_t b) { return b == '\r' || b == '\n' || b == '\t' || b == '\b' || b == 0x0B || b == 0x0C; }

}  // namespace

// ---- Host output in --------------------------------------------------------------------------

void HostScreen::Write(const char* bytes, size_t n) {
    if (heldLen_ > 0) {
        // The character begun in the last write: its continuation bytes.
        char whole[8];
        std::memcpy(whole, held_, heldLen_);
        size_t k = heldLen_, i = 0;
        char32_t c;
        while (i < n && DecodeUtf8(whole, k, c) == 0 && IsContinuation(uint8_t(bytes[i]))) whole[k++] = bytes[i++];
        heldLen_ = 0;
        if (DecodeUtf8(whole, k, c) == 0 && i == n) {  // still not whole
            std::memcpy(held_, whole, k);
            heldLen_ = k;
            return;
        }
        Feed(whole, k);  // whole, or cut short (then malformed)
        bytes += i;
        n -= i;
    }
    if (n > 0) {
        // A character cut by the end of this write waits for the next one.
        size_t start = n - 1;
        while (start > 0 && n - start < 3 && IsContinuation(uint8_t(bytes[start]))) --start;
        const size_t have = n - start;
        if (UnfinishedLength(bytes + start, have) == have) {
            std::memcpy(held_, bytes + start, have);
            heldLen_ = have;
            n = start;
        }
    }
    Feed(bytes, n);
}

bool HostScreen::FlushHeld() {
    if (!singleBytes_ || heldLen_ == 0) return false;
    const size_t n = heldLen_;
    heldLen_ = 0;
    Feed(held_, n);  // cut short, so taken byte by byte
    return true;
}

void HostScreen::Feed(const char* bytes, size_t n) {
    if (!singleBytes_) {
        filter_.Feed(bytes, n, FilteredOut, this);
        return;
    }
    // Valid UTF-8 as it is; any other byte as its Latin-1 character, or
    // for 0x80 to 0x9F, the 8-bit control as ESC and its 7-bit letter.
    char out[1024];
    size_t len = 0;
    size_t i = 0;
    while (i < n) {
        if (len + 4 > sizeof out) {
            filter_.Feed(out, len, FilteredOut, this);
            len = 0;
        }
        char32_t c;
        const int k = DecodeUtf8(bytes + i, n - i, c);
        if (k > 0) {
            std::memcpy(out + len, bytes + i, size_t(k));
            len += size_t(k);
            i += size_t(k);
            continue;
        }
        const auto b = uint8_t(bytes[i++]);
        if (b < 0xA0) {
            out[len++] = '\x1b';
            out[len++] = char(b - 0x40);
        } else {
            len += size_t(EncodeUtf8(b, out + len));
        }
    }
    filter_.Feed(out, len, FilteredOut, this);
}

// Output that has passed the filter.
void HostScreen::TakeUp(const char* text, size_t n) {
    const char* p = text;
    while (n > 0) {
        VTermPos cursor;
        const PlainCheck check = PlainNow(cursor);
        if (check == PlainCheck::Yes) {
            size_t stop = 0;
            const size_t put = PlainRun(p, n, cursor, stop);
            if (put > 0) {
                p += put;
                n -= put;
                continue;
            }
            // Plain, but too short to be worth it: its text goes to libvterm
            // as it is, and sequences (through the tracker) as any others.
            if (const void* esc = std::memchr(p, kEsc, stop)) stop = size_t(static_cast<const char*>(esc) - p);
            if (stop > 0) {
                // Combining marks after it go in the same write, as the sync
                // after a longer run gives them.
                const auto* u = reinterpret_cast<const uint8_t*>(p);
                while (stop + 2 <= n && IsCombiningMarkAt(u + stop)) stop += 2;
                EmulateText(p, stop);
                p += stop;
                n -= stop;
                continue;
            }
        }
        const size_t k = Emulated(p, n, check == PlainCheck::NotAtThisColumn);
        p += k;
        n -= k;
    }
}

// Whether plain text may be put now; cursor is libvterm's.
HostScreen::PlainCheck HostScreen::PlainNow(VTermPos& cursor) {
    if (!plainText_ || !tracker_.Plain()) return PlainCheck::No;
    vterm_state_get_cursorpos(state_, &cursor);
    // libvterm can leave its cursor outside the screen for a moment (hostile
    // output finds such sequences); the cells are then none of ours to write.
    if (cursor.row < 0 || cursor.row >= Rows() || cursor.col < 0) return PlainCheck::No;
    return cursor.col < Columns() - 2 ? PlainCheck::Yes : PlainCheck::NotAtThisColumn;
}

// A sequence that a run of plain text takes along, at p (an ESC): an SGR
// the cache holds (its change in change) or an erase to the end of the row
// (EL 0; change nullptr). Its length; 0 when it is neither.
size_t HostScreen::RunSequence(const uint8_t* p, size_t n, const PenChange*& change) {
    change = nullptr;
    if (n < 3 || p[1] != '[') return 0;
    bool zeros = true;  // only zeros so far (an EL's 0)
    uint32_t hash = SgrCache::HashByte(SgrCache::HashByte(SgrCache::kHashStart, kEsc), '[');
    size_t j = 2;
    for (; j < n && j < SgrCache::kMaxSequence; ++j) {
        const uint8_t b = p[j];
        if (b == ';' || (b > '0' && b <= '9')) zeros = false;
        else if (b != '0') break;
        hash = SgrCache::HashByte(hash, b);
    }
    if (j >= n) return 0;
    if (p[j] == 'K') return zeros ? j + 1 : 0;
    if (p[j] != 'm') return 0;
    change = sgr_.Find(reinterpret_cast<const char*>(p), j + 1, SgrCache::HashByte(hash, 'm'));
    return change ? j + 1 : 0;
}

// Puts a run of plain text at the start of p into the cells and returns its
// length: up to its last character and the combining marks right after it,
// so that controls after it are left to libvterm; 0 when the run is shorter
// than kMinPlainRun. stop is where plain bytes end.
//
// The run takes along the SGRs the cache holds, and erasing to the end of
// the row, which are most of what coloured output (ls, grep, diff, a
// compiler) holds between its characters: the pen changes as the cache
// says, and libvterm is given the SGRs with the sync, so that its pen
// comes to the same (only those since the last that reset it).
size_t HostScreen::PlainRun(const char* text, size_t n, VTermPos cursor, size_t& stop) {
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    uint32_t cp;
    const PenChange* change;
    for (size_t j = 0; j < kMinPlainRun;) {
        size_t length = 0;
        if (j < n)
            length = IsPlainControl(p[j]) ? 1
                     : p[j] == kEsc       ? RunSequence(p + j, n - j, change)
                                          : size_t(PlainCharacter(p + j, n - j, cp));
        if (length == 0) {
            stop = j;
            return 0;
        }
        j += length;
    }

    const int rows = Rows(), cols = Columns();
    int row = cursor.row, col = cursor.col;
    bool pendingWrap = false;  // libvterm's phantom column
    HostCell* line = cells_.Row(row);
    int damageLo = cols, damageHi = 0;  // of the current row
    auto leaveRow = [&] {
        if (damageLo < damageHi) cells_.MarkDamage(row, damageLo, damageHi);
        damageLo = cols;
        damageHi = 0;
    };
    // From blankFrom to its end the current row is blank in blankBg (as a
    // scroll or an erase left it): an erase to the end of the row from
    // there, which coloured output gives after every colour, changes nothing.
    int blankFrom = cols;
    VTermColor blankBg{};
    // A long line wraps row after row at the bottom, each row scrolled in
    // only to be written over: a row the wrap scrolls in is cleared from
    // uncleared on (in clearPen's background) only when anything but the
    // next character put along it comes first.
    int uncleared = cols;
    HostCell clearPen{};
    auto clearRest = [&] {
        if (uncleared >= cols) return;
        cells_.EraseRect(row, row + 1, uncleared, cols, clearPen);
        uncleared = cols;
    };
    // wrap: the terminal wraps a line (a character comes next, at column 0).
    auto lineFeed = [&](bool wrap = false) {
        clearRest();
        leaveRow();
        if (row == rows - 1) {
            cells_.ScrollWhole(pen_, !wrap);
            if (wrap) {
                uncleared = 0;
                clearPen = pen_;
            }
            blankFrom = 0;
            blankBg = pen_.bg;
        } else {
            ++row;
            pendingWrap = false;
            blankFrom = cols;
        }
        line = cells_.Row(row);
    };
    auto eraseToEnd = [&] {
        if (col >= blankFrom && std::memcmp(&blankBg, &pen_.bg, sizeof blankBg) == 0) return;
        cells_.EraseRect(row, row + 1, col, cols, pen_);  // as libvterm: the phantom column stays
        blankFrom = col;
        blankBg = pen_.bg;
    };
    // The SGRs libvterm is given with the sync: those since the last that
    // reset the pen.
    struct Span {
        const uint8_t* at;
        size_t len;
    };
    Span sgrs[8];
    size_t sgrCount = 0;
    auto applySgr = [&](const uint8_t* seq, size_t len, const PenChange& c) {
        if (c.resets) sgrCount = 0;
        if (sgrCount == std::size(sgrs)) {
            // libvterm takes them now (they do not move its cursor; its
            // pen, and so the pen here, comes to where it stands now).
            for (const Span& s : sgrs) vterm_input_write(vt_, reinterpret_cast<const char*>(s.at), s.len);
            sgrCount = 0;
        }
        sgrs[sgrCount++] = {seq, len};
        c.Apply(pen_);
        if (c.mask & kCellConceal) tracker_.conceal = (c.value & kCellConceal) != 0;
    };
    // Controls and sequences after a character take effect when the next one comes.
    auto control = [&](uint8_t b) {
        switch (b) {
            case '\r':
                if (col != 0) {
                    col = 0;
                    pendingWrap = false;
                }
                break;
            case '\b':
                if (col > 0) {
                    --col;
                    pendingWrap = false;
                }
                break;
            case '\t':
                if (col < cols - 1) {
                    do ++col;
                    while (col % 8 != 0 && col < cols - 1);
                    pendingWrap = false;
                }
                break;
            default:  // LF, VT, FF
                lineFeed();
                break;
        }
    };
    // The sequences among them, in order (a copy: the cache may change meanwhile).
    struct Sequence {
        size_t len;
        bool sgr;
        PenChange change;
    };
    Sequence waiting[16];
    size_t waitingCount = 0;
    size_t k = 0, end = 0, controlsFrom = 0, lastAt = 0;
    auto takeEffect = [&] {
        if (controlsFrom < k) clearRest();
        size_t next = 0;
        while (controlsFrom < k) {
            if (p[controlsFrom] != kEsc) {
                control(p[controlsFrom++]);
                continue;
            }
            const Sequence& s = waiting[next++];
            if (s.sgr) applySgr(p + controlsFrom, s.len, s.change);
            else eraseToEnd();
            controlsFrom += s.len;
        }
        waitingCount = 0;
    };
    int lastRow = 0, lastCol = 0;
    while (k < n) {
        const uint8_t b = p[k];
        if (b >= 0x20 && b < 0x7F && controlsFrom == k && !pendingWrap) {
            // The common case: a stretch of plain characters along the row
            // (ASCII, and the Latin letters of two bytes among it).
            const int room = cols - col;
            if (col != uncleared) clearRest();
            const bool fresh = col == uncleared;  // the cells from col on are blank, whatever they hold
            HostCell cell = pen_;
            HostCell* at = line + col;
            int m = 0;
            size_t j = k, last = k;
            for (;;) {
                const int ascii = std::min(room - m, int(std::min(n - j, size_t(cols))));
                int a = 0;
                for (; a < ascii && p[j + size_t(a)] >= 0x20 && p[j + size_t(a)] < 0x7F && (fresh || at[m + a].width == 1);
                     ++a) {
                    cell.ch = p[j + size_t(a)];
                    at[m + a] = cell;
                }
                if (a > 0) {
                    m += a;
                    j += size_t(a);
                    last = j - 1;
                }
                if (m >= room || j + 1 >= n || (!fresh && at[m].width != 1)) break;
                const uint8_t c = p[j];
                if (c < 0xC2 || c > 0xCB || !IsContinuation(p[j + 1]) || (c == 0xC2 && p[j + 1] < 0xA0)) break;
                cell.ch = uint32_t(c & 0x1F) << 6 | (p[j + 1] & 0x3F);
                at[m++] = cell;
                last = j;
                j += 2;
            }
            if (fresh) uncleared = col + m;
            if (m >= 1) {
                damageLo = std::min(damageLo, col);
                damageHi = std::max(damageHi, col + m);
                blankFrom = std::max(blankFrom, col + m);
                lastRow = row;
                lastCol = col + m - 1;
                lastAt = last;
                col += m;
                if (col >= cols) {
                    col = cols - 1;
                    pendingWrap = true;
                }
                k = j;
                end = controlsFrom = k;
                continue;
            }
        }
        int length = 1;
        if (b >= 0x20 && b < 0x7F) {
            cp = b;
        } else if ((length = PlainCharacter(p + k, n - k, cp)) == 0) {
            if (IsPlainControl(b)) {
                ++k;
                continue;
            }
            const size_t len = b == kEsc && waitingCount < std::size(waiting) ? RunSequence(p + k, n - k, change) : 0;
            if (len == 0) break;
            if (change && controlsFrom == k && k + len < n && PlainCharacter(p + k + len, n - k - len, cp) > 0) {
                // An SGR right before a character, the commonest place: it
                // takes effect now, as the character will be put.
                applySgr(p + k, len, *change);
                controlsFrom = k + len;
            } else {
                Sequence& w = waiting[waitingCount++];
                w.len = len;
                w.sgr = change != nullptr;
                if (change) w.change = *change;
            }
            k += len;
            continue;
        }
        takeEffect();
        if (pendingWrap) {  // the terminal wraps the line
            lineFeed(true);
            col = 0;
            pendingWrap = false;
            cells_.MarkContinuesAbove(row);
        }
        if (col != uncleared) clearRest();
        HostCell& cell = line[col];
        if (col == uncleared) {
            cell = pen_;
            cell.ch = cp;
            uncleared = col + 1;
            damageLo = std::min(damageLo, col);
            damageHi = std::max(damageHi, col + 1);
            blankFrom = std::max(blankFrom, col + 1);
        } else if (cell.width == 1) {
            cell = pen_;
            cell.ch = cp;
            damageLo = std::min(damageLo, col);
            damageHi = std::max(damageHi, col + 1);
            blankFrom = std::max(blankFrom, col + 1);
        } else {
            cells_.PutNarrow(row, col, cp, pen_);  // over half of a wide character
            blankFrom = std::max(blankFrom, col + 2);  // and maybe the other half after it
        }
        lastRow = row;
        lastCol = col;
        lastAt = k;
        if (col + 1 >= cols) pendingWrap = true;
        else ++col;
        k += size_t(length);
        end = controlsFrom = k;
    }
    stop = k;
    clearRest();
    leaveRow();
    if (end == 0) return 0;  // controls only

    // libvterm to the same state: the SGRs, the cursor to the last
    // character's cell, and that character once more, with the combining
    // marks that follow it (decomposed accents): given apart, a mark after a
    // character at the right edge would find the cursor moved on and join
    // nothing.
    size_t marks = end;
    // (After an ASCII character they all go, as the one character they compose.)
    const bool asciiLast = p[lastAt] < 0x80;
    while (marks + 2 <= n && (asciiLast || marks - end < kMaxSyncMarks) && IsCombiningMarkAt(p + marks)) marks += 2;
    char sync[std::size(sgrs) * SgrCache::kMaxSequence + 32];
    size_t sgrLen = 0;
    for (size_t i = 0; i < sgrCount; ++i) {
        std::memcpy(sync + sgrLen, sgrs[i].at, sgrs[i].len);
        sgrLen += sgrs[i].len;
    }
    const size_t at = sgrLen + size_t(std::snprintf(sync + sgrLen, 16, "\x1b[%d;%dH", lastRow + 1, lastCol + 1));
    size_t last = marks - lastAt;
    if (ComposedAscii(p + lastAt, last, sync + at, last) == 0) std::memcpy(sync + at, p + lastAt, last);
    vterm_input_write(vt_, sync, at + last);
    return marks;
}

// Gives libvterm the output at the start of p, through the tracker, up to
// where plain text might be put again, and returns how much it took.
// stopAtAnyText: stop even inside text (the cursor is about to move away
// from the right edge); otherwise only where a run of text begins.
size_t HostScreen::Emulated(const char* text, size_t n, bool stopAtAnyText) {
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
    char out[4096 + 32];
    size_t outLen = 0, k = 0;
    bool afterText = false;
    while (k < n && outLen + 32 <= sizeof out) {
        const bool normal = tracker_.state == ParserTracker::Parse::Normal;
        if (k > 0 && normal && (stopAtAnyText || !afterText) && plainText_ && tracker_.Plain()) {
            uint32_t cp;
            if (PlainCharacter(p + k, n - k, cp) > 0) break;
        }
        const uint8_t b = p[k];
        if (normal && b >= 0x80) {
            // Text libvterm decodes: whole characters only.
            char32_t c;
            const int length = DecodeUtf8(text + k, n - k, c);
            if (length > 0) {
                std::memcpy(out + outLen, p + k, size_t(length));
                outLen += size_t(length);
                k += size_t(length);
            } else {  // malformed, or cut short before a sequence: one U+FFFD
                std::memcpy(out + outLen, kReplacement, 3);
                outLen += 3;
                k += std::max<size_t>(UnfinishedLength(text + k, n - k), 1);
            }
            afterText = true;
            continue;
        }
        afterText = normal && b >= 0x20 && b != 0x7F;
        tracker_.Byte(b);
        size_t composedLen = 0;
        const size_t composed = normal ? ComposedAscii(p + k, n - k, out + outLen, composedLen) : 0;
        if (composed > 0) {
            outLen += composedLen;
            k += composed;
            continue;
        }
        out[outLen++] = char(b);
        ++k;
        if (tracker_.concealSet || tracker_.alternate47 >= 0) {
            // What libvterm does not keep, taken up once it has the output
            // before it (the SGR itself included).
            Emulate(out, outLen);
            outLen = 0;
            if (tracker_.concealSet) {
                tracker_.concealSet = false;
                pen_.attrs = uint8_t(tracker_.conceal ? pen_.attrs | kCellConceal : pen_.attrs & ~kCellConceal);
            }
            if (tracker_.alternate47 >= 0) {
                cells_.UseAlternate(tracker_.alternate47 == 1);
                tracker_.alternate47 = -1;
            }
        }
        if (tracker_.alignment) {
            // DECALN: the screen filled with E's in the default rendition,
            // the margins reset and the cursor home, as the VT100 and xterm
            // do (libvterm fills with the current pen and leaves the rest).
            tracker_.alignment = false;
            Emulate(out, outLen);
            outLen = 0;
            cells_.Align();
            static constexpr char kHome[] = "\x1b[r\x1b[H";
            for (const char* s = kHome; *s; ++s) {
                tracker_.Byte(uint8_t(*s));
                out[outLen++] = *s;
            }
        }
        if (tracker_.setsRestored) {
            // The cursor restored: its character sets too, which libvterm
            // does not keep with it.
            tracker_.setsRestored = false;
            static constexpr char kG[4] = {'(', ')', '*', '+'};
            for (int i = 0; i < 4; ++i) {
                out[outLen++] = '\x1b';
                out[outLen++] = kG[i];
                out[outLen++] = tracker_.designation[i];
            }
            static constexpr const char* kShift[4] = {"\x0f", "\x0e", "\x1bn", "\x1bo"};
            for (const char* s = kShift[tracker_.shiftedIn & 3]; *s; ++s) out[outLen++] = *s;
        }
    }
    Emulate(out, outLen);
    return k;
}

// Plain text and controls to libvterm, an ASCII character and the marks
// after it as the one character they compose (ComposedAscii).
void HostScreen::EmulateText(const char* text, size_t n) {
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    char out[1024];
    size_t outLen = 0;
    for (size_t k = 0; k < n;) {
        if (outLen + 8 > sizeof out) {
            Emulate(out, outLen);
            outLen = 0;
        }
        size_t composedLen = 0;
        if (const size_t composed = ComposedAscii(p + k, n - k, out + outLen, composedLen)) {
            outLen += composedLen;
            k += composed;
        } else {
            out[outLen++] = text[k++];
        }
    }
    Emulate(out, outLen);
}

// libvterm 0.1.4 does not survive one very large write (it keeps a write's
// characters on its stack): a few KiB at a time, cut between UTF-8
// characters (in a single-byte charset the cut can fall anywhere).
void HostScreen::Emulate(const char* p, size_t n) {
    constexpr size_t kChunk = 4096;
    while (n > 0) {
        size_t k = std::min(n, kChunk);
        while (k < n && k > kChunk - 4 && IsContinuation(uint8_t(p[k]))) --k;
        vterm_input_write(vt_, p, k);
        p += k;
        n -= k;
    }
}
