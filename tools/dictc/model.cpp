// The compiler's shared model (see model.h): the fault counts, the
// analysers' data once read, and the helpers of parts of speech and text.
#include "model.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/cp437.h"
#include "store/entry_layout.h"
#include "store/store_fold.h"

namespace dictc {

const Morphology* gSpanish = nullptr;
const Morphology* gEnglish = nullptr;
std::map<string, FaultCount> gFaults;

FaultCount& UntaggedHeadwords(bool spanish) {
    return gFaults[spanish ? "Spanish headwords without a part of speech"
                           : "English headwords without a part of speech"];
}

// ---------------------------------------------------------------------------
// Parts of speech

uint8_t PosCode(const string& tag) {
    static const std::map<string, uint8_t> kCodes = {
        {"n", kPosNoun},          {"np", kPosNoun},        {"vblex", kPosVerb},
        {"vbser", kPosVerb},      {"vbhaver", kPosVerb},   {"vbmod", kPosVerb},
        {"vaux", kPosVerb},       {"vbdo", kPosVerb},      {"adj", kPosAdjective},
        {"adv", kPosAdverb},      {"preadv", kPosAdverb},  {"pr", kPosPreposition},
        {"cnjcoo", kPosConjunction}, {"cnjsub", kPosConjunction}, {"cnjadv", kPosConjunction},
        {"ij", kPosInterjection}, {"det", kPosArticle},    {"predet", kPosArticle},
        {"prn", kPosPronoun},     {"rel", kPosPronoun},    {"abbr", kPosAbbreviation},
        {"acr", kPosAbbreviation}, {"num", kPosAdjective},
        // Our tables' own: a contraction (al, del), a phrase (tomar el pelo).
        {"cnt", kPosContraction},  {"phr", kPosPhrase},
    };
    const auto it = kCodes.find(tag);
    return it == kCodes.end() ? 0 : it->second;
}

bool ClosedClass(uint8_t pos) {
    return pos == kPosPreposition || pos == kPosConjunction || pos == kPosPronoun ||
           pos == kPosArticle;
}

// WordNet's part-of-speech digit in a sense key for a code; 0 none.
int WordNetPos(uint8_t pos) {
    switch (pos) {
        case kPosNoun: return 1;
        case kPosVerb: return 2;
        case kPosAdjective: return 3;
        case kPosAdverb: return 4;
        default: return 0;
    }
}

// A Spanish noun of one gender is "m." or "f." (the layout's codes 13 and
// 14, as a dictionary abbreviates a masculine or feminine noun), so its
// gender is shown once, beside the sense and never as an item; a noun of
// either gender stays "Noun", its heading or its translations saying the
// rest.
char SenseCode(uint8_t pos, uint8_t gender) {
    if (pos != kPosNoun) return char(pos);
    if (gender == kMasculineFlag) return char(kPosMasculineNoun);
    if (gender == kFeminineFlag) return char(kPosFeminineNoun);
    return char(pos);
}

// ---------------------------------------------------------------------------
// Text helpers

string Lower(const string& s) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
    u.toLower();
    string out;
    u.toUTF8String(out);
    return out;
}

// The code page 437 form of a text; false when it has characters the code
// page lacks.
bool ToCp437(const string& utf8, string& out) {
    out = Utf8ToCp437(utf8, '\x01');
    return out.find('\x01') == string::npos;
}

string FoldKey(const string& cp437) {
    string k = cp437;
    for (char& c : k) c = char(FoldChar(uint8_t(c)));
    return k;
}

bool HasDigit(const string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A translation or headword that the entry conventions can carry.
bool SoundText(const string& cp437, size_t maxLength) {
    if (cp437.empty() || cp437.size() > maxLength) return false;
    for (char ch : cp437) {
        const auto c = uint8_t(ch);
        if (c < 32 || c == 0x7F) return false;
        if (std::strchr("|#%~\\;,()/[]{}<>=_*@\"", ch)) return false;
    }
    return cp437.front() != ' ' && cp437.back() != ' ' && cp437.find("  ") == string::npos;
}

// A word that FreeDict squashed together ("StraitofGibraltar", "theFarEast").
bool Squashed(const string& s) {
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] >= 'A' && s[i] <= 'Z' && s[i - 1] >= 'a' && s[i - 1] <= 'z') return true;
    return false;
}

string Trim(const string& s) {
    size_t a = 0, b = s.size();
    while (a < b && uint8_t(s[a]) <= ' ') ++a;
    while (b > a && uint8_t(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

vector<string> SplitTrimmed(const string& text, char separator) {
    vector<string> fields;
    std::istringstream in(text);
    for (string field; std::getline(in, field, separator);) fields.push_back(Trim(field));
    return fields;
}

bool SoundCp437(const string& utf8, size_t maxLength, string& cp437) {
    return ToCp437(utf8, cp437) && SoundText(cp437, maxLength);
}

bool DropPronoun(string& infinitive) {
    if (infinitive.size() <= 4 || infinitive.compare(infinitive.size() - 2, 2, "se") != 0) return false;
    infinitive.resize(infinitive.size() - 2);
    return true;
}

bool FitsWindow(const string& headword, const string& text, bool multi) {
    if (text.size() > 255) return false;
    ParsedEntry parsed{};
    size_t start = 0;
    while (start <= text.size() && parsed.SenseCount < kMaxSenses) {
        const size_t end = std::min(text.find(fmt::kSenseSeparator, start), text.size());
        parsed.Senses[parsed.SenseCount++] = std::string_view(text).substr(start, end - start);
        if (!multi) break;
        start = end + 1;
    }
    ShortString lines[kMaxEntryLines + 1];
    uint8_t count = 0;
    LayOutEntry(ShortString(headword), parsed, 73, lines, count);
    if (count >= kMaxEntryLines) return false;
    for (int i = 1; i <= count; ++i)
        if (lines[i].Length() > 71) return false;
    return true;
}

}  // namespace dictc
