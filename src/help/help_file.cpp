// The help viewer's reader (see help_viewer.h, help_viewer_parts.h): the
// viewer's state, the file read and validated, its topics and their lines,
// the search by key, and the topics as the command line reads them.
//
// The file on disk may change or go once it is read; the viewer never looks
// at it again.
#include <cstring>

#include "help/help_format.h"
#include "help/help_viewer.h"
#include "help/help_viewer_parts.h"
#include "platform/files.h"
#include "platform/text_ops.h"
#include "ui/frames.h"

using namespace help_format;

namespace help_viewer_parts {

// ---- The viewer's state ------------------------------------------------------------------

HelpViewerState gViewer = {};
const uint8_t* gHelpBytes = nullptr;

namespace {

// The file's copy, its memory reserved once (at start-up in a session).
FileCopy gHelpCopy;

bool ReserveHelpCopy() {
    if (!ReserveFileCopy(gHelpCopy, kMaxFileSize)) return false;
    gHelpBytes = gHelpCopy.data;
    return true;
}

}  // namespace

// A window place that fits the screen: given bytes outside it give way to
// the defaults.
WindowPlace Fit(WindowPlace w, int textWidth) {
    const int right = w.left + 2 * w.margin + textWidth - 1;
    if (w.left < 1 || right > 80 || w.top < 1 || w.bottom > 25 || w.bottom < w.top + 3) {
        w.margin = 2;
        w.left = uint8_t((80 - (textWidth + 6)) / 2 + 1);
        w.top = 2;
        w.bottom = 22;
    }
    return w;
}

// ---- Reading and validating the file -----------------------------------------------------------

namespace {

const uint8_t* TableEntry(uint16_t index) { return gHelpBytes + kHeaderSize + uint32_t(index) * kTableEntrySize; }
uint32_t RecordAt(uint16_t index) { return Get32(TableEntry(index) + 4); }
uint32_t RecordEnd(uint16_t index) {
    return index + 1 < gViewer.topicCount ? RecordAt(uint16_t(index + 1)) : gViewer.size;
}

}  // namespace

uint16_t NumberAt(uint16_t index) { return Get16(TableEntry(index)); }
uint16_t LineCountAt(uint16_t index) { return Get16(TableEntry(index) + 2); }

// The table index of topic number, -1 when there is none (the table is
// in ascending number).
int IndexOf(uint16_t number) {
    int lo = 0, hi = gViewer.topicCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const uint16_t n = NumberAt(uint16_t(mid));
        if (n == number) return mid;
        if (n < number) lo = mid + 1;
        else hi = mid - 1;
    }
    return -1;
}

namespace {

// A text of plain characters (a name or a key word) at p..p+length.
bool PlainText(const uint8_t* p, uint8_t length, int maxLength) {
    if (length < 1 || length > maxLength) return false;
    for (int i = 0; i < length; ++i)
        if (p[i] < 0x20) return false;
    return true;
}

// A stored line: marks well formed, references to topics that exist, at
// most kLineWidth characters shown.
bool ValidLine(const uint8_t* p, uint8_t length) {
    int width = 0;
    bool emphasis = false, inReference = false;
    for (int i = 0; i < length; ++i) {
        const uint8_t b = p[i];
        if (b == kEmphasisMark) {
            if (inReference) return false;
            emphasis = !emphasis;
        } else if (b == kReferenceMark) {
            if (inReference || i + 2 >= length) return false;
            if (IndexOf(Get16(p + i + 1)) < 0) return false;
            inReference = true;
            i += 2;
        } else if (b == kReferenceEnd) {
            if (!inReference) return false;
            inReference = false;
        } else if (b < 0x20) {
            return false;
        } else {
            ++width;
        }
    }
    return !emphasis && !inReference && width <= kLineWidth;
}

bool ValidRecord(uint16_t index) {
    uint32_t at = RecordAt(index);
    const uint32_t end = RecordEnd(index);
    if (at >= end) return false;
    const uint8_t nameLength = gHelpBytes[at];
    if (at + 1 + nameLength > end || !PlainText(gHelpBytes + at + 1, nameLength, kMaxName)) return false;
    at += 1 + nameLength;
    if (at >= end) return false;
    const uint8_t keyCount = gHelpBytes[at++];
    for (int k = 0; k < keyCount; ++k) {
        if (at >= end) return false;
        const uint8_t length = gHelpBytes[at];
        if (at + 1 + length > end || !PlainText(gHelpBytes + at + 1, length, kMaxKeyWord)) return false;
        at += 1 + length;
    }
    for (int l = 0; l < LineCountAt(index); ++l) {
        if (at >= end) return false;
        const uint8_t length = gHelpBytes[at];
        if (at + 1 + length > end || !ValidLine(gHelpBytes + at + 1, length)) return false;
        at += 1 + length;
    }
    return at == end;
}

bool ValidFile(uint32_t size) {
    if (size < kHeaderSize) return false;
    for (int i = 0; i < 8; ++i)
        if (gHelpBytes[kMagicAt + i] != uint8_t(kMagic[i])) return false;
    if (Get16(gHelpBytes + kVersionAt) != kVersion || Get32(gHelpBytes + kFileSizeAt) != size) return false;
    if (Get32(gHelpBytes + kChecksumAt) != Checksum(gHelpBytes + kHeaderSize, size - kHeaderSize)) return false;
    const uint16_t count = Get16(gHelpBytes + kTopicCountAt);
    const uint32_t tableEnd = kHeaderSize + uint32_t(count) * kTableEntrySize;
    if (count > kMaxTopics || tableEnd > size) return false;
    gViewer.topicCount = count;
    gViewer.size = size;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t n = NumberAt(i);
        if (n < 1 || n > kMaxTopicNumber || (i > 0 && n <= NumberAt(uint16_t(i - 1)))) return false;
        const uint32_t at = RecordAt(i);
        if (at < (i == 0 ? tableEnd : RecordAt(uint16_t(i - 1)) + 1) || at >= size) return false;
        if (i == 0 && at != tableEnd) return false;
    }
    for (uint16_t i = 0; i < count; ++i)
        if (!ValidRecord(i)) return false;
    return true;
}

// ---- Topics and their lines -------------------------------------------------------------------

// The first byte after the name and the key words: the length of line 0.
uint32_t LinesAt(uint16_t index) {
    uint32_t at = RecordAt(index);
    at += 1 + gHelpBytes[at];
    const uint8_t keyCount = gHelpBytes[at++];
    for (int k = 0; k < keyCount; ++k) at += 1 + gHelpBytes[at];
    return at;
}

}  // namespace

ShortString NameAt(uint16_t index) {
    const uint32_t at = RecordAt(index);
    return ShortString(std::string_view(reinterpret_cast<const char*>(gHelpBytes + at + 1), gHelpBytes[at]));
}

ShortString KeyWordAt(uint16_t index, int k) {
    uint32_t at = RecordAt(index);
    at += 1 + gHelpBytes[at];
    ++at;  // the count
    for (int i = 0; i < k; ++i) at += 1 + gHelpBytes[at];
    return ShortString(std::string_view(reinterpret_cast<const char*>(gHelpBytes + at + 1), gHelpBytes[at]));
}
uint8_t KeyWordCount(uint16_t index) {
    const uint32_t at = RecordAt(index);
    return gHelpBytes[at + 1 + gHelpBytes[at]];
}

// Line l of a topic: its bytes and length.
const uint8_t* LineAt(uint16_t index, uint16_t line, uint8_t& length) {
    uint32_t at = LinesAt(index);
    for (uint16_t l = 0; l < line; ++l) at += 1 + gHelpBytes[at];
    length = gHelpBytes[at];
    return gHelpBytes + at + 1;
}

// Cross-reference r (0-based, in reading order) of a topic: its line and
// target; false when the topic has fewer.
bool ReferenceAt(uint16_t index, int r, uint16_t& line, uint16_t& target) {
    uint32_t at = LinesAt(index);
    int seen = 0;
    for (uint16_t l = 0; l < LineCountAt(index); ++l) {
        const uint8_t length = gHelpBytes[at];
        const uint8_t* p = gHelpBytes + at + 1;
        for (int i = 0; i < length; ++i) {
            if (p[i] != kReferenceMark) continue;
            if (seen++ == r) {
                line = l;
                target = Get16(p + i + 1);
                return true;
            }
            i += 2;
        }
        at += 1 + length;
    }
    return false;
}

int ReferenceCount(uint16_t index) {
    int count = 0;
    uint16_t line, target;
    while (ReferenceAt(index, count, line, target)) ++count;
    return count;
}

namespace {

// The name order: an insertion sort of the table indexes by their names in
// upper case, numbers breaking ties.
void SortByName() {
    for (int i = 0; i < gViewer.topicCount; ++i) {
        const uint16_t index = uint16_t(i);
        const ShortString name = UpCaseText(NameAt(index));
        int j = i;
        while (j > 0 && UpCaseText(NameAt(gViewer.byName[j - 1])).View() > name.View()) {
            gViewer.byName[j] = gViewer.byName[j - 1];
            --j;
        }
        gViewer.byName[j] = index;
    }
}

// gHelpBytes holds size bytes read from a file: validated, they become the
// open file.
uint16_t AcceptHelpBytes(uint32_t size, const uint8_t colours[8], WindowPlace window, HelpHandle& handle) {
    if (!ValidFile(size)) return kHelpFileDamaged;
    bool anyColour = false;
    for (int i = 0; i < 8; ++i) anyColour = anyColour || colours[i] != 0;
    if (anyColour) {
        for (int i = 0; i < 8; ++i) gViewer.colours[i] = colours[i];
    } else {
        const uint8_t fromScheme[8] = {gColours.TextAttr,      gColours.TextAttr, gColours.TitleAttr,
                                       gColours.HighlightAttr, gColours.TextAttr, gColours.TitleAttr,
                                       gColours.TitleAttr,     gColours.TextAttr};
        for (int i = 0; i < 8; ++i) gViewer.colours[i] = fromScheme[i];
    }
    gViewer.topicWindow = Fit(window, kLineWidth);
    SortByName();
    gViewer.open = true;
    handle = 1;
    return 0;
}

}  // namespace

}  // namespace help_viewer_parts

using namespace help_viewer_parts;

// ---- The interface ----------------------------------------------------------------------------------

void InitHelpViewer() {
    ReserveHelpCopy();
    ResetHelpViewer();
}

void ResetHelpViewer() { gViewer = HelpViewerState{}; }

const char* HelpFileErrorText(uint16_t code) {
    switch (code) {
        case 2: return "missing";
        case 3: return "missing (so is its folder)";
        case 5: return "not readable (permission denied)";
        case kHelpFileTooLarge: return "too large to be a help file";
        case kHelpFileDamaged: return "damaged (not a help file, or cut short)";
        case kHelpFileReadFault: return "unreadable (a read fault)";
        default: return "unreadable";
    }
}

uint16_t OpenHelpFile(const PathText& path, uint8_t left, uint8_t top, uint8_t bottom, uint8_t margin,
                      const uint8_t colours[8], HelpHandle& handle) {
    handle = kNoHelpFile;
    gViewer.open = false;
    const int file = FileOpen(path, FileMode::Read);
    if (file < 0) {
        const uint16_t status = FileIoStatus() & 0xFF;
        return status ? status : 2;
    }
    const int32_t size = FileSize(file);
    FileClose(file);
    if (size < 0) return kHelpFileReadFault;
    if (uint32_t(size) > kMaxFileSize) return kHelpFileTooLarge;
    if (size == 0) return kHelpFileDamaged;
    // Copied whole (the copy checks again that the file fits and did not
    // change while it was copied); a file changed later is never looked at.
    if (!ReserveHelpCopy() || !ReadFileCopy(path, gHelpCopy)) return kHelpFileReadFault;
    return AcceptHelpBytes(gHelpCopy.size, colours, WindowPlace{left, top, bottom, margin}, handle);
}

uint16_t OpenHelpImage(const uint8_t* bytes, uint32_t size, const uint8_t colours[8], HelpHandle& handle) {
    handle = kNoHelpFile;
    gViewer.open = false;
    if (size > kMaxFileSize) return kHelpFileTooLarge;
    if (!ReserveHelpCopy()) return kHelpFileReadFault;
    ForgetFileCopy(gHelpCopy);  // the reservation's own pages again, to be written
    if (size) std::memcpy(gHelpCopy.data, bytes, size);
    return AcceptHelpBytes(size, colours, WindowPlace{7, 2, 22, 2}, handle);
}

void CloseHelpFile(HelpHandle& handle) {
    gViewer.open = false;
    handle = kNoHelpFile;
}

uint16_t FindTopic(HelpHandle handle, const ShortString& key, TopicMatch match) {
    if (!Usable(handle) || match == nullptr) return 0;
    for (uint16_t i = 0; i < gViewer.topicCount; ++i)
        if (match(NameAt(i), key)) return NumberAt(i);
    for (uint16_t i = 0; i < gViewer.topicCount; ++i)
        for (int k = 0; k < KeyWordCount(i); ++k)
            if (match(KeyWordAt(i, k), key)) return NumberAt(i);
    return 0;
}

uint16_t FindTopics(HelpHandle handle, const ShortString& key, TopicMatch match, uint16_t* topics, uint16_t max) {
    if (!Usable(handle) || match == nullptr) return 0;
    uint16_t found = 0;
    for (uint16_t i = 0; i < gViewer.topicCount && found < max; ++i) {
        bool matches = match(NameAt(i), key);
        for (int k = 0; k < KeyWordCount(i) && !matches; ++k) matches = match(KeyWordAt(i, k), key);
        if (matches) topics[found++] = NumberAt(i);
    }
    return found;
}

void BeginContextHelp() {}
void EndContextHelp() {}

uint16_t HelpTopicCount(HelpHandle handle) { return Usable(handle) ? gViewer.topicCount : 0; }

uint16_t HelpTopicNumberAt(HelpHandle handle, uint16_t index) {
    return Usable(handle) && index < gViewer.topicCount ? NumberAt(index) : 0;
}

ShortString HelpTopicName(HelpHandle handle, uint16_t number) {
    const int index = Usable(handle) ? IndexOf(number) : -1;
    return index < 0 ? ShortString() : NameAt(uint16_t(index));
}

uint8_t HelpTopicKeyCount(HelpHandle handle, uint16_t number) {
    const int index = Usable(handle) ? IndexOf(number) : -1;
    return index < 0 ? 0 : KeyWordCount(uint16_t(index));
}

ShortString HelpTopicKey(HelpHandle handle, uint16_t number, uint8_t k) {
    const int index = Usable(handle) ? IndexOf(number) : -1;
    return index < 0 || k >= KeyWordCount(uint16_t(index)) ? ShortString() : KeyWordAt(uint16_t(index), k);
}

uint16_t HelpTopicLineCount(HelpHandle handle, uint16_t number) {
    const int index = Usable(handle) ? IndexOf(number) : -1;
    return index < 0 ? 0 : LineCountAt(uint16_t(index));
}

ShortString HelpTopicText(HelpHandle handle, uint16_t number, uint16_t line) {
    ShortString out;
    const int index = Usable(handle) ? IndexOf(number) : -1;
    if (index < 0 || line >= LineCountAt(uint16_t(index))) return out;
    uint8_t length;
    const uint8_t* p = LineAt(uint16_t(index), line, length);
    for (int i = 0; i < length; ++i) {
        if (p[i] == kReferenceMark) i += 2;
        else if (p[i] >= 0x20) out.Append(char(p[i]));
    }
    return out;
}
