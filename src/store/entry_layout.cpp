// Entry layout: a parsed entry into numbered display lines (EntryLines)
// and the translations in them that the user can pick (the entry's Items).
//
// Senses of a multi-sense entry get a block of lines each, headed by the
// part-of-speech abbreviation and the sense marker, broken at a ',' or ';'
// near every multiple of the wrap unit; a single sense is wrapped at the
// separator nearest before the line width. Examples follow a rule, one per
// line. Then each line is cleaned up (commas outside parentheses become
// semicolons, the separator before an example's colon goes) and cut into
// items at the semicolons.
//
// Limits: at most kMaxEntryLines lines and kMaxItems items. An entry that
// needs more lines shows its first 14 (the rest of its senses or examples
// is not shown); an entry with more items shows them all but only the
// first 20 can be picked. A single-sense piece with no separator to break
// at is broken at its last blank before the line width, or cut there when
// it has none, so that the layout always ends.
#include "store/entry_layout.h"

#include "platform/text_ops.h"
#include "store/part_of_speech.h"
#include "store/store_format.h"

ShortString EntryLines[kMaxEntryLines + 1];
uint8_t LineCount = 0;

namespace {

constexpr char kRuleChar = char(0xC4);

// Position of the nearest ',' or ';' before p, testing p - 1 down to 1;
// stop is where the search stopped (0 when it found none). Fails when it
// stops at position 2 or 1, or finds none.
bool NearestSeparatorBefore(const ShortString& s, int p, int& stop) {
    stop = 0;
    for (int q = p - 1; q >= 1; --q)
        if (s.At(q) == ',' || s.At(q) == ';') {
            stop = q;
            break;
        }
    return stop > 2;
}

// Where a single-sense piece with no separator to break at is cut: after
// its last blank at positions 3 to limit, or at limit.
int FallbackBreak(const ShortString& s, int limit) {
    for (int q = limit; q >= 3; --q)
        if (s.At(q) == ' ') return q;
    return limit;
}

// The next line, or false when the table is full.
bool NewLine(ShortString* lines, uint8_t& lineCount, const ShortString& text) {
    if (lineCount >= kMaxEntryLines) return false;
    ++lineCount;
    lines[lineCount] = text;
    return true;
}

void LayOutSense(ShortString& sense, int width, ShortString* lines, uint8_t& lineCount) {
    const uint8_t code = uint8_t(sense.At(1));
    if (code == 0) return;  // a sense whose code is 0 is left out
    sense.Delete(1, 1);
    const int unit = width - 16;
    for (int j = 1; j * unit <= sense.Length(); ++j) {
        if (sense.Length() > j * unit) {
            int stop;
            if (NearestSeparatorBefore(sense, j * unit, stop)) sense.s[stop - 1] = '\\';
        }
    }
    ShortString head("  ");
    head.Append(PadRight(ShortString(PartOfSpeechAbbreviation(code)), 8));
    head.Append(char(kSenseMarker));
    head.Append(' ');
    if (!NewLine(lines, lineCount, head)) return;
    for (;;) {
        int p = sense.Find('\\');
        if (p == 0) p = sense.Length() + 1;
        lines[lineCount].Append(sense.View().substr(0, size_t(p - 1)));
        sense.Delete(1, p);
        if (sense.Empty()) break;
        ShortString next = PadRight(ShortString(), 10);
        next.Append(char(kSenseMarker));
        next.Append(' ');
        if (!NewLine(lines, lineCount, next)) return;
    }
}

void LayOutSingle(ShortString& sense, int width, ShortString* lines, uint8_t& lineCount) {
    const int limit = width - 14;
    do {
        int p = limit;
        if (sense.Length() > p) {
            int stop;
            NearestSeparatorBefore(sense, p, stop);
            p = stop > 2 ? stop : FallbackBreak(sense, limit);
        }
        ShortString line("   ");
        line.Append(sense.View().substr(0, size_t(p)));
        if (!NewLine(lines, lineCount, line)) return;
        sense.Delete(1, p);
    } while (!sense.Empty());
}

void LayOutExamples(const ShortString& headword, ShortString& examples, int width,
                    ShortString* lines, uint8_t& lineCount) {
    ShortString text;
    for (int i = 1; i <= examples.Length(); ++i) {
        if (examples.At(i) == '~') text.Append(headword);
        else text.Append(examples.At(i));
    }
    if (!NewLine(lines, lineCount, PadRightWith(ShortString(), kRuleChar, width - 2))) return;
    do {
        int p = text.Find('%');
        if (p == 0) p = text.Length() + 1;
        ShortString line("   ");
        line.Append(text.View().substr(0, size_t(p - 1)));
        line = TrimTrailing(line);
        const char last = line.At(line.Length());
        if (last == ',' || last == '.' || last == ';') line.Truncate(line.Length() - 1);
        if (!NewLine(lines, lineCount, line)) return;
        text.Delete(1, p);
    } while (!text.Empty());
}

// Commas outside parentheses become ';'; a '+' of the text becomes ','.
void ConvertCommas(ShortString& line) {
    while (int p = line.Find(',')) {
        ShortString s = line;
        for (;;) {
            const int close = s.Find(')'), comma = s.Find(',');
            if (close == 0 || comma == 0 || close > comma) break;
            s = s.Copy(close + 1, 80);
        }
        const int o = s.Find('('), c = s.Find(')'), m = s.Find(',');
        line.s[p - 1] = (o < m && m < c) ? '+' : ';';
    }
    for (int i = 0; i < line.len; ++i)
        if (line.s[i] == '+') line.s[i] = ',';
}

void FindItems(int lineNumber, const ShortString& line, bool pastRule, ParsedEntry& parsed) {
    int s = line.Contains(char(kSenseMarker)) ? 11 : 2;
    if (pastRule) s = line.Find(':') + 1;
    const int len = line.Length();
    do {
        const int c = s + 1;
        int length, e;
        int q = 0;
        for (int k = c; k <= len && k < c + 80; ++k)
            if (line.At(k) == ';') {
                q = k;
                break;
            }
        if (q) {
            length = q - c + 1;
            e = q + 1;
        } else {
            length = len - c + 1;
            if (length < 0) length = 0;
            e = len + 1;
        }
        if (length > 0) {
            const char last = line.At(c + length - 1);
            if (last == ',' || last == ':' || last == ';') --length;
        }
        const ShortString t = TrimBlanks(line.Copy(c, length));
        const bool remark = t.At(1) == '(' && t.At(t.Length()) == ')' && t.Find('(', 2) == 0;
        if (!(remark || length == 0 || t.Empty()) && parsed.ItemCount < kMaxItems) {
            SelectableItem& item = parsed.Items[parsed.ItemCount++];
            item.Line = uint8_t(lineNumber);
            item.Column = uint8_t(c);
            item.Length = uint8_t(length);
        }
        s = e;
    } while (len > s);
}

}  // namespace

void LayOutEntry(const ShortString& headword, ParsedEntry& parsed, int width, ShortString* lines,
                 uint8_t& lineCount, uint8_t* lineSenses) {
    if (width < 20) width = 20;
    if (width > 255) width = 255;
    lineCount = 0;
    parsed.ItemCount = 0;
    if (lineSenses)
        for (int i = 0; i <= kMaxEntryLines; ++i) lineSenses[i] = 0;
    const int senseCount = parsed.SenseCount > kMaxSenses ? kMaxSenses : parsed.SenseCount;
    for (int k = 0; k < senseCount; ++k) {
        const uint8_t first = uint8_t(lineCount + 1), code = uint8_t(parsed.Senses[k].At(1));
        if (senseCount > 1) LayOutSense(parsed.Senses[k], width, lines, lineCount);
        else LayOutSingle(parsed.Senses[k], width, lines, lineCount);
        if (lineSenses && senseCount > 1)
            for (int i = first; i <= lineCount; ++i) lineSenses[i] = code;
    }
    if (!parsed.Examples.Empty()) LayOutExamples(headword, parsed.Examples, width, lines, lineCount);

    bool pastRule = false;
    for (int i = 1; i <= lineCount; ++i) {
        ShortString& line = lines[i];
        if (line.Contains(kRuleChar)) {
            pastRule = true;
            continue;
        }
        line = TrimTrailing(line);
        ConvertCommas(line);
        if (const int colon = line.Find(':')) {
            for (int q = colon - 1; q >= 1; --q)
                if (line.At(q) == ',' || line.At(q) == ';') {
                    line.Delete(q, 1);
                    break;
                }
        }
        FindItems(i, line, pastRule, parsed);
    }
}

ShortString ItemText(const ParsedEntry& parsed, int index, const ShortString* lines, uint8_t lineCount) {
    if (index < 1 || index > parsed.ItemCount) return ShortString();
    const SelectableItem& item = parsed.Items[index - 1];
    if (item.Line < 1 || item.Line > lineCount) return ShortString();
    return lines[item.Line].Copy(item.Column, item.Length);
}

ShortString FirstSenseItemText(const ParsedEntry& parsed, const ShortString* lines, uint8_t lineCount) {
    if (parsed.ItemCount == 0 || lineCount == 0) return ShortString();
    // The first sense's lines: line 1 and the lines that continue it, which
    // a multi-sense entry starts with blanks up to its marker and a single
    // sense with blanks; another sense's line names its part of speech, and
    // the examples begin with the rule.
    const bool multi = lines[1].At(11) == char(kSenseMarker);
    int last = 1;
    for (int i = 2; i <= lineCount; ++i) {
        if (lines[i].Contains(kRuleChar) || (multi && lines[i].At(3) != ' ')) break;
        last = i;
    }
    if (parsed.Items[0].Line > last) return ShortString();
    return ItemText(parsed, 1, lines, lineCount);
}

namespace {

// A character an insertion may type: anything but a control character.
bool IsPrintable(char c) { return uint8_t(c) >= 0x20 && uint8_t(c) != 0x7F; }

// Removes "(...)" parts while the first ')' follows the first '('.
void RemoveParentheses(ShortString& text) {
    for (;;) {
        const int open = text.Find('(');
        const int close = text.Find(')');
        if (open == 0 || close <= open) return;
        text.Delete(open, close - open + 1);
    }
}

}  // namespace

void CleanItemText(ShortString& text) {
    // Whatever a data file holds, a control character is never typed into
    // the host, where it would be a command (a CR runs the line): each one
    // is a blank.
    for (int i = 0; i < text.len; ++i)
        if (!IsPrintable(text.s[i])) text.s[i] = ' ';
    RemoveParentheses(text);
    for (int at = text.Find("  "); at != 0; at = text.Find("  ")) text.Delete(at, 1);
    // A blank and a dash start an annotation: the rest of the text goes,
    // however long the text is (a cut of only 80 characters would leave
    // the middle of a longer annotation behind).
    const int dash = text.Find(" -");
    if (dash != 0) text.Truncate(dash - 1);
    for (int at = text.Find(':'); at != 0; at = text.Find(':')) text.Delete(at, 1);
    text = TrimBlanks(text);
    text.Truncate(store_format::kMaxTypedText);
}
