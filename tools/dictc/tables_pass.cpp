// Our own tables (see tables_pass.h).
//
// Reads: tools/dictc/function_words.txt and the tables below; for the
// counts, a finished direction's entries.
// Writes: the Direction's table senses (Head::tableSenses, marked as ours by
// a count of 1e9), the compound numbers' pairs, and the fault counts of
// function words and compound numbers.
#include "tables_pass.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/cp437.h"
#include "store/entry_layout.h"

namespace dictc {

namespace {

// A remark of the table: in parentheses, short enough for a line of the
// narrower window whatever stands beside it (a remark is never broken), and
// without the characters that the entry layout reads as separators (',' ';')
// or as an example's colon.
bool SoundRemark(const string& r) {
    string cp;
    if (r.size() < 3 || r.front() != '(' || r.back() != ')' || !ToCp437(r, cp) || cp.size() > 50) return false;
    return r.find_first_of(",;:|#%~\\()", 1) == r.size() - 1;
}

// One item: "(lead) text (remark)", "text", or "(note)" alone.
string ParseItem(const string& field, TableItem& item) {
    string rest = Trim(field);
    if (!rest.empty() && rest[0] == '(') {
        const size_t close = rest.find(')');
        if (close == string::npos) return "a remark without its ')': " + field;
        item.lead = rest.substr(0, close + 1);
        rest = Trim(rest.substr(close + 1));
        if (!SoundRemark(item.lead)) return "a remark too long, or with a separator, colon or parenthesis inside: " + item.lead;
    }
    if (!rest.empty() && rest.back() == ')') {
        const size_t open = rest.rfind('(');
        if (open == string::npos) return "a remark without its '(': " + field;
        item.remark = rest.substr(open);
        rest = Trim(rest.substr(0, open));
        if (!SoundRemark(item.remark)) return "a remark too long, or with a separator, colon or parenthesis inside: " + item.remark;
    }
    item.text = rest;
    string cp;
    if (item.text.empty() ? item.lead.empty() || !item.remark.empty() : !SoundCp437(item.text, 60, cp))
        return "not an item (a translation, or a note in parentheses alone): " + field;
    return "";
}

// The items of a sense, split at the commas outside parentheses.
vector<string> SplitItems(const string& text) {
    vector<string> items;
    string current;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            items.push_back(Trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    items.push_back(Trim(current));
    return items;
}

// "tag: item, item / tag: item" into senses; an empty text, or a problem.
string ParseSenses(const string& text, vector<TableSense>& senses) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(" / ", start);
        if (end == string::npos) end = text.size();
        const string sense = Trim(text.substr(start, end - start));
        const size_t colon = sense.find(':');
        if (colon == string::npos) return "a sense without its part of speech: " + sense;
        TableSense ts;
        ts.pos = PosCode(Trim(sense.substr(0, colon)));
        if (!ts.pos) return "an unknown part of speech: " + sense.substr(0, colon);
        for (const string& field : SplitItems(sense.substr(colon + 1))) {
            TableItem item;
            const string problem = ParseItem(field, item);
            if (!problem.empty()) return problem;
            ts.items.push_back(item);
        }
        senses.push_back(std::move(ts));
        start = end + 3;
    }
    if (senses.size() > size_t(kMaxSenses)) return "more senses than an entry shows";
    return "";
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

}  // namespace

bool ReadFunctionWords(const string& path, vector<FunctionWord>& table) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "dictc: cannot read %s\n", path.c_str());
        return false;
    }
    string line, block;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const string trimmed = Trim(line);
        if (trimmed.rfind("# ----", 0) == 0) block = trimmed;
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const vector<string> f = SplitTrimmed(line, '|');
        string problem;
        FunctionWord w;
        if (f.size() != 4 || (f[0] != "en" && f[0] != "es") || f[1].empty() || f[2].empty() || f[3].empty())
            problem = "not a line of the table (DIRECTION | HEADWORD | SENSES | why)";
        else if (block.empty())
            problem = "a line before the first block";
        else {
            w.spanish = f[0] == "es";
            w.headword = f[1];
            w.why = f[3];
            w.block = block;
            if (f[2].rfind("= ", 0) == 0) {
                w.formOf = Trim(f[2].substr(2));
                if (w.formOf.empty()) problem = "a form of no headword";
            } else {
                problem = ParseSenses(f[2], w.senses);
            }
        }
        if (!problem.empty()) {
            std::fprintf(stderr, "dictc: %s:%d: %s\n", path.c_str(), number, problem.c_str());
            return false;
        }
        table.push_back(std::move(w));
    }
    return true;
}

void AddFunctionWords(Direction& d, const vector<FunctionWord>& table) {
    for (const FunctionWord& w : table) {
        if (w.spanish != d.toEnglish || w.senses.empty()) continue;
        Head& h = d.HeadFor(w.headword);
        h.fromBilingual = true;
        for (const TableSense& ts : w.senses) {
            Sense s;
            s.pos = ts.pos;
            s.order = ++d.order;
            s.weight = 0;
            for (const TableItem& item : ts.items) {
                Translation t{item.text, item.remark, true, true, 1e9, ++d.order};
                t.lead = item.lead;
                t.note = item.text.empty();
                s.translations.push_back(t);
            }
            h.tableSenses.push_back(std::move(s));
        }
    }
}

string TableFirstTranslation(const FunctionWord& w) {
    if (w.senses.empty()) return "";
    for (const TableItem& item : w.senses[0].items)
        if (!item.text.empty()) return item.text;
    return "";
}

void CheckFunctionWords(const vector<OutEntry>& entries, const vector<FunctionWord>& table, bool spanish) {
    FaultCount& fault = gFaults[spanish ? "Spanish function words whose first translation is not the table's"
                                        : "English function words whose first translation is not the table's"];
    fault.why = "the table's entry did not fit the window whole";
    std::unordered_map<string, const OutEntry*> byHeadword;
    for (const OutEntry& e : entries) byHeadword.emplace(e.headword, &e);
    for (const FunctionWord& w : table) {
        if (w.spanish != spanish || w.senses.empty()) continue;
        const auto it = byHeadword.find(Utf8ToCp437(w.headword));
        string typed = "(no entry)";
        if (it != byHeadword.end()) {
            // What replace mode types, laid out as it lays entries out.
            const OutEntry& e = *it->second;
            ParsedEntry parsed{};
            ParseEntry(ShortString(e.text), parsed);
            ShortString lines[kMaxEntryLines + 1];
            uint8_t count = 0;
            LayOutEntry(ShortString(e.headword), parsed, 73, lines, count);
            ShortString item = FirstSenseItemText(parsed, lines, count);
            // Without its remarks, as the insertion types it.
            string plain;
            int depth = 0;
            for (char c : string(item.View())) {
                if (c == '(') ++depth;
                else if (c == ')') depth = depth ? depth - 1 : 0;
                else if (!depth) plain += c;
            }
            typed = Cp437ToUtf8(Trim(plain));
        }
        if (typed != TableFirstTranslation(w)) {
            ++fault.after;
            std::fprintf(stderr, "dictc: function word %s types \"%s\", not the table's \"%s\"\n", w.headword.c_str(),
                         typed.c_str(), TableFirstTranslation(w).c_str());
        }
    }
}

vector<std::pair<string, string>> TableForms(const vector<FunctionWord>& table, bool spanish) {
    vector<std::pair<string, string>> forms;
    for (const FunctionWord& w : table)
        if (w.spanish == spanish && !w.formOf.empty()) forms.emplace_back(w.headword, w.formOf);
    return forms;
}

void AddCompoundNumbers(vector<Pair>& engSpa, vector<Pair>& spaEng) {
    for (const auto& [english, spanish] : CompoundNumbers()) {
        Pair p;
        p.src = Analysis{english, {"num"}};
        p.tgt = Analysis{spanish, {"num"}};
        engSpa.push_back(p);
        std::swap(p.src, p.tgt);
        spaEng.push_back(p);
    }
}

void CountCompoundNumbers(const vector<OutEntry>& entries, bool spanish) {
    FaultCount& numbers = gFaults[spanish ? "Spanish compound numbers 21-99 without an entry"
                                          : "English compound numbers 21-99 without an entry"];
    std::unordered_set<string> headwords;
    for (const OutEntry& e : entries) headwords.insert(e.headword);
    for (const auto& [english, spanishWord] : CompoundNumbers()) {
        ++numbers.before;  // the sources give none soundly (see CompoundNumbers)
        if (!headwords.count(Utf8ToCp437(spanish ? spanishWord : english))) ++numbers.after;
    }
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

}  // namespace dictc
