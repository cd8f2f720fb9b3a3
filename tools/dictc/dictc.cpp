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
//                     spelling of a British lemma, the comparatives),
//                     eng-spa.autogen.bin (the Spanish generator, against
//                     which the verb pass checks the conjugation models);
//                     the American English generator and the Spanish one
//                     also give the translations' inflected forms (houses,
//                     casas), through lttoolbox's library
//   hunspell-es       es_ES.aff/.dic: the verbs' conjugation classes (verb pass)
//   wspanish          /usr/share/dict/spanish: with hunspell-es, the second verb list
//   wordnet-base      cntlist.rev (usage counts, for ranking), verb.exc,
//                     noun.exc, adj.exc, adv.exc (irregular English forms),
//                     index.* (which English words exist)
//   dict-freedict-*   freedict-eng-spa and freedict-spa-eng (extra senses
//                     and headwords)
// and of our own: tools/dictc/curated.txt (preferred first translations,
// wrong pairs, misspelt headwords, genders and phrases, each with its
// reason), tools/dictc/function_words.txt (the function words of each
// language, whole: articles, contractions, pronouns, possessives,
// demonstratives, prepositions, conjunctions, auxiliaries; the English
// contractions as forms of what they stand for), and the small tables of
// tables_pass.cpp (compound numbers, women's words), and
// tools/dictc/plural_readings.txt (Spanish plurals that name a group of
// either sex, with the English typed for them: niños, children).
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
// The passes, in the order main runs them (each file opens with what it
// reads and what it writes):
//   model.{h,cpp}            the in-memory model every pass shares (pairs,
//                            analysers, headwords, senses, translations,
//                            entries, forms), the fault counts, and the
//                            helpers of parts of speech and text
//   sources.{h,cpp}          reading Apertium, WordNet and FreeDict, and
//                            running Apertium's generators
//   tables_pass.{h,cpp}      our own tables: the function words (read
//                            from function_words.txt), compound
//                            numbers, women's words
//   pairs_pass.{h,cpp}       the bilingual pairs made headwords, both files
//   derived_pass.{h,cpp}     headwords made from verb forms (running,
//                            broken; preocupado, after FreeDict's)
//   freedict_pass.{h,cpp}    FreeDict's extra headwords and translations
//   curated_pass.{h,cpp}     the curated table applied
//   spelling_pass.{h,cpp}    American spelling throughout
//   ranking_pass.{h,cpp}     senses and translations ordered, entry texts
//                            written and cut to fit, codes and ranks
//   verb_pass.{h,cpp}        each Spanish verb's conjugation model, checked
//                            against the Spanish generator
//   forms_pass.{h,cpp}       the inflected forms that find each entry
//   form_senses_pass.{h,cpp} the verb sense of a headword that is also a
//                            form of another word's verb (found, vino)
//   form_grammar_pass.{h,cpp} what each form is of its word (casas: a
//                            plural, went: a past)
//   inflection_pass.{h,cpp}  every translation's inflected forms in the
//                            other language (house: houses), once both
//                            directions are made
//   writing.{h,cpp}          the store files, the listing, the report
//   round_trip_pass.{h,cpp}  every one-word verb form of the file written,
//                            looked up as the verb key looks it up, leading
//                            back to its verb
//
// Usage: dictc --out DIR --curated FILE --function-words FILE [--apertium DIR]
//              [--wordnet DIR] [--freedict DIR] [--verb-report FILE] [--listing DIR]
//              [--plural-readings FILE]
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "curated_pass.h"
#include "derived_pass.h"
#include "form_grammar_pass.h"
#include "form_senses_pass.h"
#include "forms_pass.h"
#include "freedict_pass.h"
#include "inflection_pass.h"
#include "model.h"
#include "pairs_pass.h"
#include "ranking_pass.h"
#include "round_trip_pass.h"
#include "sources.h"
#include "spelling_pass.h"
#include "tables_pass.h"
#include "verb_pass.h"
#include "writing.h"

using namespace dictc;

int main(int argc, char** argv) {
    string outDir, apertium = "/usr/share/apertium/apertium-eng-spa", wordnet = "/usr/share/wordnet",
                   freedict = "/usr/share/dictd", verbReport, curatedPath, functionWordsPath, listingDir,
                   pluralReadingsPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const string opt = argv[i];
        if (opt == "--out") outDir = argv[i + 1];
        else if (opt == "--apertium") apertium = argv[i + 1];
        else if (opt == "--wordnet") wordnet = argv[i + 1];
        else if (opt == "--freedict") freedict = argv[i + 1];
        else if (opt == "--verb-report") verbReport = argv[i + 1];
        else if (opt == "--curated") curatedPath = argv[i + 1];
        else if (opt == "--function-words") functionWordsPath = argv[i + 1];
        else if (opt == "--listing") listingDir = argv[i + 1];
        else if (opt == "--plural-readings") pluralReadingsPath = argv[i + 1];
        else {
            std::fprintf(stderr, "dictc: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (outDir.empty() || curatedPath.empty() || functionWordsPath.empty()) {
        std::fprintf(stderr, "usage: dictc --out DIR --curated FILE --function-words FILE [--apertium DIR]"
                             " [--wordnet DIR] [--freedict DIR] [--verb-report FILE] [--listing DIR]"
                             " [--plural-readings FILE]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    // The sources, read once for both directions.
    vector<std::pair<string, string>> irregular;  // WordNet's irregular forms, form then lemma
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
    vector<FunctionWord> functionWords;
    if (!ReadFunctionWords(functionWordsPath, functionWords)) return 1;
    std::map<string, string> american;  // British spelling -> American
    if (!AmericanSpellings(eng, apertium, american)) return 1;
    gAmerican = &american;
    vector<std::pair<string, string>> britishForms;  // British headword -> American
    AddDegreePairs(apertium, spaEng);
    AddCompoundNumbers(engSpa, spaEng);
    gSpanish = &spa;
    gEnglish = &eng;
    vector<FreeDictEntry> fdEngSpa, fdSpaEng;
    if (!ReadFreeDict(freedict + "/freedict-eng-spa", fdEngSpa) ||
        !ReadFreeDict(freedict + "/freedict-spa-eng", fdSpaEng))
        return 1;
    IndexEnglishTranslations(engSpa, spaEng, spa);
    vector<PluralReading> pluralReadings;
    if (!pluralReadingsPath.empty() && !ReadPluralReadings(pluralReadingsPath, pluralReadings)) return 1;
    vector<OutEntry> entriesOf[2];
    vector<OutForm> formsOf[2];
    // Each direction (0 English to Spanish, 1 Spanish to English), pass by
    // pass as the table above lists them.
    for (uint8_t dir = 0; dir < 2; ++dir) {
        Direction d;
        d.toEnglish = dir == 1;
        AddFunctionWords(d, functionWords);
        AddPairs(d, dir == 0 ? engSpa : spaEng, true, spa);
        AddPairs(d, dir == 0 ? spaEng : engSpa, false, spa);
        if (dir == 0) AddDerivedForms(d, eng, spa, curated);
        AddFreeDict(d, dir == 0 ? fdEngSpa : fdSpaEng, dir == 0 ? eng : spa, dir == 0 ? spa : eng);
        if (dir == 1) AddSpanishParticiples(d, eng, spa);
        ApplyCurated(d, curated, spa);
        UseAmericanSpelling(d, american, britishForms);
        vector<OutEntry> entries = Finish(d);
        KeepMostCommon(entries);
        if (dir == 1 && !AssignVerbModels(entries, spa, apertium, verbReport.empty() ? outDir + "/verbs-report.txt" : verbReport))
            return 1;
        vector<std::pair<string, string>> known = IrregularForms(dir == 1, irregular, american, britishForms);
        for (const auto& form : TableForms(functionWords, dir == 1)) known.push_back(form);
        vector<OutForm> forms = Forms(entries, dir == 0 ? eng : spa, dir == 1, known);
        AddFormSenses(entries, forms, dir == 0 ? eng : spa, dir == 1);
        AddFormGrammar(entries, forms, dir == 0 ? eng : spa, dir == 1);
        CheckFunctionWords(entries, functionWords, dir == 1);
        CountCompoundNumbers(entries, dir == 1);
        entriesOf[dir] = std::move(entries);
        formsOf[dir] = std::move(forms);
    }
    // Each direction's translations inflected, and its files written (the
    // Spanish translations of English words are conjugated by the models of
    // the Spanish verbs' entries).
    for (uint8_t dir = 0; dir < 2; ++dir) {
        const vector<OutEntry>& entries = entriesOf[dir];
        const vector<OutForm>& forms = formsOf[dir];
        vector<OutInflection> inflections;
        if (!Inflections(entries, dir == 1, dir == 0 ? spa : eng, entriesOf[1], pluralReadings, apertium, inflections))
            return 1;
        if (!listingDir.empty() &&
            !WriteListing(listingDir + (dir == 0 ? "/ENGSPAN.txt" : "/SPANENG.txt"), entries, forms, inflections))
            return 1;
        const string path = outDir + (dir == 0 ? "/ENGSPAN.DIC" : "/SPANENG.DIC");
        if (!WriteStore(path, dir, entries, forms, inflections)) {
            std::fprintf(stderr, "dictc: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("dictc: %s: %zu headwords, %zu inflected forms, %zu inflected translations\n", path.c_str(),
                    entries.size(), forms.size(), inflections.size());
        if (dir == 1 && !CheckVerbRoundTrip(outDir, verbReport.empty() ? outDir + "/verbs-report.txt" : verbReport))
            return 1;
    }
    if (!WriteFaultReport(outDir + "/dictc-report.txt")) return 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("dictc: done in %.1f s\n", seconds);
    return 0;
}
