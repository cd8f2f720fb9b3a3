// dictc: the dictionary compiler. Reads the packaged bilingual and
// morphological data and writes the store's files ENGSPAN.DIC and
// SPANENG.DIC (layout in src/store/store_format.h).
//
// Sources, all from Debian packages:
//   apertium-eng-spa  eng-spa.autobil.bin, spa-eng.autobil.bin (word pairs,
//                     parts of speech, Spanish gender; each direction's file
//                     is the other's second source), eng-spa.automorf.bin and
//                     spa-eng.automorf.bin (English and Spanish analysers: the
//                     inflected forms, and the feminine forms of nouns),
//                     spa-eng.autogen.bin and spa-eng_US.autogen.bin (the
//                     English generators, British and American: the American
//                     spelling of a British lemma)
//   wordnet-base      cntlist.rev (usage counts, for ranking), verb.exc,
//                     noun.exc, adj.exc, adv.exc (irregular English forms),
//                     index.* (which English words exist)
//   dict-freedict-*   freedict-eng-spa and freedict-spa-eng (extra senses
//                     and headwords)
// and of our own: tools/dictc/curated.txt (preferred first translations,
// wrong pairs and misspelt headwords of the sources, each with its reason).
//
// Ranking. The senses of a headword are its parts of speech (at most four);
// the curated table's sense comes first, then closed word classes
// (prepositions, conjunctions, pronouns, determiners) that hold a pair both
// sources give, then the others in order of WordNet's usage count of the
// English word in that part of speech. Within a sense the curated table's
// translation and our own tables come first; then a translation that both
// directions' files give before one that only one gives; then, into
// English, one that FreeDict confirms, then the one WordNet counts more
// often; into Spanish, one that FreeDict confirms, then the one whose own
// most common English sense is the headword; then the files' order.
// FreeDict's additions come last. Small tables of our own supply the
// personal pronouns (kept under a placeholder lemma in the bilingual files),
// articles and possessives.
//
// Mended on the way (each counted in the report file dictc-report.txt):
// gender from the analyser, kept in the entry's code; FreeDict's compounds
// cut to their first word, its translations under another part of speech
// and its look-alike verb errors; parts of speech inferred; British
// spellings made American; nationalities capitalised; feminine nouns with a
// woman's English word; abbreviations in the entries of words.
//
// Left out: numbers in digits, compound number words, times, percentages,
// proper names translated by themselves, comparative and superlative pairs
// (a Spanish adjective whose English is a comparative gets the generated
// comparative: peor, worse), FreeDict headwords that are inflected forms,
// cut multiword phrases or squashed words, and translations with words the
// target language lacks.
// Every entry is cut (last translations first) until it lays out inside the
// narrower window of replace mode.
//
// Usage: dictc --out DIR --curated FILE [--apertium DIR] [--wordnet DIR] [--freedict DIR]
#include <lttoolbox/alphabet.h>
#include <lttoolbox/file_utils.h>
#include <lttoolbox/transducer.h>
#include <unicode/unistr.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cp437.h"
#include "store/entry_layout.h"
#include "store/store.h"
#include "store/store_fold.h"
#include "store/store_format.h"
#include "verb_pass.h"
#include "verbs/conjugation.h"

namespace {

using std::string;
using std::vector;
namespace fmt = store_format;

// ---------------------------------------------------------------------------
// Transducers

string ToUtf8(const UString& u) {
    string s;
    icu::UnicodeString(u.data(), int32_t(u.size())).toUTF8String(s);
    return s;
}

// Every (input, output) path of one section of a compiled transducer file.
// A state already on the current path is not entered again (some sections
// loop), and at most limit paths are produced.
bool ForEachPath(const string& file, const string& section, size_t limit,
                 const std::function<void(const string&, const string&)>& visit) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "dictc: cannot read %s\n", file.c_str());
        return false;
    }
    std::set<UChar32> letters;
    Alphabet alphabet;
    std::map<UString, Transducer> sections;
    readTransducerSet(f, letters, alphabet, sections);
    std::fclose(f);
    Transducer* t = nullptr;
    for (auto& [name, tr] : sections)
        if (ToUtf8(name) == section) t = &tr;
    if (!t) {
        std::fprintf(stderr, "dictc: no section %s in %s\n", section.c_str(), file.c_str());
        return false;
    }
    auto& transitions = t->getTransitions();
    const auto finals = t->getFinals();
    vector<char> onPath(size_t(t->size()) + 1, 0);
    using Iter = std::multimap<int, std::pair<int, double>>::iterator;
    struct Frame {
        int state;
        Iter it, end;
        size_t inLen, outLen;
    };
    vector<Frame> stack;
    UString in, out;
    size_t count = 0;
    auto enter = [&](int s) {
        auto& m = transitions[s];
        stack.push_back({s, m.begin(), m.end(), in.size(), out.size()});
        onPath[size_t(s)] = 1;
        if (finals.count(s)) {
            ++count;
            visit(ToUtf8(in), ToUtf8(out));
        }
    };
    enter(t->getInitial());
    while (!stack.empty() && count < limit) {
        Frame& fr = stack.back();
        if (fr.it == fr.end) {
            onPath[size_t(fr.state)] = 0;
            stack.pop_back();
            continue;
        }
        const int tag = fr.it->first;
        const int target = fr.it->second.first;
        ++fr.it;
        in.resize(fr.inLen);
        out.resize(fr.outLen);
        if (onPath[size_t(target)]) continue;
        const auto& pair = alphabet.decode(tag);
        if (pair.first > 0) in.push_back(UChar(pair.first));
        else if (pair.first < 0) alphabet.getSymbol(in, pair.first);
        if (pair.second > 0) out.push_back(UChar(pair.second));
        else if (pair.second < 0) alphabet.getSymbol(out, pair.second);
        enter(target);
    }
    return true;
}

// "lemma<t1><t2>..." split into the lemma ('#' of multiword lemmas removed)
// and its tags.
struct Analysis {
    string lemma;
    vector<string> tags;
    bool Has(const char* tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }
    string Pos() const { return tags.empty() ? string() : tags[0]; }
};

bool ParseAnalysis(const string& text, Analysis& a) {
    a.lemma.clear();
    a.tags.clear();
    size_t i = 0;
    while (i < text.size() && text[i] != '<') {
        if (text[i] != '#') a.lemma.push_back(text[i]);
        ++i;
    }
    while (i < text.size()) {
        if (text[i] != '<') return false;
        const size_t close = text.find('>', i);
        if (close == string::npos) return false;
        a.tags.push_back(text.substr(i + 1, close - i - 1));
        i = close + 1;
    }
    return !a.lemma.empty() && !a.tags.empty();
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

// ---------------------------------------------------------------------------
// The data as read

struct Pair {
    Analysis src, tgt;
};

struct Morphology {
    // Spanish: "lemma<n><f>" -> the feminine singular form ("chico" -> "chica").
    std::unordered_map<string, string> feminine;
    // Spanish: "lemma<ger>" and "lemma<pp>" -> the gerund and the participle.
    std::unordered_map<string, string> generated;
    // surface form -> analyses (lemma, part of speech), without clitics.
    vector<std::pair<string, Analysis>> forms;
    // lemma -> its parts of speech.
    std::unordered_map<string, std::set<uint8_t>> lemmaPos;
    // Spanish: a noun's singular form -> its gender as the analyser gives
    // it (kMasculineFlag, kFeminineFlag, both for either gender).
    std::unordered_map<string, uint8_t> nounGender;
    // Spanish: a noun's plural form -> its gender, for nouns given in the
    // plural (noticias, alrededores).
    std::unordered_map<string, uint8_t> pluralGender;
};

std::unordered_map<string, double> gWordNetCount;  // "lemma|digit" -> usage count
// Spanish word and part of speech ("casa|1") -> its English translations.
std::unordered_map<string, std::set<string>> gEnglishOf;
std::unordered_set<string> gWordNetLemmas;            // "lemma|digit" of every WordNet lemma
// WordNet's irregular verb forms (lay: lie), form then lemma.
vector<std::pair<string, string>> gIrregularVerbForms;
struct Morphology;
const Morphology* gSpanish = nullptr;                 // the Spanish analyser's data, once read
const Morphology* gEnglish = nullptr;                 // the English analyser's data, once read
// The counts of the data's known faults, before the compiler mends them
// and after, for the build's report file.
struct FaultCount {
    size_t before = 0, after = 0;
    const char* why = "";  // why what is left after stays
};
std::map<string, FaultCount> gFaults;
// Every spelling the English analyser knows, for words that English writes
// with a capital (nationalities, languages, religions: German, English,
// Catholic), which it knows only capitalised though their lemma is in
// lower case.
std::unordered_set<string> gEnglishSurfaces;


double WordNetCount(const string& lemma, uint8_t pos) {
    const int wn = WordNetPos(pos);
    if (!wn) return 0;
    const string l = Lower(lemma);
    auto get = [&](int d) {
        const auto it = gWordNetCount.find(l + "|" + char('0' + d));
        return it == gWordNetCount.end() ? 0.0 : it->second;
    };
    double c = get(wn);
    if (wn == 3) c += get(5);
    return c;
}

int WordNetPos(uint8_t pos);

// The parts of speech WordNet knows lemma in (noun, verb, adjective,
// adverb).
std::set<uint8_t> WordNetKinds(const string& lemma) {
    std::set<uint8_t> kinds;
    for (uint8_t code : {kPosNoun, kPosVerb, kPosAdjective, kPosAdverb})
        if (gWordNetLemmas.count(lemma + "|" + std::to_string(WordNetPos(code)))) kinds.insert(code);
    return kinds;
}

bool WordNetHas(const string& lemma) {
    for (char digit : {'1', '2', '3', '4'})
        if (gWordNetLemmas.count(lemma + "|" + digit)) return true;
    return false;
}

double WordNetTotal(const string& lemma) {
    double c = 0;
    for (uint8_t p : {kPosNoun, kPosVerb, kPosAdjective, kPosAdverb}) c += WordNetCount(lemma, p);
    return c;
}

void ReadWordNet(const string& dir, vector<std::pair<string, string>>& irregular) {
    std::ifstream cnt(dir + "/cntlist.rev");
    string line;
    while (std::getline(cnt, line)) {
        // sense_key sense_number count; sense_key = lemma%digit:...
        const size_t pct = line.find('%');
        const size_t sp = line.rfind(' ');
        if (pct == string::npos || sp == string::npos || pct + 1 >= line.size()) continue;
        string lemma = line.substr(0, pct);
        std::replace(lemma.begin(), lemma.end(), '_', ' ');
        gWordNetCount[lemma + "|" + line[pct + 1]] += std::atof(line.c_str() + sp + 1);
    }
    for (const char* name : {"index.noun", "index.verb", "index.adj", "index.adv"}) {
        std::ifstream index(dir + "/" + name);
        const char digit = name[6] == 'n' ? '1' : name[6] == 'v' ? '2' : name[8] == 'j' ? '3' : '4';
        while (std::getline(index, line)) {
            if (line.empty() || line[0] == ' ') continue;
            string lemma = line.substr(0, line.find(' '));
            std::replace(lemma.begin(), lemma.end(), '_', ' ');
            gWordNetLemmas.insert(lemma + "|" + digit);
        }
    }
    for (const char* name : {"verb.exc", "noun.exc", "adj.exc", "adv.exc"}) {
        std::ifstream exc(dir + "/" + name);
        while (std::getline(exc, line)) {
            std::istringstream words(line);
            string form, lemma;
            if (!(words >> form >> lemma)) continue;
            std::replace(form.begin(), form.end(), '_', ' ');
            std::replace(lemma.begin(), lemma.end(), '_', ' ');
            irregular.emplace_back(form, lemma);
            if (name[0] == 'v') gIrregularVerbForms.emplace_back(form, lemma);
        }
    }
}

// Spanish words whose English is a degree of an adjective (peor: bad in
// the comparative), as the bilingual files give them: lemma, English
// lexical unit to generate ("bad<adj><sint><comp>").
vector<std::pair<Analysis, string>> gDegreePairs;

bool ReadBilingual(const string& file, vector<Pair>& pairs) {
    return ForEachPath(file, "main@standard", 2000000, [&](const string& in, const string& out) {
        Pair p;
        if (!ParseAnalysis(in, p.src) || !ParseAnalysis(out, p.tgt)) return;
        // Numbers in digits and compound numbers ("fifty-five hundred") are
        // generated noise; the number words themselves are kept.
        if (p.src.Has("num") || p.tgt.Has("num")) {
            for (const string* l : {&p.src.lemma, &p.tgt.lemma})
                if (HasDigit(*l) || l->find_first_of(" -") != string::npos) return;
        }
        // Comparative and superlative pairs (good -> mejor) belong to forms;
        // a Spanish word of its own whose English is a comparative (peor:
        // worse, mayor: greater) waits for the English generator.
        for (const char* degree : {"comp", "sup"})
            if (p.src.Has(degree) || p.tgt.Has(degree)) {
                if (!p.src.Has(degree) && p.tgt.Pos() == "adj" && p.src.Pos() == "adj" && in.find("<mf>") != string::npos) {
                    string unit = p.tgt.lemma;
                    for (const string& t : p.tgt.tags)
                        if (t != "sg" && t != "pl") unit += "<" + t + ">";
                    gDegreePairs.emplace_back(p.src, unit);
                }
                return;
            }
        pairs.push_back(std::move(p));
    });
}

bool ReadMorphology(const string& file, bool spanish, Morphology& m) {
    return ForEachPath(file, "main@standard", 6000000, [&](const string& surface, const string& analysis) {
        if (analysis.find('+') != string::npos || surface.find(' ') != string::npos) return;
        Analysis a;
        if (!ParseAnalysis(analysis, a)) return;
        const uint8_t pos = PosCode(a.Pos());
        if (!pos || a.Has("num") || HasDigit(surface)) return;
        if (spanish && a.Pos() == "n" && a.Has("f") && a.Has("sg"))
            m.feminine.emplace(a.lemma + "<n><f>", surface);
        if (spanish && a.Pos() == "vblex" && a.tags.size() == 2 && a.tags[1] == "ger")
            m.generated.emplace(a.lemma + "<ger>", surface);
        if (spanish && a.Pos() == "vblex" && a.tags.size() == 4 && a.tags[1] == "pp" && a.Has("m") && a.Has("sg"))
            m.generated.emplace(a.lemma + "<pp>", surface);
        if (spanish && a.Pos() == "n" && (a.Has("sg") || a.Has("sp") || a.Has("pl"))) {
            uint8_t& g = a.Has("pl") ? m.pluralGender[surface] : m.nounGender[surface];
            if (a.Has("mf")) g |= kMasculineFlag | kFeminineFlag;
            else if (a.Has("f")) g |= kFeminineFlag;
            else if (a.Has("m")) g |= kMasculineFlag;
        }
        m.lemmaPos[a.lemma].insert(pos);
        if (!spanish) gEnglishSurfaces.insert(surface);
        m.forms.emplace_back(surface, std::move(a));
    });
}

// Where english stands among the English translations of spanish (part of
// speech pos) by WordNet usage: 0 when it is the most common, at most 3.
int EnglishRank(const string& spanish, uint8_t pos, const string& english) {
    const auto it = gEnglishOf.find(spanish + "|" + std::to_string(pos));
    if (it == gEnglishOf.end() || !it->second.count(english)) return 3;
    const double mine = WordNetCount(english, pos);
    int rank = 0;
    for (const string& other : it->second)
        if (WordNetCount(other, pos) > mine) ++rank;
    return std::min(rank, 3);
}

struct FreeDictEntry {
    string headword;
    int pronunciation = 0;  // letters of the pronunciation
    bool stressed = false;  // a transcription with stress marks
    vector<string> translations;
};

bool ReadFreeDict(const string& base, vector<FreeDictEntry>& entries) {
    gzFile gz = gzopen((base + ".dict.dz").c_str(), "rb");
    if (!gz) {
        std::fprintf(stderr, "dictc: cannot read %s.dict.dz\n", base.c_str());
        return false;
    }
    string text;
    char buf[65536];
    int n;
    while ((n = gzread(gz, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    gzclose(gz);
    std::ifstream index(base + ".index");
    if (!index) return false;
    auto b64 = [](const string& s) {
        static const string kDigits =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        uint64_t v = 0;
        for (char c : s) v = v * 64 + kDigits.find(c);
        return v;
    };
    string line;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        string word, off, len;
        if (!std::getline(fields, word, '\t') || !std::getline(fields, off, '\t') ||
            !std::getline(fields, len, '\t'))
            continue;
        if (word.rfind("00database", 0) == 0 || word.rfind("00-database", 0) == 0) continue;
        const uint64_t o = b64(off), l = b64(len);
        if (o + l > text.size()) continue;
        std::istringstream body(text.substr(o, l));
        string head;
        std::getline(body, head);
        const size_t slash = head.find(" /");
        FreeDictEntry e;
        e.headword = Trim(slash == string::npos ? head : head.substr(0, slash));
        if (slash != string::npos) {
            // Letters of the pronunciation, stress and length marks left out.
            icu::UnicodeString pron = icu::UnicodeString::fromUTF8(head.substr(slash + 2));
            for (int32_t k = 0; k < pron.length(); ++k) {
                const UChar c = pron[k];
                if (c != '/' && c != ' ' && c != 0x02C8 && c != 0x02CC && c != 0x02D0) ++e.pronunciation;
                e.stressed |= c == 0x02C8;
            }
        }
        string tl;
        while (std::getline(body, tl)) {
            tl = Trim(tl);
            // "1. a, b" numbered senses; keep the translations.
            size_t p = 0;
            while (p < tl.size() && tl[p] >= '0' && tl[p] <= '9') ++p;
            if (p > 0 && p < tl.size() && tl[p] == '.') tl = Trim(tl.substr(p + 1));
            std::istringstream parts(tl);
            string part;
            while (std::getline(parts, part, ',')) {
                part = Trim(part);
                // FreeDict writes some hyphens as U+2010.
                for (size_t h; (h = part.find("\u2010")) != string::npos;) part.replace(h, 3, "-");
                if (!part.empty()) e.translations.push_back(part);
            }
        }
        if (!e.headword.empty() && !e.translations.empty()) entries.push_back(std::move(e));
    }
    // A multiword headword that FreeDict cut to its first word keeps the
    // whole phrase's pronunciation ("the /ðneðəlændz/"): of the entries
    // of one headword only those with the shortest pronunciation count, and
    // none whose pronunciation is much longer than the word. The English
    // file's compounds cut to their first word (sea lion: "sea /sˈiː/ foca",
    // beside "sea /siə/ mar") are the only transcriptions with stress marks
    // among a headword's entries: where a headword has an entry without
    // them, its stressed ones go, before the shortest is chosen (stress
    // marks are not counted, so a cut compound would count shorter).
    std::set<string> plain;  // headwords with an entry without stress marks
    for (const FreeDictEntry& e : entries)
        if (!e.stressed) plain.insert(e.headword);
    std::map<string, int> shortest;
    for (const FreeDictEntry& e : entries) {
        if (e.stressed && plain.count(e.headword)) continue;
        auto [it, fresh] = shortest.emplace(e.headword, e.pronunciation);
        if (!fresh) it->second = std::min(it->second, e.pronunciation);
    }
    // The count of headwords that the old choice (the shortest of all, stress
    // marks not counted) gave a cut compound's translations.
    std::map<string, int> shortestOfAll;
    for (const FreeDictEntry& e : entries) {
        auto [it, fresh] = shortestOfAll.emplace(e.headword, e.pronunciation);
        if (!fresh) it->second = std::min(it->second, e.pronunciation);
    }
    std::set<string> cutBefore;
    vector<FreeDictEntry> kept;
    for (FreeDictEntry& e : entries) {
        int letters = 0;
        for (char c : e.headword) letters += c != ' ' && (uint8_t(c) & 0xC0) != 0x80;
        const bool cut = e.stressed && plain.count(e.headword);
        if (cut && e.pronunciation <= shortestOfAll[e.headword] && e.pronunciation <= letters + 3)
            cutBefore.insert(e.headword);
        if (cut || e.pronunciation > shortest[e.headword] || e.pronunciation > letters + 3) continue;
        kept.push_back(std::move(e));
    }
    entries.swap(kept);
    FaultCount& fault = gFaults["FreeDict headwords with compounds cut from their first word"];
    fault.before += cutBefore.size();  // none is kept after
    return true;
}

// ---------------------------------------------------------------------------
// Building one direction

struct Translation {
    string text;      // as shown (UTF-8)
    string remark;    // "(f)" after a Spanish noun, or empty
    bool primary;     // from the direction's own file
    bool inverse;     // from the other direction's file
    double count;     // WordNet usage of an English translation
    int order;        // first appearance
    bool confirmed = false;  // FreeDict gives it too
    bool preferred = false;  // the curated table's first translation
};

struct Sense {
    uint8_t pos;
    int order;
    double weight;
    vector<Translation> translations;
    bool preferred = false;  // holds the curated table's first translation
};

struct Head {
    string word;                  // UTF-8
    std::map<uint8_t, Sense> senses;
    uint8_t gender = 0;           // Spanish noun headword: kMasculineFlag, kFeminineFlag
    double rank = 0;
    bool fromBilingual = false;
};

struct Direction {
    bool toEnglish;  // 1: Spanish to English
    std::map<string, Head> heads;
    int order = 0;

    Head& HeadFor(const string& word) {
        Head& h = heads[word];
        if (h.word.empty()) h.word = word;
        return h;
    }
    void Add(const string& word, uint8_t pos, const string& text, const string& remark,
             bool primary, double count) {
        Head& h = HeadFor(word);
        Sense& s = h.senses[pos];
        if (s.translations.empty() && s.order == 0) {
            s.pos = pos;
            s.order = ++order;
        }
        for (Translation& t : s.translations)
            if (Lower(t.text) == Lower(text)) {
                t.primary |= primary;
                t.inverse |= !primary;
                return;
            }
        s.translations.push_back({text, remark, primary, !primary, count, ++order});
    }
};

// The gender remark of a Spanish noun as the analyser gives it for its
// singular form (or its plural, for a noun given in the plural: noticias);
// the bilingual pair's tags only where the analyser lacks the word (the
// pairs mis-tag secondary senses: tren, papel as "m/f").
string AnalyserGender(const string& singular, const Morphology& spa) {
    auto it = spa.nounGender.find(singular);
    if (it == spa.nounGender.end()) it = spa.nounGender.find(Lower(singular));  // Instituto as instituto
    if (it != spa.nounGender.end()) return GenderRemarkOf(it->second);
    it = spa.pluralGender.find(singular);
    return it == spa.pluralGender.end() ? string() : GenderRemarkOf(it->second);
}

string GenderRemark(const Analysis& a, const string& shown, const Morphology& spa) {
    if (a.Pos() != "n") return "";
    if (const string g = AnalyserGender(shown, spa); !g.empty()) return g;
    if (a.Has("mf")) return "(m/f)";
    if (a.Has("f")) return "(f)";
    if (a.Has("m") || a.Has("GD")) return "(m)";
    return "";
}

// The Spanish word as shown: a feminine noun in its feminine form.
string SpanishDisplay(const Analysis& a, const Morphology& spa) {
    if (a.Pos() == "n" && a.Has("f")) {
        const auto it = spa.feminine.find(a.lemma + "<n><f>");
        if (it != spa.feminine.end()) return it->second;
    }
    return a.lemma;
}

// Proper names are kept only where the translation differs.
bool KeepPair(const Pair& p, const string& src, const string& tgt) {
    if (p.src.lemma == "prpers" || p.tgt.lemma == "prpers") return false;
    if (HasDigit(src) || HasDigit(tgt)) return false;
    if (p.src.Pos() == "np" || p.tgt.Pos() == "np") return Lower(src) != Lower(tgt);
    return true;
}

// Personal pronouns, which the bilingual files keep under a placeholder.
const char* const kEnglishPronouns[][2] = {
    {"I", "yo"}, {"you", "tú, usted, vosotros (m), vosotras (f), ustedes, te, os"},
    {"he", "él"}, {"she", "ella"}, {"it", "ello, lo, la"}, {"we", "nosotros (m), nosotras (f)"},
    {"they", "ellos (m), ellas (f)"}, {"me", "me, mí"}, {"him", "lo, le, él"},
    {"her", "la, le, ella, su"}, {"us", "nos, nosotros (m), nosotras (f)"},
    {"them", "los (m), las (f), les, ellos (m), ellas (f)"},
};
const char* const kSpanishPronouns[][2] = {
    {"yo", "I"}, {"tú", "you"}, {"usted", "you"}, {"él", "he, him, it"}, {"ella", "she, her, it"},
    {"ello", "it"}, {"nosotros", "we, us"}, {"nosotras", "we, us"}, {"vosotros", "you"},
    {"vosotras", "you"}, {"ellos", "they, them"}, {"ellas", "they, them"}, {"ustedes", "you"},
    {"me", "me, myself"}, {"te", "you, yourself"}, {"nos", "us, ourselves"},
    {"os", "you, yourselves"}, {"mí", "me"}, {"ti", "you"}, {"lo", "it, him"},
    {"la", "her, it"}, {"le", "him, her, it"}, {"les", "them"}, {"se", "himself, herself, itself, themselves"},
};

// Possessives and articles in their usual forms.
const char* const kEnglishDeterminers[][2] = {
    {"a", "un, una"}, {"an", "un, una"}, {"my", "mi"}, {"your", "tu, su, vuestro"},
    {"his", "su"}, {"its", "su"}, {"our", "nuestro"}, {"their", "su"},
};
const char* const kSpanishDeterminers[][2] = {
    {"un", "a, an"}, {"una", "a, an"}, {"mi", "my"}, {"tu", "your"}, {"su", "his, her, its, their, your"},
    {"nuestro", "our"}, {"vuestro", "your"},
};

void AddTable(Direction& d, const char* const (*table)[2], size_t n, uint8_t pos) {
    for (size_t i = 0; i < n; ++i) {
        std::istringstream parts(table[i][1]);
        string part;
        while (std::getline(parts, part, ',')) {
            part = Trim(part);
            string remark;
            const size_t paren = part.find(" (");
            if (paren != string::npos) {
                remark = part.substr(paren + 1);
                part = part.substr(0, paren);
            }
            d.Add(table[i][0], pos, part, remark, true, 1e9);
        }
    }
}

void AddPronouns(Direction& d) {
    if (d.toEnglish) AddTable(d, kSpanishDeterminers, std::size(kSpanishDeterminers), kPosArticle);
    else AddTable(d, kEnglishDeterminers, std::size(kEnglishDeterminers), kPosArticle);
    if (d.toEnglish) AddTable(d, kSpanishPronouns, std::size(kSpanishPronouns), kPosPronoun);
    else AddTable(d, kEnglishPronouns, std::size(kEnglishPronouns), kPosPronoun);
}

// The lemma as English writes it.
string EnglishCase(const string& lemma) {
    if (lemma.empty() || lemma[0] < 'a' || lemma[0] > 'z' || lemma.find(' ') != string::npos) return lemma;
    if (gEnglishSurfaces.count(lemma)) return lemma;
    string capital = lemma;
    capital[0] = char(capital[0] - 'a' + 'A');
    if (!gEnglishSurfaces.count(capital)) return lemma;
    static std::set<string> counted;
    if (counted.insert(lemma).second) ++gFaults["English nationality and religion words in lower case"].before;
    return capital;
}

// A woman's English word for a man's: the feminine headword of a noun of
// either gender (viuda beside viudo) is given the English feminine, not the
// masculine's word (widower).
string FemaleEnglish(const string& male) {
    static const std::map<string, string> kFemale = {
        {"actor", "actress"},        {"baron", "baroness"},       {"boy", "girl"},
        {"boyfriend", "girlfriend"}, {"bridegroom", "bride"},     {"brother", "sister"},
        {"count", "countess"},       {"duke", "duchess"},         {"emperor", "empress"},
        {"father", "mother"},        {"gentleman", "lady"},       {"god", "goddess"},
        {"godfather", "godmother"},  {"grandfather", "grandmother"}, {"grandson", "granddaughter"},
        {"groom", "bride"},          {"heir", "heiress"},         {"hero", "heroine"},
        {"host", "hostess"},         {"husband", "wife"},         {"king", "queen"},
        {"lion", "lioness"},         {"lord", "lady"},            {"male", "female"},
        {"man", "woman"},            {"monk", "nun"},             {"nephew", "niece"},
        {"prince", "princess"},      {"son", "daughter"},         {"steward", "stewardess"},
        {"stepfather", "stepmother"}, {"stepson", "stepdaughter"}, {"tiger", "tigress"},
        {"uncle", "aunt"},           {"waiter", "waitress"},      {"widower", "widow"},
        {"fiancé", "fiancée"},       {"grandpa", "grandma"},      {"dad", "mum"},
        {"daddy", "mummy"},          {"sir", "madam"},            {"mister", "missus"},
        {"landlord", "landlady"},    {"headmaster", "headmistress"}, {"godson", "goddaughter"},
    };
    const auto it = kFemale.find(male);
    return it == kFemale.end() ? male : it->second;
}

void AddPairs(Direction& d, const vector<Pair>& pairs, bool primary, const Morphology& spa) {
    for (const Pair& p0 : pairs) {
        Pair p = p0;
        if (!primary) std::swap(p.src, p.tgt);
        const uint8_t pos = PosCode(p.src.Pos());
        if (!pos) continue;
        const string src = d.toEnglish ? SpanishDisplay(p.src, spa) : EnglishCase(p.src.lemma);
        const string tgt = d.toEnglish ? EnglishCase(p.tgt.lemma) : SpanishDisplay(p.tgt, spa);
        if (!KeepPair(p, src, tgt)) continue;
        const double count = d.toEnglish ? WordNetCount(tgt, PosCode(p.tgt.Pos())) : 0;
        d.Add(src, pos, tgt, d.toEnglish ? "" : GenderRemark(p.tgt, tgt, spa), primary, count);
        Head& h = d.heads[src];
        h.fromBilingual = true;
        if (d.toEnglish && pos == kPosNoun && !h.gender) {
            auto g = spa.nounGender.find(src);
            if (g == spa.nounGender.end()) g = spa.nounGender.find(Lower(src));  // Señor as señor
            if (g != spa.nounGender.end()) h.gender = g->second;
            else if (p.src.Has("mf")) h.gender = kMasculineFlag | kFeminineFlag;
            else if (p.src.Has("f")) h.gender = kFeminineFlag;
            else if (p.src.Has("m")) h.gender = kMasculineFlag;
        }
        // Into Spanish, a woman's English word (widow, nun, duchess) is the
        // headword of the feminine of a noun of either gender (viuda).
        if (!d.toEnglish && pos == kPosNoun && p.tgt.Has("GD") && FemaleEnglish(src) != src) {
            const auto f = spa.feminine.find(p.tgt.lemma + "<n><f>");
            if (f != spa.feminine.end() && f->second != tgt) {
                Head& fh = d.HeadFor(FemaleEnglish(src));
                if (!fh.fromBilingual) ++gFaults["women's English words without an entry"].before;
                d.Add(FemaleEnglish(src), pos, f->second, "(f)", primary, 0);
                d.heads[FemaleEnglish(src)].fromBilingual = true;
            }
        }
        // A noun of either gender (jugador, jugadora): its feminine form is a
        // headword of its own, as chica is.
        if (d.toEnglish && pos == kPosNoun && p.src.Has("GD")) {
            const auto f = spa.feminine.find(p.src.lemma + "<n><f>");
            if (f != spa.feminine.end() && f->second != src) {
                const string female = FemaleEnglish(tgt);
                if (female != tgt) ++gFaults["feminine nouns with a man's English word (pairs)"].before;
                d.Add(f->second, pos, female, "", primary, count);
                Head& fh = d.heads[f->second];
                fh.fromBilingual = true;
                fh.gender = kFeminineFlag;
            }
        }
    }
}

// FreeDict's headwords and extra translations. A new headword is taken when
// each of its words is a word of its language; a translation when it is
// sound text and not squashed.
void AddFreeDict(Direction& d, const vector<FreeDictEntry>& entries, const Morphology& source,
                 const Morphology& target) {
    // FreeDict's two files are made from one another and share their
    // errors, so only the bilingual files (both directions) can tell one:
    // sourceOf maps a translation they know to the headwords they give it
    // for. A Spanish verb's addition is taken for an error when the
    // bilingual files give the English verb only for another Spanish verb
    // spelt one letter apart (creer: create, which is crear's). The
    // errors no rule tells (llegar: pass, spend) are in the curated table.
    std::unordered_map<string, std::unordered_set<string>> sourceOf;
    for (const auto& [key, englishes] : gEnglishOf) {
        const string spanish = Lower(key.substr(0, key.rfind('|')));
        for (const string& en : englishes) {
            if (d.toEnglish) sourceOf[Lower(en)].insert(spanish);
            else sourceOf[spanish].insert(Lower(en));
        }
    }
    auto oneApart = [](const string& a, const string& b) {
        if (a == b || (a.size() != b.size() && a.size() + 1 != b.size() && b.size() + 1 != a.size())) return false;
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        if (a.size() == b.size()) return a.compare(i + 1, string::npos, b, i + 1, string::npos) == 0;
        return a.size() > b.size() ? a.compare(i + 1, string::npos, b, i, string::npos) == 0
                                   : b.compare(i + 1, string::npos, a, i, string::npos) == 0;
    };
    auto verb = [](const string& w) {
        return w.size() > 3 && (w.compare(w.size() - 2, 2, "ar") == 0 || w.compare(w.size() - 2, 2, "er") == 0 ||
                                w.compare(w.size() - 2, 2, "ir") == 0);
    };
    auto lookAlike = [&](const string& head, const string& t) {
        if (!d.toEnglish || !verb(head)) return false;
        const auto it = sourceOf.find(Lower(t));
        if (it == sourceOf.end() || it->second.count(Lower(head))) return false;
        for (const string& known : it->second)
            if (verb(known) && oneApart(known, Lower(head))) return true;
        return false;
    };
    FaultCount& unsupported = gFaults["FreeDict verb errors of a look-alike verb (creer: create)"];
    std::unordered_set<string> sourceWords, targetWords, sourceFolded;
    for (const auto& [form, a] : source.forms) {
        sourceWords.insert(Lower(form));
        string cp;
        if (ToCp437(form, cp)) sourceFolded.insert(FoldKey(cp));
    }
    for (const auto& [form, a] : target.forms) targetWords.insert(Lower(form));
    std::unordered_map<string, std::map<string, int>> formLemmas;  // form -> lemmas not equal to it
    for (const auto& [form, a] : source.forms)
        if (Lower(a.lemma) != Lower(form)) formLemmas[Lower(form)][a.lemma] = 1;
    auto knownTarget = [&](const string& t) {
        std::istringstream words(t);
        string w;
        auto knownWord = [&](const string& x) {
            return targetWords.count(Lower(x)) || (d.toEnglish && WordNetHas(Lower(x)));
        };
        while (words >> w) {
            if (knownWord(w)) continue;
            // A hyphenated word whose parts are words ("near-sighted").
            std::istringstream parts(w);
            string part;
            bool all = w.find('-') != string::npos;
            while (all && std::getline(parts, part, '-')) all = !part.empty() && knownWord(part);
            if (!all) return false;
        }
        return true;
    };
    for (const FreeDictEntry& e : entries) {
        string dummy;
        if (!ToCp437(e.headword, dummy) || !SoundText(dummy, 40) || Squashed(e.headword) ||
            HasDigit(e.headword))
            continue;
        auto it = d.heads.find(e.headword);
        if (it == d.heads.end()) {
            const string lower = Lower(e.headword);
            if (lower != e.headword && d.heads.count(lower)) it = d.heads.find(lower);
        }
        if (it == d.heads.end()) {
            std::istringstream words(e.headword);
            string w;
            bool known = true;
            while (words >> w) known &= sourceWords.count(Lower(w)) > 0;
            if (!d.toEnglish && !known) known = WordNetHas(Lower(e.headword));
            // A single Spanish word the analyser does not know is taken
            // unless it is a known word without its accents (FreeDict's
            // "dificil" for difícil).
            string cpHead;
            if (d.toEnglish && !known && e.headword.find(' ') == string::npos && ToCp437(e.headword, cpHead) &&
                !sourceFolded.count(FoldKey(cpHead)))
                known = true;
            if (!known) continue;
            // An inflected form of a headword is found through the forms.
            bool form = false;
            for (const auto& [lemma, p] : formLemmas[Lower(e.headword)]) form |= d.heads.count(lemma) > 0;
            if (form) continue;
        }
        const bool proper = e.headword[0] >= 'A' && e.headword[0] <= 'Z';
        // The part of speech of a new headword, when its language knows one.
        uint8_t headPos = 0;
        if (it == d.heads.end()) {
            const auto lp = source.lemmaPos.find(e.headword);
            if (lp != source.lemmaPos.end() && lp->second.size() == 1) headPos = *lp->second.begin();
            if (!headPos && e.headword.find(' ') != string::npos) headPos = kPosPhrase;
        }
        const string word = it == d.heads.end() ? e.headword : it->first;
        for (const string& t : e.translations) {
            string cp;
            if (!ToCp437(t, cp) || !SoundText(cp, 40) || Squashed(t) || HasDigit(t)) continue;
            if (!knownTarget(t) && !proper) continue;
            if (proper && Lower(t) == Lower(e.headword)) continue;
            uint8_t pos = headPos;
            if (it != d.heads.end()) {
                // Into the sense of the translation's own part of speech; a
                // translation whose part of speech the headword has no
                // sense of gets a sense of its own when the headword is a
                // word of that part of speech too (want: necesidad under
                // Noun, not Verb), and is dropped otherwise. One of
                // unknown part of speech goes into the first sense.
                pos = 0;
                std::set<uint8_t> ownPos;
                if (const auto tp = target.lemmaPos.find(t); tp != target.lemmaPos.end()) ownPos = tp->second;
                // English words the analyser lacks (envelope): WordNet's.
                if (ownPos.empty() && d.toEnglish)
                    ownPos = WordNetKinds(t);
                if (!ownPos.empty()) {
                    for (const auto& [code, s] : it->second.senses)
                        if (ownPos.count(code)) { pos = code; break; }
                    if (!pos) {
                        FaultCount& fault = gFaults[d.toEnglish ? "Spanish-to-English FreeDict translations under another part of speech"
                                                                : "English-to-Spanish FreeDict translations under another part of speech"];
                        ++fault.before;
                        // The headword's own parts of speech: the analyser's,
                        // and for an English word WordNet's too, which knows
                        // verbs the analyser lacks (lift: levantar, aid:
                        // ayudar, lie: mentir).
                        std::set<uint8_t> wordPos;
                        if (const auto hp = source.lemmaPos.find(word); hp != source.lemmaPos.end()) wordPos = hp->second;
                        if (!d.toEnglish)
                            for (uint8_t code : WordNetKinds(word)) wordPos.insert(code);
                        for (uint8_t code : ownPos)
                            if (code && wordPos.count(code)) { pos = code; break; }
                        if (!pos) continue;  // dropped
                    }
                }
                if (!pos) {
                    int best = 1 << 30;
                    for (const auto& [code, s] : it->second.senses)
                        if (s.order < best) { best = s.order; pos = code; }
                }
            }
            const double count = d.toEnglish ? WordNetTotal(t) : 0;
            Head& h = d.HeadFor(word);
            Sense& s = h.senses[pos];
            if (s.translations.empty() && s.order == 0) {
                s.pos = pos;
                s.order = ++d.order;
            }
            bool present = false;
            for (auto& [code, sense] : h.senses)
                for (Translation& x : sense.translations)
                    if (Lower(x.text) == Lower(t)) {
                        present = true;
                        x.confirmed = true;
                    }
            if (present) continue;
            // A translation added to a headword of the bilingual files needs
            // the other direction's support; a headword only FreeDict has
            // keeps what it gives.
            if (it != d.heads.end() && lookAlike(word, t)) {
                ++unsupported.before;
                continue;
            }
            s.translations.push_back({t, "", false, false, count, 1 << 20 | ++d.order});
        }
    }
}

// British spellings and their American ones (theatre: theater, colour:
// color, organise: organize), from the packaged English generators: the
// analyser's lemmas are British, spa-eng_US.autogen.bin spells them the
// American way. Where a generator is silent (grey, aeroplane) nothing is
// known.
bool AmericanSpellings(const Morphology& eng, const string& apertium, std::map<string, string>& american) {
    vector<string> lemmas, units;
    for (const auto& [lemma, kinds] : eng.lemmaPos) {
        if (lemma.empty() || lemma.find_first_of("^$/<>@\\[]{}* ") != string::npos) continue;
        for (uint8_t k : kinds) {
            const char* tags = k == kPosNoun ? "<n><sg>" : k == kPosVerb ? "<vblex><inf>" : k == kPosAdjective ? "<adj>"
                               : k == kPosAdverb ? "<adv>" : nullptr;
            if (!tags) continue;
            lemmas.push_back(lemma);
            units.push_back("^" + lemma + tags + "$");
        }
    }
    vector<string> british, us;
    if (!Generate(apertium + "/spa-eng.autogen.bin", units, british) ||
        !Generate(apertium + "/spa-eng_US.autogen.bin", units, us)) {
        std::fprintf(stderr, "dictc: the English generators could not be run\n");
        return false;
    }
    for (size_t i = 0; i < lemmas.size(); ++i)
        if (british[i] == lemmas[i] && us[i] != british[i] && !us[i].empty() && us[i][0] != '#' &&
            us[i].find_first_of("#@*") == string::npos)
            american.emplace(lemmas[i], us[i]);
    return true;
}

// Each word of an English text in its American spelling.
string American(const string& text, const std::map<string, string>& american) {
    string out, word;
    auto flush = [&] {
        const auto it = american.find(word);
        out += it == american.end() ? word : it->second;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '-') {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

// American spelling throughout: a British headword of English to Spanish
// joins (or becomes) its American one, and its British spelling is kept as a
// form that finds it; Spanish to English translations are spelt the American
// way (the same translation twice becomes one).
void UseAmericanSpelling(Direction& d, const std::map<string, string>& american,
                         vector<std::pair<string, string>>& britishForms) {
    if (!d.toEnglish) {
        FaultCount& heads = gFaults["British English headwords"];
        vector<string> british;
        for (const auto& [word, h] : d.heads)
            if (American(word, american) != word) british.push_back(word);
        for (const string& word : british) {
            ++heads.before;
            const string us = American(word, american);
            Head moved = std::move(d.heads[word]);
            d.heads.erase(word);
            Head& h = d.HeadFor(us);
            h.fromBilingual |= moved.fromBilingual;
            for (auto& [pos, sense] : moved.senses) {
                Sense& s = h.senses[pos];
                if (s.translations.empty() && s.order == 0) s = sense;
                else
                    for (Translation& t : sense.translations) {
                        bool present = false;
                        for (const Translation& x : s.translations) present |= Lower(x.text) == Lower(t.text);
                        if (!present) s.translations.push_back(t);
                    }
            }
            britishForms.emplace_back(word, us);
        }
        return;
    }
    FaultCount& translations = gFaults["British spellings in Spanish-to-English translations"];
    for (auto& [word, h] : d.heads)
        for (auto& [pos, sense] : h.senses) {
            vector<Translation> kept;
            for (Translation t : sense.translations) {
                const string us = American(t.text, american);
                if (us != t.text) ++translations.before;
                t.text = us;
                bool merged = false;
                for (Translation& x : kept)
                    if (Lower(x.text) == Lower(t.text)) {
                        x.primary |= t.primary;
                        x.inverse |= t.inverse;
                        x.confirmed |= t.confirmed;
                        x.preferred |= t.preferred;
                        x.count = std::max(x.count, t.count);
                        merged = true;
                    }
                if (!merged) kept.push_back(t);
            }
            sense.translations.swap(kept);
        }
}

// The curated table (tools/dictc/curated.txt): lexicography of our own for
// the most frequent words, one line each,
//   DIRECTION | HEADWORD | KIND | PART OF SPEECH | TEXT | why
// DIRECTION en (English to Spanish) or es; KIND "first" (TEXT is the first
// translation: moved to the front of its sense, that sense first, added
// when the sources lack it), "wrong" (the pair is dropped from every sense)
// "misspelt" (the headword is dropped; TEXT is its right spelling) or
// "drop" (a phrase headword nobody looks up as a unit: a usage example or
// broken data; dropped as a headword, TEXT is "-").
struct CuratedLine {
    string direction, headword, kind, pos, text, why;
};

bool ReadCurated(const string& path, vector<CuratedLine>& lines) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "dictc: cannot read %s\n", path.c_str());
        return false;
    }
    string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (Trim(line).empty() || Trim(line)[0] == '#') continue;
        vector<string> f;
        std::stringstream fields(line);
        for (string x; std::getline(fields, x, '|');) f.push_back(Trim(x));
        const bool known = f.size() == 6 && (f[0] == "en" || f[0] == "es") &&
                           (f[2] == "first" || f[2] == "wrong" || f[2] == "misspelt" || f[2] == "drop") && !f[1].empty() &&
                           !f[4].empty() && !f[5].empty() && (f[2] != "first" || PosCode(f[3]) != 0);
        if (!known) {
            std::fprintf(stderr, "dictc: %s:%d: not a line of the table (a why is needed too)\n", path.c_str(), number);
            return false;
        }
        lines.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return true;
}

void ApplyCurated(Direction& d, const vector<CuratedLine>& lines, const Morphology& spa) {
    FaultCount& missing = gFaults["curated first translations the sources lack (added)"];
    FaultCount& wrong = gFaults["curated wrong pairs"];
    FaultCount& misspelt = gFaults["misspelt headwords"];
    FaultCount& examples = gFaults["phrase headwords that are usage examples or broken"];
    for (const CuratedLine& c : lines) {
        if (c.kind == "misspelt" && (c.direction == "es") != d.toEnglish) {
            // Nor is it a translation the other way.
            for (auto& [word, h] : d.heads)
                for (auto& [code, sense] : h.senses) {
                    auto& ts = sense.translations;
                    ts.erase(std::remove_if(ts.begin(), ts.end(), [&](const Translation& t) { return t.text == c.headword; }),
                             ts.end());
                }
            continue;
        }
        if ((c.direction == "es") != d.toEnglish) continue;
        if (c.kind == "misspelt" || c.kind == "drop") {
            FaultCount& fault = c.kind == "drop" ? examples : misspelt;
            if (d.heads.erase(c.headword)) ++fault.before;
            else std::fprintf(stderr, "dictc: curated table: no headword %s\n", c.headword.c_str());
            continue;
        }
        if (c.kind == "wrong" && !d.heads.count(c.headword)) {
            std::fprintf(stderr, "dictc: curated table: no headword %s\n", c.headword.c_str());
            continue;
        }
        // A first translation may bring its headword (the modals the
        // sources lack).
        Head& h = d.HeadFor(c.headword);
        h.fromBilingual = true;
        if (c.kind == "wrong") {
            for (auto& [code, sense] : h.senses) {
                auto& ts = sense.translations;
                const size_t n = ts.size();
                ts.erase(std::remove_if(ts.begin(), ts.end(), [&](const Translation& t) { return Lower(t.text) == Lower(c.text); }),
                         ts.end());
                wrong.before += n - ts.size();
            }
            continue;
        }
        const uint8_t pos = PosCode(c.pos);
        Translation found{c.text, "", true, true, 0, 0};
        bool had = false;
        for (auto& [code, sense] : h.senses) {
            auto& ts = sense.translations;
            for (size_t i = 0; i < ts.size(); ++i)
                if (Lower(ts[i].text) == Lower(c.text)) {
                    if (!had) found = ts[i];
                    had = true;
                    ts.erase(ts.begin() + long(i));
                    break;
                }
        }
        if (!had) {
            ++missing.before;
            if (!d.toEnglish && pos == kPosNoun) found.remark = AnalyserGender(c.text, spa);
        }
        found.preferred = true;
        Sense& s = h.senses[pos];
        if (s.translations.empty() && s.order == 0) {
            s.pos = pos;
            s.order = ++d.order;
        }
        s.preferred = true;
        found.order = 0;
        s.translations.insert(s.translations.begin(), found);
    }
}

// English -ing and past-participle words that WordNet holds as nouns or
// adjectives ("running", "broken") become headwords of their own, with the
// Spanish gerunds and participles of their verb's translations.
void AddDerivedForms(Direction& d, const Morphology& eng, const Morphology& spa) {
    for (const auto& [surface, a] : eng.forms) {
        if (a.Pos() != "vblex" || a.tags.size() != 2) continue;
        const bool gerund = a.tags[1] == "ger", participle = a.tags[1] == "pp";
        if ((!gerund && !participle) || d.heads.count(surface)) continue;
        if (!WordNetHas(surface)) continue;
        const auto verb = d.heads.find(a.lemma);
        if (verb == d.heads.end()) continue;
        const auto sense = verb->second.senses.find(kPosVerb);
        if (sense == verb->second.senses.end()) continue;
        int added = 0;
        for (const Translation& t : sense->second.translations) {
            const auto g = spa.generated.find(t.text + (gerund ? "<ger>" : "<pp>"));
            if (g == spa.generated.end()) continue;
            d.Add(surface, gerund ? kPosVerb : kPosAdjective, g->second, "", true, 0);
            if (++added == 4) break;
        }
        if (added) d.heads[surface].fromBilingual = true;
    }
}

// A Spanish past participle used as an adjective (preocupado, enfadado,
// sorprendido) that is no headword would open its verb's entry, whose
// first translation is the bare verb: "worry" typed for preocupado. It
// becomes a headword of its own, an adjective translated by the English
// participles of its verb's translations that WordNet holds as adjectives
// (worried, angered, surprised); its verb stays reachable as a last sense
// ("(participle of preocupar) worry"), and its feminine and plural forms
// find it.
void AddSpanishParticiples(Direction& d, const Morphology& eng, const Morphology& spa) {
    FaultCount& fault = gFaults["Spanish participles used as adjectives opening their verb (preocupado: worry)"];
    std::unordered_map<string, string> englishParticiple;  // English verb -> its past participle
    for (const auto& [surface, a] : eng.forms)
        if (a.Pos() == "vblex" && a.tags.size() == 2 && a.tags[1] == "pp") englishParticiple.emplace(a.lemma, surface);
    const string adjective = "|" + std::to_string(WordNetPos(kPosAdjective));
    for (const auto& [key, surface] : spa.generated) {
        if (key.size() < 4 || key.compare(key.size() - 4, 4, "<pp>") != 0) continue;
        const string verb = key.substr(0, key.size() - 4);
        if (d.heads.count(surface)) continue;
        // The pronominal verb's first: the state the participle names is
        // mostly its (preocuparse: worried, cansarse: tired).
        vector<Translation> participles;
        std::unordered_set<string> taken;
        for (const string& lemma : {verb + "se", verb}) {
            const auto head = d.heads.find(lemma);
            if (head == d.heads.end()) continue;
            const auto sense = head->second.senses.find(kPosVerb);
            if (sense == head->second.senses.end()) continue;
            // The leading translations only: past the first whose
            // participle is no adjective the senses drift (seguir: follow,
            // track would make seguido "tracked").
            for (const Translation& t : sense->second.translations) {
                const auto pp = englishParticiple.find(t.text);
                if (pp == englishParticiple.end()) continue;  // a phrase (wake up)
                if (!gWordNetLemmas.count(pp->second + adjective)) break;
                if (participles.size() == 4 || !taken.insert(pp->second).second) continue;
                Translation x = t;
                x.text = pp->second;
                x.remark.clear();
                participles.push_back(x);
            }
        }
        if (participles.empty()) continue;
        ++fault.before;
        Head& h = d.HeadFor(surface);
        h.fromBilingual = true;
        Sense& s = h.senses[kPosAdjective];
        s.pos = kPosAdjective;
        s.order = ++d.order;
        s.translations = std::move(participles);
    }
}

// Whether an entry text lays out within the narrower window (replace
// mode's), every line inside its frame and no line lost.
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

struct OutEntry {
    string headword;  // code page 437
    string text;
    uint8_t code, extra, rank;
};

uint8_t VerbModel(const string& cpHeadword) {
    string w = cpHeadword;
    if (w.size() > 4 && w.compare(w.size() - 2, 2, "se") == 0) w.resize(w.size() - 2);
    if (w.size() < 3) return 0;
    const string end = w.substr(w.size() - 2);
    if (end == "ar") return fmt::kModelAr;
    if (end == "er") return fmt::kModelEr;
    if (end == "ir" || end == "\xA1r") return fmt::kModelIr;  // -ir, -ír
    return 0;
}

// The code byte heading a sense of a multi-sense entry: a Spanish noun of
// one gender is "m." or "f." (the layout's codes 13 and 14, as a
// dictionary abbreviates a masculine or feminine noun), so its gender is
// shown once, beside the sense and never as an item; a noun of either
// gender stays "Noun", its heading or its translations saying the rest.
char SenseCode(const Sense& s, uint8_t gender) {
    if (s.pos != kPosNoun) return char(s.pos);
    if (gender == kMasculineFlag) return char(kPosMasculineNoun);
    if (gender == kFeminineFlag) return char(kPosFeminineNoun);
    return char(s.pos);
}

// An abbreviation among the translations of a word that is none (may:
// "may.", mayo's; gentleman: "sres."; unit: "ud."), or a cut text ("hace...").
// A headword that is itself an abbreviation (all capitals, or ending in '.')
// keeps its own; the titles Mr., Mrs., Ms. and Dr. are words to type, and
// the curated table's choices stay.
bool LeakedAbbreviation(const string& headword, const Translation& t) {
    const string& s = t.text;
    if (t.preferred || s.empty() || s.back() != '.') return false;
    if (s == "Mr." || s == "Mrs." || s == "Ms." || s == "Dr.") return false;
    if (headword.back() == '.') return false;
    bool capitals = true;
    for (char c : headword) capitals &= !(c >= 'a' && c <= 'z');
    return !capitals;
}

// The part of speech of a headword that its sources left without one
// (FreeDict's), 0 when none can be told: a Spanish -ar, -er or -ir word
// (or its pronominal -se) whose translations include an English verb is a
// verb (besar: kiss); otherwise the one part of speech its language's
// analyser (or, for English, WordNet) knows the word in, when only one.
uint8_t InferredPos(const string& word, const Sense& s, bool toEnglish) {
    if (word.find(' ') != string::npos) return 0;
    string bare = word;
    if (toEnglish && bare.size() > 4 && bare.compare(bare.size() - 2, 2, "se") == 0) bare.resize(bare.size() - 2);
    const bool infinitive = bare.size() > 2 && (bare.compare(bare.size() - 2, 2, "ar") == 0 ||
                                                bare.compare(bare.size() - 2, 2, "er") == 0 ||
                                                bare.compare(bare.size() - 2, 2, "ir") == 0 ||
                                                bare.compare(bare.size() - 3, 3, "\xC3\xADr") == 0);
    if (toEnglish && infinitive)
        for (const Translation& t : s.translations) {
            const string en = t.text.rfind("to ", 0) == 0 ? t.text.substr(3) : t.text;
            if (gWordNetLemmas.count(en + "|2")) return kPosVerb;
        }
    const Morphology* m = toEnglish ? gSpanish : gEnglish;
    if (m) {
        const auto lp = m->lemmaPos.find(word);
        if (lp != m->lemmaPos.end() && lp->second.size() == 1 && *lp->second.begin()) return *lp->second.begin();
    }
    // The first translation's, when it is a word of one part of speech
    // only (bizcocho: biscuit, a noun; jadeante: breathless, an adjective).
    auto kindsOf = [&](const string& t) {
        std::set<uint8_t> kinds;
        if (toEnglish) {
            // WordNet writes a hyphenated compound apart or solid
            // (coffee-pot: coffeepot, safety-pin: safety pin).
            string apart = t, solid;
            std::replace(apart.begin(), apart.end(), '-', ' ');
            std::remove_copy(t.begin(), t.end(), std::back_inserter(solid), '-');
            for (const string& spelling : {t, apart, solid})
                for (uint8_t code : WordNetKinds(spelling)) kinds.insert(code);
        } else if (gSpanish) {
            const auto lp = gSpanish->lemmaPos.find(t);
            if (lp != gSpanish->lemmaPos.end()) kinds = lp->second;
        }
        kinds.erase(0);
        // A Spanish headword is a verb only as an infinitive (aguijón:
        // sting, the noun).
        if (toEnglish && !infinitive) kinds.erase(kPosVerb);
        return kinds;
    };
    if (!s.translations.empty()) {
        const std::set<uint8_t> kinds = kindsOf(s.translations[0].text);
        if (kinds.size() == 1) return *kinds.begin();
    }
    // Else the part of speech most of its translations can have, when one
    // has more than any other (bravo: brave, courageous, valiant are all
    // adjectives; canapé: couch, sofa both nouns).
    {
        std::map<uint8_t, int> votes;
        for (const Translation& t : s.translations)
            for (uint8_t code : kindsOf(t.text)) ++votes[code];
        uint8_t best = 0;
        int top = 0, second = 0;
        for (const auto& [code, n] : votes) {
            if (n > top) {
                second = top;
                top = n;
                best = code;
            } else if (n > second) {
                second = n;
            }
        }
        if (top > second) return best;
    }
    // A name: capitalised, and so are all its translations (Thames:
    // Támesis, Sajonia: Saxony).
    if (word[0] >= 'A' && word[0] <= 'Z' && !s.translations.empty()) {
        // A capital in UTF-8: A-Z, or Latin-1's À-Þ (Á, É, Ñ...).
        auto capital = [](const string& t) {
            return (!t.empty() && t[0] >= 'A' && t[0] <= 'Z') ||
                   (t.size() > 1 && t[0] == '\xC3' && uint8_t(t[1]) >= 0x80 && uint8_t(t[1]) <= 0x9E);
        };
        bool names = true;
        for (const Translation& t : s.translations) names &= capital(t.text);
        if (names) return kPosNoun;
    }
    if (!toEnglish) {
        const std::set<uint8_t> kinds = WordNetKinds(word);
        if (kinds.size() == 1) return *kinds.begin();
    }
    return 0;
}

vector<OutEntry> Finish(Direction& d) {
    vector<OutEntry> out;
    // Named references, not structured bindings: the lambdas below use
    // them, and clang before 16 cannot capture a structured binding.
    for (auto& head : d.heads) {
        const string& word = head.first;
        Head& h = head.second;
        OutEntry e;
        if (!ToCp437(word, e.headword) || !SoundText(e.headword, fmt::kMaxHeadword)) continue;
        vector<Sense*> senses;
        for (auto& sense : h.senses) {
            Sense& s = sense.second;
            if (s.translations.empty()) continue;
            // Sense weight: closed classes first, then WordNet usage of the
            // English word in this part of speech, then the files' order.
            // A closed class outranks the rest only with a pair both
            // sources give (both bilingual files, or one and FreeDict): que
            // is "that" before "than", sí "yes" before "himself".
            double w = 0;
            bool agreed = false;
            for (const Translation& t : s.translations) agreed |= (t.primary && t.inverse) || ((t.primary || t.inverse) && t.confirmed);
            if (ClosedClass(s.pos) && agreed) w = 1e7;
            else if (!d.toEnglish) w = WordNetCount(word, s.pos);
            else
                for (const Translation& t : s.translations)
                    if (t.primary && t.inverse) w = std::max(w, t.count);
            // Into English, a sense that FreeDict confirms (one of its
            // translations both FreeDict and a bilingual file give) comes
            // before one it does not: the counts above are of the English
            // words, and say nothing of how the Spanish word is used
            // (periódico: newspaper before periodic, primo: cousin before
            // prime, vale: okay before voucher). Into Spanish WordNet
            // counts the headword's own senses, a better witness.
            if (d.toEnglish && s.pos != 0 && !(ClosedClass(s.pos) && agreed))
                for (const Translation& t : s.translations)
                    if (t.confirmed && (t.primary || t.inverse)) {
                        w += 1e6;
                        break;
                    }
            if (s.pos == 0) w = -1;  // FreeDict's senses of unknown kind last
            if (s.preferred) w = 1e8;  // the curated table's sense before all
            s.weight = w;
            // Into Spanish: a translation that both files give first; then,
            // in open word classes, one that FreeDict gives as well; then
            // the one whose own most common English sense is this word;
            // then the files' order. Tables of
            // our own come before all, FreeDict's additions after.
            const bool closed = ClosedClass(s.pos) || s.pos == kPosPronoun;
            auto key = [&](const Translation& t) {
                if (t.count >= 1e9) return std::make_tuple(-1, 0, 0);
                if (!t.primary && !t.inverse) return std::make_tuple(9, 0, 0);
                const int tier = t.primary && t.inverse ? 0 : t.primary ? 1 : 2;
                if (closed) return std::make_tuple(tier, 0, 0);
                return std::make_tuple(t.confirmed ? 0 : 1, tier, EnglishRank(t.text, s.pos, word));
            };
            if (!d.toEnglish)
                std::stable_sort(s.translations.begin(), s.translations.end(),
                                 [&](const Translation& a, const Translation& b) {
                                     if (a.preferred != b.preferred) return a.preferred;
                                     const auto ka = key(a), kb = key(b);
                                     if (ka != kb) return ka < kb;
                                     return a.order < b.order;
                                 });
            else
            std::stable_sort(s.translations.begin(), s.translations.end(),
                             [&](const Translation& a, const Translation& b) {
                                 if (a.preferred != b.preferred) return a.preferred;
                                 // Our tables first, in their own order.
                                 if ((a.count >= 1e9) != (b.count >= 1e9)) return a.count >= 1e9;
                                 if (a.count >= 1e9) return a.order < b.order;
                                 const int ka = (a.primary && a.inverse) ? 0 : a.primary ? 1 : a.inverse ? 2 : 3;
                                 const int kb = (b.primary && b.inverse) ? 0 : b.primary ? 1 : b.inverse ? 2 : 3;
                                 if (ka != kb) return ka < kb;
                                 // FreeDict's confirmation before WordNet's
                                 // sparse counts (carne: meat before flesh).
                                 if (ka < 3 && a.confirmed != b.confirmed) return a.confirmed;
                                 if (d.toEnglish && ka < 3 && a.count != b.count) return a.count > b.count;
                                 return a.order < b.order;
                             });
            senses.push_back(&s);
        }
        if (senses.empty()) continue;
        std::stable_sort(senses.begin(), senses.end(), [](const Sense* a, const Sense* b) {
            if (a->weight != b->weight) return a->weight > b->weight;
            return a->order < b->order;
        });
        // A sense of unknown kind joins the first when there are others.
        if (senses.size() > 1 && senses.back()->pos == 0) {
            Sense* extra = senses.back();
            senses.pop_back();
            for (Translation& t : extra->translations) senses[0]->translations.push_back(t);
        }
        if (senses.size() > size_t(kMaxSenses)) senses.resize(kMaxSenses);
        if (senses.size() == 1 && senses[0]->pos == 0) {
            FaultCount& fault = gFaults[d.toEnglish ? "Spanish headwords without a part of speech"
                                                    : "English headwords without a part of speech"];
            ++fault.before;
            fault.why = "no source classes them, and neither their form nor their translations tell: words that are "
                        "nouns and adjectives alike (Englishman: ingl\u00e9s, Danish), translations of several kinds "
                        "(timid: t\u00edmido, miedo)";
            senses[0]->pos = InferredPos(word, *senses[0], d.toEnglish);
        }
        // Senses whose every translation is left out (may's "may.", an
        // abbreviation) go, not the entry.
        senses.erase(std::remove_if(senses.begin(), senses.end(),
                                    [&](const Sense* s) {
                                        for (const Translation& t : s->translations) {
                                            string cp;
                                            if (ToCp437(t.text, cp) && SoundText(cp, 60) && !LeakedAbbreviation(word, t))
                                                return false;
                                        }
                                        for (const Translation& t : s->translations)
                                            if (LeakedAbbreviation(word, t)) ++gFaults["abbreviations in the entries of words"].before;
                                        return true;
                                    }),
                     senses.end());
        if (senses.empty()) continue;
        const bool multi = senses.size() > 1;
        // Sense texts, cut to fit the 255 characters of an entry.
        vector<vector<string>> items(senses.size());
        for (size_t k = 0; k < senses.size(); ++k) {
            // The headword's gender goes into the entry's code, shown with
            // its part of speech, never as an item of its own.
            if (d.toEnglish && senses[k]->pos == kPosNoun && h.gender) ++gFaults["bare gender items"].before;
            for (const Translation& t : senses[k]->translations) {
                string cp, remark = t.remark;
                if (!ToCp437(t.text, cp) || !SoundText(cp, 60)) continue;
                if (LeakedAbbreviation(word, t)) {
                    ++gFaults["abbreviations in the entries of words"].before;
                    continue;
                }
                // Into Spanish, every noun translation with its gender.
                if (!d.toEnglish && senses[k]->pos == kPosNoun) {
                    FaultCount& missing = gFaults["Spanish noun translations without gender"];
                    missing.why = "mostly names (Atenas, Juan XXI, Islas Marshall), which a dictionary gives no gender, "
                                  "and a few plural or rare nouns the analyser does not know (verduras, vascuence)";
                    if (remark.empty()) {
                        ++missing.before;
                        remark = AnalyserGender(t.text, *gSpanish);
                        // A noun phrase has the gender of its head, its first
                        // word (cuenta bancaria, tabla de planchar).
                        const size_t blank = t.text.find(' ');
                        if (remark.empty() && blank != string::npos) remark = AnalyserGender(t.text.substr(0, blank), *gSpanish);
                        if (remark.empty()) ++missing.after;
                    }
                }
                if (!remark.empty()) cp += " " + remark;
                if (std::find(items[k].begin(), items[k].end(), cp) == items[k].end())
                    items[k].push_back(cp);
            }
        }
        auto build = [&] {
            string text;
            for (size_t k = 0; k < senses.size(); ++k) {
                if (k) text += fmt::kSenseSeparator;
                if (multi) text += char(SenseCode(*senses[k], d.toEnglish ? h.gender : 0));
                for (size_t i = 0; i < items[k].size(); ++i) text += (i ? ", " : "") + items[k][i];
            }
            return text;
        };
        string text = build();
        while (text.size() > 255 || !FitsWindow(e.headword, text, multi)) {
            size_t longest = 0;
            for (size_t k = 1; k < items.size(); ++k)
                if (items[k].size() > items[longest].size()) longest = k;
            if (items[longest].size() <= 1) break;
            items[longest].pop_back();
            text = build();
        }
        bool empty = false;
        for (const auto& list : items) empty |= list.empty() || (list.size() == 1 && list[0][0] == '(');
        if (text.size() > 255 || empty) continue;
        e.text = text;
        const uint8_t first = senses[0]->pos;
        e.code = first ? first : 0xFF;
        bool verb = false;
        for (const Sense* s : senses) verb |= s->pos == kPosVerb;
        if (verb && e.code != 0xFF) e.code = uint8_t(e.code | fmt::kVerbFlag);
        // The gender of a noun headword rides in the high bits of its code
        // when its first sense is the noun (the window's heading shows it).
        if (d.toEnglish && first == kPosNoun) e.code = uint8_t(e.code | h.gender);
        e.extra = d.toEnglish && verb ? VerbModel(e.headword) : 0;
        double usage = d.toEnglish ? 0 : WordNetTotal(word);
        if (d.toEnglish)
            for (const Translation& t : senses[0]->translations)
                if (t.primary && t.inverse) usage = std::max(usage, t.count);
        if (h.fromBilingual) usage += 1;
        // Closed word classes hold the most frequent words of a language.
        if (ClosedClass(senses[0]->pos)) usage = std::max(usage, 1e6);
        e.rank = uint8_t(std::min(255.0, 20.0 * std::log2(1.0 + usage)));
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const OutEntry& a, const OutEntry& b) {
        return CompareDictionaryOrder(a.headword, b.headword) < 0;
    });
    return out;
}

// The verb pass of verb_pass.cpp over the Spanish entries.
bool AssignVerbModels(vector<OutEntry>& entries, const Morphology& spa, const string& apertium,
                      const string& reportPath) {
    std::unordered_map<string, string> tags;  // lemma -> its verb tag
    for (const auto& [surface, a] : spa.forms)
        if (a.Pos().rfind("vb", 0) == 0) tags.emplace(a.lemma, a.Pos());
    VerbPassSources sources;
    sources.generator = apertium + "/eng-spa.autogen.bin";
    sources.verbTag = [&](const string& lemma) {
        const auto it = tags.find(lemma);
        return it == tags.end() ? string() : it->second;
    };
    sources.englishVerb = [](const string& word) { return gWordNetLemmas.count(word + "|2") > 0; };
    vector<VerbPassEntry> view;
    for (OutEntry& e : entries) view.push_back({&e.headword, &e.text, &e.code, &e.extra});
    VerbPassResult r;
    const auto start = std::chrono::steady_clock::now();
    if (!RunVerbPass(view, sources, reportPath, r)) return false;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double compared = r.compared ? double(r.compared) : 1.0;
    std::printf("dictc: %zu verbs (%zu infinitives made verbs); %zu of %zu simple forms as the generator "
                "gives them (%.3f%%), %zu more where the generator is wrong (%.3f%% together), %zu ours; "
                "listed in %s (%.1f s)\n",
                r.verbs, r.marked, r.agreeing, r.compared, 100.0 * r.agreeing / compared, r.referenceFaults,
                100.0 * (r.agreeing + r.referenceFaults) / compared, r.disagreements - r.referenceFaults,
                reportPath.c_str(), seconds);
    return true;
}

struct OutForm {
    string form;      // code page 437
    uint16_t entry;   // 1-based
    uint8_t rank;
    bool rare;        // only an accented imperative (ser's "s\x82", beside saber's)
    bool subjunctive = false;  // only a subjunctive, beside a word that is no verb (mejorar's mejores)
};


const std::map<string, string>* gAmerican = nullptr;  // British spelling -> American, once known

// A Spanish verb form ending in a vowel, stressed on its last but one
// syllable, spelt as it is when a pronoun is written onto it: the accent
// goes on that syllable (sienta: siénta-te, cuida: cuída-te, sigue:
// sígue-me). Empty for a word of one syllable or one that has an accent.
// Vowels next to each other are one syllable unless both are strong
// (a, e, o); in one of two weak vowels the second is stressed (cuida);
// the u of qu and gu before e or i is silent.
string StressedBeforePronoun(const string& utf8) {
    string w;
    if (!ToCp437(utf8, w) || w.empty()) return "";
    auto vowel = [](char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; };
    auto strong = [](char c) { return c == 'a' || c == 'e' || c == 'o'; };
    for (char c : w)
        if (uint8_t(c) >= 0x80) return "";  // an accent already, or a letter we leave alone
    if (!vowel(w.back())) return "";
    // The syllables' vowel groups, as [first, last] positions.
    vector<std::pair<size_t, size_t>> nuclei;
    for (size_t i = 0; i < w.size(); ++i) {
        if (!vowel(w[i])) continue;
        const bool silent = w[i] == 'u' && i > 0 && (w[i - 1] == 'q' || w[i - 1] == 'g') && i + 1 < w.size() &&
                            (w[i + 1] == 'e' || w[i + 1] == 'i');
        if (silent) continue;
        if (!nuclei.empty() && nuclei.back().second + 1 == i && !(strong(w[i]) && strong(w[i - 1])))
            nuclei.back().second = i;
        else
            nuclei.push_back({i, i});
    }
    if (nuclei.size() < 2) return "";
    const auto [first, last] = nuclei[nuclei.size() - 2];
    size_t at = last;
    for (size_t i = first; i <= last; ++i)
        if (strong(w[i])) at = i;
    static const std::map<char, char> kAccented = {
        {'a', '\xA0'}, {'e', '\x82'}, {'i', '\xA1'}, {'o', '\xA2'}, {'u', '\xA3'}};
    w[at] = kAccented.at(w[at]);
    return Cp437ToUtf8(w);
}

// A Spanish verb the analyser does not know (besar, callar, desayunar:
// FreeDict's or the curated table's) has no forms of its own, so "besó" or
// "cállate" found nothing. Its simple tenses, participle and gerund come
// from its conjugation model instead (the verb screen's own conjugator).
// A pronominal verb whose plain verb is a headword is left to it (llamo
// is llamar's).
template <typename Add>
void AddConjugatedForms(const vector<OutEntry>& entries, const Morphology& m,
                        const std::unordered_map<string, size_t>& byHeadword, Add add) {
    FaultCount& fault = gFaults["Spanish verbs without inflected forms (the analyser lacks them: besar)"];
    for (const OutEntry& e : entries) {
        if (!IsPartOfSpeech(e.code, kPosVerb) || !e.extra || e.headword.find(' ') != string::npos) continue;
        string bare = e.headword;
        const bool pronominal = bare.size() > 4 && bare.compare(bare.size() - 2, 2, "se") == 0;
        if (pronominal) bare.resize(bare.size() - 2);
        if (pronominal && byHeadword.count(bare)) continue;
        // A verb the analyser knows keeps its forms, and gains those of its
        // model where the two differ: the analyser conjugates a few verbs
        // as regular (acostar: acosto), which their model does not.
        if (!m.lemmaPos.count(Cp437ToUtf8(bare))) ++fault.before;
        const string lemma = Cp437ToUtf8(e.headword);
        auto last = [](const verbs::VerbForm& f) {
            const std::string_view v = f.View();
            const size_t blank = v.rfind(' ');
            return Cp437ToUtf8(blank == std::string_view::npos ? v : v.substr(blank + 1));
        };
        for (uint16_t tense = 1; tense <= verbs::kSimpleTenseCount; ++tense)
            for (const bool ra : {true, false}) {
                if (!ra && tense != verbs::kPastSubjunctive) continue;
                verbs::VerbForm forms[verbs::kPersonCount];
                verbs::ConjugateInfinitive(bare, e.extra, tense, ra, forms);
                // Tenses 6 and 7 are the subjunctives, marked as the analyser's are (see Forms).
                for (const verbs::VerbForm& f : forms) add(last(f), lemma, false, tense >= 6);
            }
        // The participle from a compound tense (he hablado); the gerund by
        // rule, as the analyser knows every verb of an irregular one.
        verbs::VerbForm perfect[verbs::kPersonCount];
        verbs::ConjugateInfinitive(bare, e.extra, verbs::kSimpleTenseCount + 1, true, perfect);
        add(last(perfect[0]), lemma, false);
        const string stem = Cp437ToUtf8(bare.substr(0, bare.size() - 2));
        const bool ar = bare.compare(bare.size() - 2, 2, "ar") == 0;
        add(stem + (ar ? "ando" : "iendo"), lemma, false);
        // The vosotros imperative (callad), the one the tenses lack.
        add(Cp437ToUtf8(bare.substr(0, bare.size() - 1)) + "d", lemma, false);
    }
}

// An English verb the analyser knows only as a noun, or not at all (lie:
// mentir, stare, oppose: the curated table's; lift: FreeDict's), had no
// forms, so "lied" or "staring" found nothing. Its regular forms are made
// by the spelling rules: -s/-es/-ies, -ed/-d/-ied, -ing (dropping a final
// e, lie: lying), a final consonant doubled after one vowel in a word of
// one syllable (stop: stopped). Irregular forms come from WordNet's lists.
template <typename Add>
void AddEnglishVerbForms(const vector<OutEntry>& entries, const Morphology& m, Add add) {
    FaultCount& fault = gFaults["English verbs without inflected forms (the analyser lacks the verb: lie, stare)"];
    auto vowel = [](char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; };
    // A headword that is itself a form of another verb (washing, broken:
    // the derived headwords) takes no forms.
    std::unordered_set<string> verbForms;
    for (const auto& [surface, a] : m.forms)
        if (a.Pos() == "vblex" && a.lemma != surface) verbForms.insert(surface);
    for (const OutEntry& e : entries) {
        const string& w = e.headword;
        if (!IsPartOfSpeech(e.code, kPosVerb) || w.size() < 2 || !std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }) ||
            verbForms.count(w))
            continue;
        const auto known = m.lemmaPos.find(w);
        if (known != m.lemmaPos.end() && known->second.count(kPosVerb)) continue;
        ++fault.before;
        const size_t n = w.size();
        const char last = w[n - 1];
        int vowelGroups = 0;
        for (size_t i = 0; i < n; ++i) vowelGroups += vowel(w[i]) && (i == 0 || !vowel(w[i - 1]));
        const bool doubles = vowelGroups == 1 && n >= 3 && !vowel(last) && last != 'w' && last != 'x' &&
                             last != 'y' && vowel(w[n - 2]) && !vowel(w[n - 3]);
        const bool consonantY = last == 'y' && !vowel(w[n - 2]);
        string s = w, ed = w, ing = w;
        if (consonantY) s = w.substr(0, n - 1) + "ies";
        else if (last == 's' || last == 'x' || last == 'z' || w.compare(n - 2, 2, "ch") == 0 || w.compare(n - 2, 2, "sh") == 0)
            s += "es";
        else s += "s";
        if (consonantY) ed = w.substr(0, n - 1) + "ied";
        else if (last == 'e') ed += "d";
        else if (doubles) ed += string(1, last) + "ed";
        else ed += "ed";
        if (w.compare(n - 2, 2, "ie") == 0) ing = w.substr(0, n - 2) + "ying";
        else if (last == 'e' && w[n - 2] != 'e' && w[n - 2] != 'y' && w[n - 2] != 'o') ing = w.substr(0, n - 1) + "ing";
        else if (doubles) ing += string(1, last) + "ing";
        else ing += "ing";
        for (const string& form : {s, ed, ing}) add(form, w, false);
    }
}

vector<OutForm> Forms(const vector<OutEntry>& entries, const Morphology& m, bool spanish,
                      const vector<std::pair<string, string>>& irregular) {
    std::unordered_map<string, size_t> byHeadword;  // exact headword -> index
    std::unordered_set<string> folded;
    for (size_t i = 0; i < entries.size(); ++i) {
        byHeadword.emplace(entries[i].headword, i);
        folded.insert(FoldKey(entries[i].headword));
    }
    std::map<std::pair<string, size_t>, size_t> seen;  // (form, entry) -> index in out
    vector<OutForm> out;
    // A form whose spelling without accents is a headword is kept: the
    // search takes an exact spelling first (est\xA0 is estar's, not este's).
    // A form spelt exactly as its own headword adds nothing.
    FaultCount& lost = gFaults[spanish ? "Spanish forms lost to a headword" : "English forms lost to a headword"];
    std::set<std::pair<string, size_t>> lostBefore;
    auto add = [&](const string& formUtf8, const string& lemmaUtf8, bool rare, bool subjunctive = false) {
        string form, lemma;
        if (!ToCp437(formUtf8, form) || !ToCp437(lemmaUtf8, lemma)) return;
        if (form.empty() || form.size() > size_t(fmt::kMaxHeadword)) return;
        auto it = byHeadword.find(lemma);
        if (it == byHeadword.end()) it = byHeadword.find(FoldKey(lemma));
        // A British lemma's forms (theatres) find its American headword.
        if (it == byHeadword.end() && !spanish && gAmerican) it = byHeadword.find(American(lemma, *gAmerican));
        if (it == byHeadword.end()) return;
        if (form == entries[it->second].headword) return;
        if (folded.count(FoldKey(form)) && FoldKey(form) != FoldKey(entries[it->second].headword))
            if (lostBefore.insert({FoldKey(form), it->second}).second) ++lost.before;
        const auto [at, fresh] = seen.emplace(std::make_pair(form, it->second), out.size());
        if (!fresh) {
            out[at->second].rare &= rare;
            out[at->second].subjunctive &= subjunctive;
            return;
        }
        out.push_back({form, uint16_t(it->second + 1), entries[it->second].rank, rare, subjunctive});
    };
    for (const auto& [surface, a] : m.forms) {
        string lemma = a.lemma;
        if (spanish && a.Pos() == "n" && a.Has("f")) {
            const auto f = m.feminine.find(a.lemma + "<n><f>");
            if (f != m.feminine.end() && byHeadword.count(Utf8ToCp437(f->second))) lemma = f->second;
        }
        // A participle's feminine and plural (preocupadas) find the
        // participle when it is a headword (preocupado); the masculine
        // singular stays a form of its verb, which gives the headword its
        // verb sense.
        if (spanish && a.Pos() == "vblex" && a.Has("pp") && !(a.Has("m") && a.Has("sg"))) {
            const auto pp = m.generated.find(a.lemma + "<pp>");
            const auto at = pp == m.generated.end() ? byHeadword.end() : byHeadword.find(Utf8ToCp437(pp->second));
            if (at != byHeadword.end() && (entries[at->second].code & 0x1F) == kPosAdjective) lemma = pp->second;
        }
        // An accented imperative yields to another verb's form spelt the
        // same (s\x82 is saber's before ser's); unaccented ones keep their
        // rank, as the verb part of di-me-lo needs decir's di.
        const bool rare = a.Has("imp") && std::any_of(surface.begin(), surface.end(),
                                                      [](char c) { return uint8_t(c) >= 0x80; });
        // So may a subjunctive (below).
        const bool subjunctive = spanish && (a.Has("prs") || a.Has("pis"));
        add(surface, lemma, rare, subjunctive);
        if (!spanish) add(Lower(surface), lemma, rare);
        // A tú imperative as it is spelt before a pronoun written onto it
        // (sienta in siéntate, levanta in levántate): the search finds the
        // verb part of siéntate spelt so, sentar's and not sentir's (whose
        // sienta is the usted imperative). Marked rare, so never before
        // another word.
        if (spanish && a.Has("imp") && a.Has("p2") && a.Has("sg")) {
            const string stressed = StressedBeforePronoun(surface);
            if (!stressed.empty()) add(stressed, lemma, true);
        }
    }
    for (const auto& [form, lemma] : irregular) add(form, lemma, false);
    if (spanish) AddConjugatedForms(entries, m, byHeadword, add);
    else AddEnglishVerbForms(entries, m, add);
    // A subjunctive yields only to a word that is no verb (mejores is
    // mejor's plural before mejorar's subjunctive); between verbs the rank
    // decides as before (vayamos stays ir's).
    {
        std::unordered_set<string> withOtherWord;
        for (const OutForm& f : out)
            if (!IsPartOfSpeech(entries[f.entry - 1].code, kPosVerb)) withOtherWord.insert(FoldKey(f.form));
        for (OutForm& f : out) f.subjunctive &= withOtherWord.count(FoldKey(f.form)) > 0;
    }
    std::sort(out.begin(), out.end(), [](const OutForm& a, const OutForm& b) {
        const int c = CompareFolded(a.form, b.form);
        if (c) return c < 0;
        if (a.rare != b.rare) return b.rare;
        if (a.subjunctive != b.subjunctive) return b.subjunctive;
        if (a.rank != b.rank) return a.rank > b.rank;
        return a.entry < b.entry;
    });
    return out;
}

// The items of the verb sense of an entry's text, at most max of them.
vector<string> VerbItems(const OutEntry& e, size_t max) {
    const string senses = e.text.substr(0, e.text.find(fmt::kExamplesMark));
    string verb;
    if (senses.find(fmt::kSenseSeparator) == string::npos) {
        if (e.code != 0xFF && (e.code & 0x1F) == kPosVerb) verb = senses;
    } else {
        std::stringstream in(senses);
        string piece;
        while (std::getline(in, piece, fmt::kSenseSeparator))
            if (!piece.empty() && uint8_t(piece[0]) == kPosVerb) {
                verb = piece.substr(1);
                break;
            }
    }
    vector<string> items;
    size_t start = 0;
    while (start < verb.size() && items.size() < max) {
        const size_t end = std::min(verb.find(", ", start), verb.size());
        if (end > start && verb[start] != '(') items.push_back(verb.substr(start, end - start));
        start = end + 2;
    }
    return items;
}

// A headword that is also a form of another word's verb (English found,
// left, saw; Spanish vino, como, era, fuera) gets one more sense, last: that
// verb's first translations, the first opened by a remark naming the verb
// ("(past of find) encontrar", "(form of venir) come"), so that both words
// show at once. The sense
// is a Verb sense of the entry's text only: the entry does not become a
// verb of the conjugator (its code keeps its verb flag as it was).
void AddFormSenses(vector<OutEntry>& entries, const vector<OutForm>& forms, const Morphology& m,
                   bool spanish) {
    FaultCount& fault = gFaults[spanish ? "Spanish headwords without the sense of the verb they are a form of"
                                        : "English headwords without the sense of the verb they are a form of"];
    std::unordered_map<string, size_t> byHeadword;
    for (size_t i = 0; i < entries.size(); ++i) byHeadword.emplace(entries[i].headword, i);
    // What each form is of its verb, by (form, lemma), from the analyser.
    std::map<std::pair<string, string>, std::set<string>> tagsOf;
    for (const auto& [surface, a] : m.forms) {
        if (a.Pos().rfind("vb", 0) != 0 || a.lemma == surface) continue;
        const string cp = Utf8ToCp437(surface);
        if (!byHeadword.count(cp)) continue;
        std::set<string>& tags = tagsOf[{cp, Utf8ToCp437(a.lemma)}];
        for (const string& t : a.tags) tags.insert(t);
    }
    // English irregular forms the analyser lacks: a past, or an -ing form.
    for (const auto& [formUtf8, lemma] : spanish ? vector<std::pair<string, string>>{} : gIrregularVerbForms) {
        const string cp = Utf8ToCp437(formUtf8);
        if (!byHeadword.count(cp) || formUtf8 == lemma) continue;
        const bool ing = formUtf8.size() > 3 && formUtf8.compare(formUtf8.size() - 3, 3, "ing") == 0;
        tagsOf[{cp, Utf8ToCp437(lemma)}].insert(ing ? "ger" : "past");
    }
    std::unordered_set<string> done;  // headwords given their sense
    for (const OutForm& form : forms) {
        // The records of a form come in order of preference: the first
        // that names another word's verb is the one.
        if (form.rare || done.count(form.form)) continue;
        const auto self = byHeadword.find(form.form);
        if (self == byHeadword.end()) continue;
        OutEntry& e = entries[self->second];
        const OutEntry& verb = entries[form.entry - 1];
        if (size_t(form.entry - 1) == self->second || !IsPartOfSpeech(verb.code, kPosVerb)) continue;
        const auto tags = tagsOf.find({form.form, verb.headword});
        if (tags == tagsOf.end()) continue;  // a plural or feminine, no verb form
        done.insert(form.form);
        ++fault.before;
        const vector<string> items = VerbItems(verb, 3);
        const string senses = e.text.substr(0, e.text.find(fmt::kExamplesMark));
        const string examples = e.text.size() > senses.size() ? e.text.substr(senses.size()) : string();
        const bool multi = senses.find(fmt::kSenseSeparator) != string::npos;
        size_t senseCount = 1;
        for (char c : senses) senseCount += c == fmt::kSenseSeparator;
        if (items.empty() || senseCount >= size_t(kMaxSenses) || (!multi && e.code == 0xFF)) {
            ++fault.after;
            continue;
        }
        const std::set<string>& t = tags->second;
        const char* label = spanish ? "form of " : t.count("past") ? "past of " : t.count("pp") ? "past participle of "
                                                  : t.count("ger") ? "-ing form of " : "form of ";
        string head = multi ? senses : string(1, char(e.code & 0x1F)) + senses;
        if (!multi && (e.code & 0x1F) == kPosNoun) {
            const uint8_t g = e.code & (kMasculineFlag | kFeminineFlag);
            if (g == kMasculineFlag) head[0] = char(kPosMasculineNoun);
            if (g == kFeminineFlag) head[0] = char(kPosFeminineNoun);
        }
        bool added = false;
        for (size_t n = items.size(); n >= 1 && !added; --n) {
            // The remark opens the first translation ("(past of find)
            // encontrar"), never an item of its own that would read as one.
            string text = head + fmt::kSenseSeparator + char(kPosVerb) + "(" + label + verb.headword + ") " + items[0];
            for (size_t i = 1; i < n; ++i) text += ", " + items[i];
            if (text.size() + examples.size() <= 255 && FitsWindow(e.headword, text, true)) {
                e.text = text + examples;
                added = true;
            }
        }
        if (!added) ++fault.after;
    }
}

// The compound numbers 21 to 99, which neither source gives soundly: the
// bilingual files' compounds are dropped on reading (they are mostly
// generated noise, and give the archaic "veinte y un" for twenty-one), so
// they are written here, as a grammar gives them: twenty-one is veintiuno
// (one word up to 29, with its accent in veintidós, veintitrés,
// veintiséis), thirty-two is treinta y dos.
vector<std::pair<string, string>> CompoundNumbers() {
    static const char* const kUnitsEn[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    static const char* const kUnitsEs[] = {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
    static const char* const kTwentiesEs[] = {"veintiuno",    "veintid\u00f3s", "veintitr\u00e9s",
                                              "veinticuatro", "veinticinco",    "veintis\u00e9is",
                                              "veintisiete",  "veintiocho",     "veintinueve"};
    static const char* const kTensEn[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    static const char* const kTensEs[] = {"veinte", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
    vector<std::pair<string, string>> numbers;  // English, Spanish (UTF-8)
    for (int t = 0; t < 8; ++t)
        for (int u = 0; u < 9; ++u)
            numbers.emplace_back(string(kTensEn[t]) + "-" + kUnitsEn[u],
                                 t == 0 ? string(kTwentiesEs[u]) : string(kTensEs[t]) + " y " + kUnitsEs[u]);
    return numbers;
}

// ---------------------------------------------------------------------------
// Writing

void Put32(string& s, uint32_t at, uint32_t v) { byte_order::Put32(reinterpret_cast<uint8_t*>(&s[at]), v); }

bool WriteStore(const string& path, uint8_t direction, const vector<OutEntry>& entries,
                const vector<OutForm>& forms) {
    string file(fmt::kHeaderSize, '\0');
    std::memcpy(&file[0], fmt::kMagic, 8);
    file[fmt::kVersionAt] = char(fmt::kVersion & 0xFF);
    file[fmt::kVersionAt + 1] = char(fmt::kVersion >> 8);
    file[fmt::kDirectionAt] = char(direction);
    const uint32_t entryIndex = fmt::kHeaderSize;
    const uint32_t formIndex = entryIndex + 4 * uint32_t(entries.size());
    const uint32_t records = formIndex + 4 * uint32_t(forms.size());
    file.resize(records);
    uint32_t firstVerb = 0, lastVerb = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const OutEntry& e = entries[i];
        Put32(file, entryIndex + 4 * uint32_t(i), uint32_t(file.size()));
        file += char(e.code);
        file += char(e.extra);
        file += char(e.rank);
        file += char(e.headword.size());
        file += e.headword;
        file += char(e.text.size());
        file += e.text;
        if (e.code == 0xFF)
            ++gFaults[direction == 1 ? "Spanish headwords without a part of speech"
                                     : "English headwords without a part of speech"].after;
        if (IsPartOfSpeech(e.code, kPosVerb)) {
            if (!firstVerb) firstVerb = uint32_t(i + 1);
            lastVerb = uint32_t(i + 1);
        }
    }
    for (size_t i = 0; i < forms.size(); ++i) {
        Put32(file, formIndex + 4 * uint32_t(i), uint32_t(file.size()));
        file += char(forms[i].entry & 0xFF);
        file += char(forms[i].entry >> 8);
        file += char(forms[i].form.size());
        file += forms[i].form;
    }
    Put32(file, fmt::kEntryCountAt, uint32_t(entries.size()));
    Put32(file, fmt::kFormCountAt, uint32_t(forms.size()));
    Put32(file, fmt::kFirstVerbAt, firstVerb);
    Put32(file, fmt::kLastVerbAt, lastVerb);
    Put32(file, fmt::kEntryIndexAt, entryIndex);
    Put32(file, fmt::kFormIndexAt, formIndex);
    Put32(file, fmt::kRecordsAt, records);
    Put32(file, fmt::kFileSizeAt, uint32_t(file.size()));
    Put32(file, fmt::kChecksumAt,
          fmt::FileChecksum(reinterpret_cast<const uint8_t*>(file.data()), uint32_t(file.size())));
    // A new file renamed over the old one, so that a program that has the
    // old one mapped keeps reading it whole.
    const string temp = path + ".new";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0 || !ok) return false;
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// The fault counts, printed and written to path: one line each, the
// category, the count in the data as read and the count left.
// Every entry as a reader sees it, for review: one line each, the headword,
// a tab, its code's part of speech, a tab and the entry's text (its sense
// codes as "<n>"), in UTF-8; then the inflected forms, "form -> headword".
bool WriteListing(const string& path, const vector<OutEntry>& entries, const vector<OutForm>& forms) {
    std::ofstream out(path);
    for (const OutEntry& e : entries) {
        string text;
        for (unsigned char c : e.text) {
            if (c < 32) text += "<" + std::to_string(c) + ">";
            else text += char(c);
        }
        out << Cp437ToUtf8(e.headword) << '\t' << int(e.code & 0x3F) << '\t' << Cp437ToUtf8(text) << '\n';
    }
    for (const OutForm& f : forms)
        out << Cp437ToUtf8(f.form) << " -> " << Cp437ToUtf8(entries[f.entry - 1].headword) << '\n';
    out.close();
    if (!out) std::fprintf(stderr, "dictc: cannot write %s\n", path.c_str());
    return bool(out);
}

bool WriteFaultReport(const string& path) {
    std::ofstream out(path);
    out << "# category\tbefore\tafter\twhy some are left\n";
    for (const auto& [name, c] : gFaults) {
        const char* why = c.after ? c.why : "";
        out << name << '\t' << c.before << '\t' << c.after << '\t' << why << '\n';
        std::printf("dictc: %s: %zu before, %zu after%s%s\n", name.c_str(), c.before, c.after, *why ? ": " : "", why);
    }
    out.close();
    if (!out) std::fprintf(stderr, "dictc: cannot write %s\n", path.c_str());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    string outDir, apertium = "/usr/share/apertium/apertium-eng-spa", wordnet = "/usr/share/wordnet",
                   freedict = "/usr/share/dictd", verbReport, curatedPath, listingDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const string opt = argv[i];
        if (opt == "--out") outDir = argv[i + 1];
        else if (opt == "--apertium") apertium = argv[i + 1];
        else if (opt == "--wordnet") wordnet = argv[i + 1];
        else if (opt == "--freedict") freedict = argv[i + 1];
        else if (opt == "--verb-report") verbReport = argv[i + 1];
        else if (opt == "--curated") curatedPath = argv[i + 1];
        else if (opt == "--listing") listingDir = argv[i + 1];
        else {
            std::fprintf(stderr, "dictc: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (outDir.empty() || curatedPath.empty()) {
        std::fprintf(stderr, "usage: dictc --out DIR --curated FILE [--apertium DIR] [--wordnet DIR] [--freedict DIR]"
                             " [--verb-report FILE] [--listing DIR]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    vector<std::pair<string, string>> irregular;
    ReadWordNet(wordnet, irregular);
    vector<Pair> engSpa, spaEng;
    Morphology eng, spa;
    if (!ReadBilingual(apertium + "/eng-spa.autobil.bin", engSpa) ||
        !ReadBilingual(apertium + "/spa-eng.autobil.bin", spaEng) ||
        !ReadMorphology(apertium + "/eng-spa.automorf.bin", false, eng) ||
        !ReadMorphology(apertium + "/spa-eng.automorf.bin", true, spa))
        return 1;
    vector<CuratedLine> curated;
    if (!ReadCurated(curatedPath, curated)) return 1;
    std::map<string, string> american;  // British spelling -> American
    if (!AmericanSpellings(eng, apertium, american)) return 1;
    gAmerican = &american;
    vector<std::pair<string, string>> britishForms;  // British headword -> American
    {
        // The English degrees of the Spanish words waiting for them.
        vector<string> units;
        for (const auto& [src, unit] : gDegreePairs) units.push_back("^" + unit + "$");
        vector<string> english;
        FaultCount& degrees = gFaults["Spanish comparatives without an entry (peor, mayor)"];
        if (!units.empty() && Generate(apertium + "/spa-eng_US.autogen.bin", units, english))
            for (size_t i = 0; i < english.size(); ++i) {
                ++degrees.before;
                if (english[i].empty() || english[i].find_first_of("#@*") != string::npos) {
                    ++degrees.after;
                    continue;
                }
                Pair p;
                p.src = gDegreePairs[i].first;
                p.tgt.lemma = english[i];
                p.tgt.tags = {"adj"};
                spaEng.push_back(p);
            }
    }
    const vector<std::pair<string, string>> compoundNumbers = CompoundNumbers();
    for (const auto& [english, spanish] : compoundNumbers) {
        Pair p;
        p.src = Analysis{english, {"num"}};
        p.tgt = Analysis{spanish, {"num"}};
        engSpa.push_back(p);
        std::swap(p.src, p.tgt);
        spaEng.push_back(p);
    }
    gSpanish = &spa;
    gEnglish = &eng;
    vector<FreeDictEntry> fdEngSpa, fdSpaEng;
    if (!ReadFreeDict(freedict + "/freedict-eng-spa", fdEngSpa) ||
        !ReadFreeDict(freedict + "/freedict-spa-eng", fdSpaEng))
        return 1;

    {
        for (const Pair& p : engSpa)
            gEnglishOf[SpanishDisplay(p.tgt, spa) + "|" + std::to_string(PosCode(p.tgt.Pos()))].insert(p.src.lemma);
        for (const Pair& p : spaEng)
            gEnglishOf[SpanishDisplay(p.src, spa) + "|" + std::to_string(PosCode(p.src.Pos()))].insert(p.tgt.lemma);
    }
    for (uint8_t dir = 0; dir < 2; ++dir) {
        Direction d;
        d.toEnglish = dir == 1;
        AddPronouns(d);
        AddPairs(d, dir == 0 ? engSpa : spaEng, true, spa);
        AddPairs(d, dir == 0 ? spaEng : engSpa, false, spa);
        if (dir == 0) AddDerivedForms(d, eng, spa);
        AddFreeDict(d, dir == 0 ? fdEngSpa : fdSpaEng, dir == 0 ? eng : spa, dir == 0 ? spa : eng);
        if (dir == 1) AddSpanishParticiples(d, eng, spa);
        ApplyCurated(d, curated, spa);
        UseAmericanSpelling(d, american, britishForms);
        vector<OutEntry> entries = Finish(d);
        if (entries.size() > fmt::kMaxEntries) {
            // Keep the most common headwords.
            vector<size_t> order(entries.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return entries[a].rank > entries[b].rank; });
            order.resize(fmt::kMaxEntries);
            std::sort(order.begin(), order.end());
            vector<OutEntry> kept;
            for (size_t i : order) kept.push_back(entries[i]);
            entries.swap(kept);
        }
        if (dir == 1 && !AssignVerbModels(entries, spa, apertium, verbReport.empty() ? outDir + "/verbs-report.txt" : verbReport))
            return 1;
        // The analyser makes impersonal "hay" a lemma of its own; it is
        // haber's present.
        const vector<std::pair<string, string>> spanishIrregular = {{"hay", "haber"}};
        vector<std::pair<string, string>> englishIrregular = irregular;
        for (const auto& [form, lemma] : irregular) englishIrregular.emplace_back(form, American(lemma, american));
        englishIrregular.insert(englishIrregular.end(), britishForms.begin(), britishForms.end());
        const vector<OutForm> forms = Forms(entries, dir == 0 ? eng : spa, dir == 1,
                                            dir == 0 ? englishIrregular : spanishIrregular);
        AddFormSenses(entries, forms, dir == 0 ? eng : spa, dir == 1);
        {
            FaultCount& numbers = gFaults[dir == 0 ? "English compound numbers 21-99 without an entry"
                                                   : "Spanish compound numbers 21-99 without an entry"];
            std::unordered_set<string> headwords;
            for (const OutEntry& e : entries) headwords.insert(e.headword);
            for (const auto& [english, spanish] : compoundNumbers) {
                ++numbers.before;  // the sources give none soundly (see CompoundNumbers)
                if (!headwords.count(Utf8ToCp437(dir == 0 ? english : spanish))) ++numbers.after;
            }
        }
        if (!listingDir.empty() &&
            !WriteListing(listingDir + (dir == 0 ? "/ENGSPAN.txt" : "/SPANENG.txt"), entries, forms))
            return 1;
        const string path = outDir + (dir == 0 ? "/ENGSPAN.DIC" : "/SPANENG.DIC");
        if (!WriteStore(path, dir, entries, forms)) {
            std::fprintf(stderr, "dictc: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("dictc: %s: %zu headwords, %zu inflected forms\n", path.c_str(), entries.size(),
                    forms.size());
    }
    if (!WriteFaultReport(outDir + "/dictc-report.txt")) return 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("dictc: done in %.1f s\n", seconds);
    return 0;
}
