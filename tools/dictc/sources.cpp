// Reading the sources (see sources.h).
//
// Reads: the compiled transducers of apertium-eng-spa (walked path by path
// with lttoolbox; its generators run through lt-proc, or inside the
// process through lttoolbox's library), WordNet's
// cntlist.rev, index.* and *.exc, FreeDict's .dict.dz and .index files.
// Writes: the Pairs and Morphologies the caller holds (with the Spanish
// comparatives' pairs), FreeDict's entries, WordNet's tables here (asked
// through WordNetCount and its kin), gEnglishSurfaces, gIrregularVerbForms,
// gIrregularNounForms,
// and the fault counts of FreeDict's cut compounds and of comparatives.
#include "sources.h"

#include <lttoolbox/alphabet.h>
#include <lttoolbox/file_utils.h>
#include <lttoolbox/fst_processor.h>
#include <lttoolbox/input_file.h>
#include <lttoolbox/transducer.h>
#include <unicode/unistr.h>
#include <unicode/ustdio.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unordered_map>


namespace dictc {

vector<std::pair<string, string>> gIrregularVerbForms;
vector<std::pair<string, string>> gIrregularNounForms;
std::unordered_set<string> gEnglishSurfaces;

namespace {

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

std::unordered_map<string, double> gWordNetCount;  // "lemma|digit" -> usage count
std::unordered_set<string> gWordNetLemmas;         // "lemma|digit" of every WordNet lemma

// Spanish words whose English is a degree of an adjective (peor: bad in
// the comparative), as the bilingual files give them: lemma, English
// lexical unit to generate ("bad<adj><sint><comp>").
vector<std::pair<Analysis, string>> gDegreePairs;

}  // namespace

// ---------------------------------------------------------------------------
// WordNet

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

bool WordNetKnows(const string& lemma, uint8_t pos) {
    return gWordNetLemmas.count(lemma + "|" + std::to_string(WordNetPos(pos))) > 0;
}

std::set<uint8_t> WordNetKinds(const string& lemma) {
    std::set<uint8_t> kinds;
    for (uint8_t code : {kPosNoun, kPosVerb, kPosAdjective, kPosAdverb})
        if (WordNetKnows(lemma, code)) kinds.insert(code);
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
            if (name[0] == 'n') gIrregularNounForms.emplace_back(form, lemma);
        }
    }
}

// ---------------------------------------------------------------------------
// Apertium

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

void AddDegreePairs(const string& apertium, vector<Pair>& spaEng) {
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

// The units go to four lt-proc processes side by side, a quarter each.
bool Generate(const string& generator, const vector<string>& units, vector<string>& out) {
    constexpr size_t kParts = 4;
    char dirName[] = "/tmp/dictc-verbs-XXXXXX";
    if (!mkdtemp(dirName)) return false;
    const string dir = dirName;
    const size_t per = (units.size() + kParts - 1) / kParts;
    string command;
    for (size_t k = 0; k < kParts; ++k) {
        std::ofstream in(dir + "/in" + std::to_string(k));
        for (size_t i = k * per; i < units.size() && i < (k + 1) * per; ++i) in << units[i] << '\n';
        command += "lt-proc -g '" + generator + "' < '" + dir + "/in" + std::to_string(k) + "' > '" + dir +
                   "/out" + std::to_string(k) + "' & ";
    }
    command += "wait";
    const int status = std::system(command.c_str());
    for (size_t k = 0; k < kParts; ++k) {
        std::ifstream result(dir + "/out" + std::to_string(k));
        string line;
        while (std::getline(result, line)) out.push_back(line);
        std::remove((dir + "/in" + std::to_string(k)).c_str());
        std::remove((dir + "/out" + std::to_string(k)).c_str());
    }
    ::rmdir(dir.c_str());
    return status == 0 && out.size() == units.size();
}

bool GenerateWithLibrary(const string& generator, const vector<string>& units, vector<string>& out) {
    FILE* f = std::fopen(generator.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "dictc: cannot read %s\n", generator.c_str());
        return false;
    }
    FSTProcessor fst;
    fst.load(f);
    std::fclose(f);
    fst.initGeneration();
    if (!fst.valid()) return false;
    // One stream of every unit, one a line, as lt-proc -g reads a file:
    // each unit's output then stands on its own line.
    string input;
    for (const string& u : units) input += u + "\n";
    if (input.empty()) return true;
    FILE* in = fmemopen(input.data(), input.size(), "r");
    char* buffer = nullptr;
    size_t length = 0;
    FILE* result = open_memstream(&buffer, &length);
    if (!in || !result) return false;
    UFILE* output = u_finit(result, nullptr, "UTF-8");
    InputFile reader;
    reader.wrap(in);
    fst.generation(reader, output);
    u_fclose(output);  // flushes into result
    std::fclose(result);
    const size_t before = out.size();
    std::istringstream lines(string(buffer, length));
    std::free(buffer);
    for (string line; std::getline(lines, line);) out.push_back(line);
    return out.size() - before == units.size();
}

string GeneratorUnit(const string& lemma, const string& tags) {
    string unit = "^";
    for (char c : lemma) {
        if (std::strchr("^$/<>@\\[]{}*", c)) unit += '\\';
        unit += c;
    }
    return unit + tags + "$";
}

// ---------------------------------------------------------------------------
// FreeDict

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
            for (string part : SplitTrimmed(tl, ',')) {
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

}  // namespace dictc
