// Our own tables (see tables_pass.h).
//
// Reads: the tables below; for the count of compound numbers, a finished
// direction's headwords.
// Writes: the Direction's pronoun, article and possessive senses (marked
// as ours by a count of 1e9, which the ranking pass puts first), the
// compound numbers' pairs, and the fault count of compound numbers.
#include "tables_pass.h"

#include <iterator>
#include <unordered_set>
#include <utility>

#include "platform/cp437.h"

namespace dictc {

namespace {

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
        for (string part : SplitTrimmed(table[i][1], ',')) {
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

void AddPronouns(Direction& d) {
    if (d.toEnglish) AddTable(d, kSpanishDeterminers, std::size(kSpanishDeterminers), kPosArticle);
    else AddTable(d, kEnglishDeterminers, std::size(kEnglishDeterminers), kPosArticle);
    if (d.toEnglish) AddTable(d, kSpanishPronouns, std::size(kSpanishPronouns), kPosPronoun);
    else AddTable(d, kEnglishPronouns, std::size(kEnglishPronouns), kPosPronoun);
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
