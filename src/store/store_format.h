// The layout of the store's files ENGSPAN.DIC and SPANENG.DIC, shared by
// the dictionary compiler (tools/dictc) that writes them and the store that
// maps and reads them. All numbers are little-endian; texts are code page
// 437 bytes.
//
//   header            64 bytes, below
//   entry index       EntryCount x u32: file offset of entry record n (n = 1..)
//   form index        one u32 for each kFormBlock forms: file offset of the
//                     record of form kFormBlock x k, the first of block k
//   records           entry records, then form records
//   form grammar      FormCount bytes: what form n is of its entry's word
//   inflection index  InflectionCount x u32: file offset of inflection record n
//   inflections       the inflection records
//
// Entry record: u8 code, u8 extraCode, u8 rank, u8 headword length (1..40),
// the headword, u8 text length, the text. Entries are sorted by their
// folded headword (FoldChar of each byte), then by the headword's bytes.
// Code: low five bits the part of speech of the first sense; kVerbFlag set
// when some sense is a verb; a Spanish noun's gender (kMasculineFlag,
// kFeminineFlag of store.h) in the two high bits when the first sense is
// the noun; 0xFF none. ExtraCode: the conjugation model of
// a Spanish verb (a number of src/verbs/verb_models.h; kModelAr,
// kModelEr, kModelIr the regular ones), otherwise 0. Rank: 0..255,
// how common the headword is (breaks ties of the spelling search).
//
// Form record: a head byte, then what it says follows, then the suffix.
// A form is the bytes it keeps of the form before it in its block, then
// its suffix; it is 1..40 bytes, and the first form of a block keeps none.
// Head: bits 0-3 the suffix length (kFormEscape: a u8 with it follows),
// bits 4-6 how many bytes of the form before are not kept (kFormEscape's
// low three bits: a u8 with the number follows), bit 7 (kFormNewEntry)
// set when a u16 entry number (1-based, main entries) follows; clear, the
// form names the entry the form before it names. The first form of a
// block always names its entry. In order: the head, the entry number, the
// number not kept, the suffix length, the suffix. Forms are sorted by
// their folded text, so that neighbours share most of their letters
// (hablaremos after hablaré) and often their entry; the records of one
// form are in order of preference. The records follow one another without
// a gap, block after block.
//
// Form grammar: kGrammarPlural for a noun's plural; the low seven bits a
// verb form, its tense (kTense*) times 8 plus its person (1 to 6: yo, tú,
// él, nosotros, vosotros, ellos; 0: several, or none). An English form
// can be both (sounds: a plural, and a third person singular). 0: nothing
// known, or the word's own spelling.
//
// Inflection record: the forms of a translation in the direction's target
// language, for typing a translation in the form of the word looked up
// (casas: houses). Its numbers are stored kTextBias more than their
// values, so that no byte of the records is a control character and the
// whole section is checked for them at once (what it holds is typed into
// the host). A key length (1..80), the key: the translation as it is
// typed (an item of the entries, cleaned as CleanItemText cleans it); then
// a count (1..kInflectionClassCount) and count forms in ascending class
// order, each a class (kInflect*), a kept length (how many of the key's
// first bytes the form begins with), a suffix length and the suffix; a
// form is 1..80 bytes and differs from its key. Records are sorted by
// their keys' bytes, one record per key, and are the file's last section.
// A Spanish plural that names a group of either sex has a record under its
// headword (niño) with class kInflectPluralReading: the English typed for
// the plural (children).
//
// Entry text: senses separated by '|'; when there are two or more, each
// sense starts with one byte holding its part-of-speech code (a Spanish
// noun of one gender: kPosMasculineNoun or kPosFeminineNoun). An optional
// '#' ends the senses; what follows is the examples text ('%' between
// examples, '~' for the headword).
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/byte_order.h"

namespace store_format {

constexpr char kMagic[8] = {'L', 'X', 'V', 'D', 'I', 'C', 'T', 0x1A};
constexpr uint16_t kVersion = 4;  // 2: the checksum mixes each lane fully; 3: form grammar, inflections; 4: forms in blocks
constexpr uint32_t kFormBlock = 32;  // forms a block of the form index holds
inline uint32_t FormBlocks(uint32_t forms) { return (forms + kFormBlock - 1) / kFormBlock; }
constexpr uint8_t kFormNewEntry = 0x80;
constexpr uint8_t kFormEscape = 0x0F;  // a number of the head too large for its bits
constexpr uint32_t kHeaderSize = 64;
constexpr uint8_t kVerbFlag = 0x20;
constexpr uint8_t kModelAr = 1, kModelEr = 2, kModelIr = 3;
constexpr char kSenseSeparator = '|';
constexpr char kExamplesMark = '#';
constexpr int kMaxHeadword = 40;
constexpr uint32_t kMaxEntries = 31000;  // leaves room for auxiliary entries in 16-bit numbers
// The whole text of an entry the dictionary knows but does not translate:
// a Spanish verb of the second verb list, there to be conjugated. Its
// headword and forms are read only where no other entry reads the word,
// and the text is a remark, never a translation to type.
constexpr char kUntranslatedText[] = "(no translation in this dictionary)";

// Byte offsets of the header's fields.
enum HeaderField : uint32_t {
    kMagicAt = 0,           // 8 bytes
    kVersionAt = 8,         // u16
    kDirectionAt = 10,      // u8
    kEntryCountAt = 12,     // u32
    kFormCountAt = 16,      // u32
    kFirstVerbAt = 20,      // u32, 0 when there is no verb entry
    kLastVerbAt = 24,       // u32
    kEntryIndexAt = 28,     // u32 offset of the entry index
    kFormIndexAt = 32,      // u32 offset of the form index
    kRecordsAt = 36,        // u32 offset of the first record
    kFileSizeAt = 40,       // u32 size of the whole file
    kChecksumAt = 44,       // u32 FileChecksum of the whole file
    kFormGrammarAt = 48,    // u32 offset of the form grammar bytes
    kInflectionCountAt = 52,  // u32
    kInflectionIndexAt = 56,  // u32 offset of the inflection index
};

// What a form is of its entry's word (the form grammar byte).
constexpr uint8_t kGrammarPlural = 0x80;
constexpr uint8_t kGrammarVerbMask = 0x7F;
enum FormTense : uint8_t {
    kTenseNone = 0,
    kTensePresent = 1,
    kTensePreterite = 2,
    kTenseImperfect = 3,
    kTenseFuture = 4,
    kTenseConditional = 5,
    kTensePresentSubjunctive = 6,
    kTensePastSubjunctive = 7,
    kTenseFutureSubjunctive = 8,
    kTenseImperative = 9,
    kTenseGerund = 10,        // hablando; speaking
    kTenseParticiple = 11,    // hablado; spoken (English: a participle only)
    kTensePast = 12,          // English: a past, or a form both past and participle (went, talked)
};
inline uint8_t VerbGrammar(uint8_t tense, uint8_t person) { return uint8_t((tense << 3) | person); }
inline uint8_t GrammarTense(uint8_t grammar) { return uint8_t((grammar & kGrammarVerbMask) >> 3); }
inline uint8_t GrammarPerson(uint8_t grammar) { return uint8_t(grammar & 7); }

// The forms of a translation that an inflection record holds.
enum InflectionClass : uint8_t {
    kInflectPlural = 1,          // a noun's plural (houses; casas)
    kInflectPresent1 = 2,        // present, first person singular (am; soy)
    kInflectPresent3 = 3,        // present, third person singular (is, speaks; es, habla)
    kInflectPresentOther = 4,    // English present of the other persons where it is not the base (are)
    kInflectPast = 5,            // English past (spoke, were)
    kInflectPastSingular = 6,    // English past of the first and third person singular where it differs (was)
    kInflectParticiple = 7,      // past participle (spoken; hablado)
    kInflectGerund = 8,          // English -ing form, Spanish gerund (speaking; hablando)
    kInflectFuture = 9,          // English future (will speak)
    kInflectConditional = 10,    // English conditional (would speak)
    kInflectPluralReading = 11,  // under a Spanish headword: the English of its plural (niño: children)
};
constexpr int kInflectionClassCount = 11;
constexpr uint8_t kTextBias = 0x20;  // added to each number of an inflection record
constexpr int kMaxTypedText = 80;  // the longest text an insertion types

using byte_order::Get16;
using byte_order::Get32;

// The form record at r, which ends no later than end. form holds the form
// before it in its block (length 0 and entry 0 before a block's first
// record), and gets this one in its place. The next record, or null when
// this one is not well formed: past end, keeping more than the form
// before has, a form of no byte or of more than kMaxHeadword, a block's
// first record without its entry number.
struct BlockForm {
    char text[kMaxHeadword];
    uint8_t length = 0;
    uint16_t entry = 0;
    uint8_t kept = 0;  // of text, the bytes the form before it held
};
inline const uint8_t* ReadFormRecord(const uint8_t* r, const uint8_t* end, BlockForm& form) {
    if (r >= end) return nullptr;
    const uint8_t head = *r++;
    if (head & kFormNewEntry) {
        if (end - r < 2) return nullptr;
        form.entry = Get16(r);
        r += 2;
    } else if (form.entry == 0) {
        return nullptr;
    }
    uint32_t dropped = (head >> 4) & 7, suffix = head & 0x0F;
    if (dropped == (kFormEscape & 7)) {
        if (r >= end) return nullptr;
        dropped = *r++;
    }
    if (suffix == kFormEscape) {
        if (r >= end) return nullptr;
        suffix = *r++;
    }
    if (dropped > form.length) return nullptr;
    const uint32_t kept = form.length - dropped;
    if (kept + suffix < 1 || kept + suffix > uint32_t(kMaxHeadword) || uint64_t(end - r) < suffix) return nullptr;
    std::memcpy(form.text + kept, r, suffix);
    form.kept = uint8_t(kept);
    form.length = uint8_t(kept + suffix);
    return r + suffix;
}

// A bijective 64-bit mix in which every input bit reaches every output bit.
inline uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A checksum of a block: Fletcher's sums over 64-bit words in four lanes,
// fast enough to check a whole file each time it is mapped.
inline uint32_t Checksum(const uint8_t* data, uint32_t size) {
    uint64_t sum[4] = {1, 2, 3, 4}, sumOfSums[4] = {0, 0, 0, 0};
    uint32_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, data + i + 8 * k, 8);  // the file's little-endian words
            sum[k] += w;
            sumOfSums[k] += sum[k];
        }
    // Each lane's sums go through a full mix before the next is taken in:
    // a multiplication alone carries a change only towards the high bits,
    // so a change in a sum's top bits and the same change in its sum of
    // sums could cancel (one bit flipped in a file's last word went unseen).
    uint64_t h = Mix(size);
    for (int k = 0; k < 4; ++k) h = Mix(Mix(h ^ sum[k]) ^ sumOfSums[k]);
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    return uint32_t(Mix(h));
}

// The checksum a file carries at kChecksumAt: every byte of the file, the
// header's included, with the checksum field itself read as zero.
inline uint32_t FileChecksum(const uint8_t* data, uint32_t size) {
    if (size < kHeaderSize) return 0;
    uint8_t header[kHeaderSize];
    std::memcpy(header, data, kHeaderSize);
    std::memset(header + kChecksumAt, 0, 4);
    const uint32_t parts[2] = {Checksum(header, kHeaderSize), Checksum(data + kHeaderSize, size - kHeaderSize)};
    uint8_t both[8];
    std::memcpy(both, parts, sizeof both);
    return Checksum(both, sizeof both);
}

}  // namespace store_format
