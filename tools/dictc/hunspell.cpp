// Debian's Spanish spelling dictionary read for its verbs (see hunspell.h).
//
// Of the affix file only the suffix rules count: "SFX flag strip add
// condition", the condition a pattern of letters and [...] or [^...]
// classes that the end of the word must match. The verb flags are R (the
// regular endings, stress off the stem), E (the stressed forms of a
// regular stem), I (the stressed forms of a changed stem: -ontar -uento,
// -iar -ío, -islar -íslo), X (the -ir and -er irregulars, whole) and D
// (the participle). An infinitive is a word ending in -ar, -er, -ir or
// -ír that carries R or X; a word listed twice has the flags of both.
#include "hunspell.h"

#include <fstream>
#include <sstream>

namespace dictc {

namespace {

// UTF-8 into code points and back.
std::u32string Decode(const string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        char32_t cp = c;
        int n = 1;
        if (c >= 0xF0) { cp = c & 0x07; n = 4; }
        else if (c >= 0xE0) { cp = c & 0x0F; n = 3; }
        else if (c >= 0xC0) { cp = c & 0x1F; n = 2; }
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

string Encode(const std::u32string& s) {
    string out;
    for (char32_t cp : s) {
        if (cp < 0x80) out.push_back(char(cp));
        else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

struct Rule {
    std::u32string strip, add;
    std::vector<std::u32string> condition;  // one class a position; a leading '^' negates
};

bool EndMatches(const std::u32string& word, const std::vector<std::u32string>& condition) {
    if (condition.size() > word.size()) return false;
    const size_t from = word.size() - condition.size();
    for (size_t k = 0; k < condition.size(); ++k) {
        const std::u32string& cls = condition[k];
        const char32_t c = word[from + k];
        if (cls == U".") continue;
        const bool negated = cls.size() > 1 && cls[0] == U'^';
        const bool in = (negated ? cls.substr(1) : cls).find(c) != std::u32string::npos;
        if (in == negated) return false;
    }
    return true;
}

std::vector<std::u32string> ParseCondition(const std::u32string& c) {
    std::vector<std::u32string> out;
    for (size_t i = 0; i < c.size(); ++i) {
        if (c[i] == U'[') {
            const size_t end = c.find(U']', i);
            out.push_back(c.substr(i + 1, end - i - 1));
            i = end;
        } else {
            out.push_back(std::u32string(1, c[i]));
        }
    }
    return out;
}

constexpr char32_t kVerbFlags[] = {U'R', U'E', U'I', U'X', U'D'};

}  // namespace

bool ReadSpellingVerbs(const string& directory, SpellingVerbs& out) {
    std::ifstream aff(directory + "/es_ES.aff"), dic(directory + "/es_ES.dic");
    if (!aff || !dic) return false;
    std::map<char32_t, std::vector<Rule>> rules;
    for (string line; std::getline(aff, line);) {
        std::istringstream in(line);
        string kind, flag, strip, add, condition;
        if (!(in >> kind >> flag >> strip >> add >> condition) || kind != "SFX") continue;
        const std::u32string f = Decode(flag);
        if (f.size() != 1) continue;
        bool verb = false;
        for (char32_t v : kVerbFlags) verb |= f[0] == v;
        if (!verb) continue;
        add = add.substr(0, add.find('/'));
        rules[f[0]].push_back({Decode(strip == "0" ? "" : strip), Decode(add == "0" ? "" : add),
                               ParseCondition(Decode(condition))});
    }
    std::map<string, std::u32string> flagsOf;
    string line;
    std::getline(dic, line);  // the count
    while (std::getline(dic, line)) {
        // A word listed without flags is a word too (quepo, yergo, diré).
        const size_t slash = line.find('/');
        out.listed.insert(line.substr(0, slash));
        if (slash == string::npos) continue;
        const string word = line.substr(0, slash);
        out.words.insert(word);
        const std::u32string w = Decode(word);
        if (w.size() < 3 || w.back() != U'r' || (w[w.size() - 2] != U'a' && w[w.size() - 2] != U'e' &&
                                                 w[w.size() - 2] != U'i' && w[w.size() - 2] != U'\u00ed'))
            continue;
        flagsOf[word] += Decode(line.substr(slash + 1));
    }
    for (const auto& [word, flags] : flagsOf) {
        if (flags.find(U'R') == std::u32string::npos && flags.find(U'X') == std::u32string::npos) continue;
        const std::u32string w = Decode(word);
        std::set<string>& forms = out.forms[word];
        for (char32_t f : kVerbFlags) {
            if (flags.find(f) == std::u32string::npos) continue;
            for (const Rule& r : rules[f]) {
                if (r.strip.size() > w.size() || w.compare(w.size() - r.strip.size(), r.strip.size(), r.strip) != 0 ||
                    !EndMatches(w, r.condition))
                    continue;
                std::u32string form = w.substr(0, w.size() - r.strip.size()) + r.add;
                // A word's first ie is written ye (errar: ierro is yerro).
                if (form.size() > 2 && form[0] == U'i' && form[1] == U'e') form[0] = U'y';
                forms.insert(Encode(form));
            }
        }
    }
    return !out.forms.empty();
}

bool ReadWordList(const string& path, std::set<string>& out) {
    std::ifstream in(path);
    if (!in) return false;
    for (string line; std::getline(in, line);)
        if (!line.empty()) out.insert(line);
    return true;
}

}  // namespace dictc
