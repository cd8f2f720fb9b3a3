// The verbs of the second verb list, which the dictionary conjugates but
// does not translate: a form of theirs never outranks another reading of
// the word (dime is decir's with a pronoun written onto it before it is
// dimir's present), in the store's search (the lookup window, --translate,
// replace mode) and in the verb key's; and their entry types nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "insert/key_queue.h"
#include "platform/byte_order.h"
#include "platform/cp437.h"
#include "state/config_block.h"
#include "store/store.h"
#include "store/store_fold.h"
#include "store/store_format.h"
#include "support/key_moments.h"
#include "support/run_program.h"
#include "support/sim_fixture.h"
#include "verbs/conjugation.h"
#include "verbs/verb_lookup.h"

namespace {

namespace fmt = store_format;

// The Spanish-to-English file as written: each entry's headword and text,
// and the entries each form names, read straight from its records.
struct StoreFile {
    std::vector<std::string> headwords, texts;  // by entry number - 1
    std::vector<std::pair<std::string, int>> forms;
};

StoreFile ReadStoreFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StoreFile f;
    const auto* b = reinterpret_cast<const uint8_t*>(data.data());
    if (data.size() < fmt::kHeaderSize) return f;
    const uint32_t entries = byte_order::Get32(b + fmt::kEntryCountAt), forms = byte_order::Get32(b + fmt::kFormCountAt);
    const uint32_t entryIndex = byte_order::Get32(b + fmt::kEntryIndexAt), formIndex = byte_order::Get32(b + fmt::kFormIndexAt);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* r = b + byte_order::Get32(b + entryIndex + 4 * i);
        f.headwords.emplace_back(reinterpret_cast<const char*>(r + 4), r[3]);
        f.texts.emplace_back(reinterpret_cast<const char*>(r + 5 + r[3]), r[4 + r[3]]);
    }
    const uint8_t* r = nullptr;
    fmt::BlockForm form;
    for (uint32_t i = 0; i < forms && (r || i == 0); ++i) {
        if (i % fmt::kFormBlock == 0) {
            r = b + byte_order::Get32(b + formIndex + 4 * (i / fmt::kFormBlock));
            form = fmt::BlockForm{};
        }
        r = fmt::ReadFormRecord(r, b + data.size(), form);
        if (r) f.forms.emplace_back(std::string(form.text, form.length), form.entry);
    }
    return f;
}

std::string Folded(const std::string& w) {
    std::string out;
    for (char c : w) out += char(FoldChar(uint8_t(c)));
    return out;
}

// Every one-word form the conjugator gives a verb: the sixteen tenses,
// both variants, the second and third forms.
std::set<std::string> OneWordForms(const std::string& verb, uint8_t model) {
    std::set<std::string> out;
    for (uint16_t t = 1; t <= verbs::kAllTenseCount; ++t)
        for (const bool ra : {true, false})
            for (int which = 0; which <= 2; ++which) {
                verbs::VerbForm f[verbs::kPersonCount];
                if (which == 0) verbs::ConjugateInfinitive(verb, model, t, ra, f);
                else if (!verbs::ConjugateOtherForms(verb, model, t, ra, which, f)) continue;
                for (const verbs::VerbForm& form : f)
                    if (!form.Empty() && form.View().find(' ') == std::string_view::npos) out.insert(std::string(form.View()));
            }
    return out;
}

TEST(UntranslatedVerbs, AFormOfTheirsNeverOutranksAnotherReading) {
    const StoreFile file = ReadStoreFile(LEX_BIN_DIR "/SPANENG.DIC");
    ASSERT_FALSE(file.headwords.empty());
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    // What the translated entries are read by: their headwords and forms, folded.
    std::set<std::string> translatedKeys;
    auto untranslated = [&](int entry) { return file.texts[size_t(entry - 1)] == fmt::kUntranslatedText; };
    for (size_t i = 0; i < file.headwords.size(); ++i)
        if (!untranslated(int(i + 1))) translatedKeys.insert(Folded(file.headwords[i]));
    for (const auto& [form, entry] : file.forms)
        if (entry >= 1 && !untranslated(entry)) translatedKeys.insert(Folded(form));
    size_t added = 0, forms = 0, sharedSpelling = 0, readWithPronouns = 0;
    std::vector<std::string> faults;
    std::set<std::string> seen;
    for (size_t i = 0; i < file.headwords.size(); ++i) {
        if (!untranslated(int(i + 1))) continue;
        ++added;
        DictionaryRecord verb{};
        ASSERT_TRUE(ReadEntry(int(i + 1), verb));
        ASSERT_TRUE(IsUntranslatedEntry(verb)) << file.headwords[i];
        for (const std::string& form : OneWordForms(file.headwords[i], verb.ExtraCode)) {
            if (!seen.insert(form).second) continue;
            ++forms;
            // Another reading: a translated entry's headword or form, or a
            // translated verb's form with pronouns written onto it.
            VerbReading readings[kMaxVerbReadings];
            const int n = FindVerbReadings(ShortString(form), readings);
            bool verbReading = false;
            for (int k = 0; k < n; ++k) {
                DictionaryRecord r{};
                ReadEntry(readings[k].entry, r);
                const bool mine = IsUntranslatedEntry(r);
                verbReading |= !mine;
                if (!mine && k > 0) {
                    DictionaryRecord before{};
                    ReadEntry(readings[k - 1].entry, before);
                    if (IsUntranslatedEntry(before))
                        faults.push_back(Cp437ToUtf8(form) + ": the verb key offers " + Cp437ToUtf8(before.Headword.View()) +
                                         " before " + Cp437ToUtf8(r.Headword.View()));
                }
            }
            const bool spelling = translatedKeys.count(Folded(form)) > 0;
            if (!spelling && !verbReading) continue;
            sharedSpelling += spelling;
            readWithPronouns += !spelling;
            // The lookup window's, --translate's and replace mode's search.
            DictionaryRecord r{};
            if (!FindWord(ShortString(form), r) || IsUntranslatedEntry(r))
                faults.push_back(Cp437ToUtf8(form) + ": the lookup finds " +
                                 (r.Headword.Empty() ? std::string("nothing") : Cp437ToUtf8(r.Headword.View())));
        }
    }
    std::printf("%zu verbs added untranslated, %zu one-word forms; %zu spelt as another entry's headword or form, "
                "%zu more a translated verb's with pronouns written onto it\n",
                added, forms, sharedSpelling, readWithPronouns);
    EXPECT_GT(added, 5000u);
    EXPECT_GT(sharedSpelling, 0u);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    CloseDictionaryStore();
}

// The word the collision was found on, and words that only an added verb reads.
TEST(UntranslatedVerbs, AWordOnlyTheyReadStillFindsThem) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    const struct {
        const char* word;
        const char* entry;  // code page 437
        bool untranslated;
    } kCases[] = {
        {"dime", "decir", false},   // di + me before dimir's present
        {"dimir", "dimir", true},   // the added verb itself
        {"dimo", "dimir", true},    // a form nothing else reads
        {"dimiendo", "dimir", true},
    };
    for (const auto& c : kCases) {
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(c.word), r)) << c.word;
        EXPECT_EQ(std::string(r.Headword.View()), c.entry) << c.word;
        EXPECT_EQ(IsUntranslatedEntry(r), c.untranslated) << c.word;
    }
    VerbReading readings[kMaxVerbReadings];
    ASSERT_EQ(FindVerbReadings(ShortString("dime"), readings), 2);
    DictionaryRecord first{}, second{};
    ReadEntry(readings[0].entry, first);
    ReadEntry(readings[1].entry, second);
    EXPECT_EQ(std::string(first.Headword.View()), "decir");
    EXPECT_EQ(std::string(second.Headword.View()), "dimir");
    // A verb spelt as typed leaves out the verbs it matches only without
    // its accents or its tilde: unir and cenar, not uñir and ceñir.
    for (const char* verb : {"unir", "cenar", "anudar"}) {
        ASSERT_EQ(FindVerbReadings(ShortString(verb), readings), 1) << verb;
        DictionaryRecord only{};
        ReadEntry(readings[0].entry, only);
        EXPECT_EQ(std::string(only.Headword.View()), verb);
    }
    CloseDictionaryStore();
}

// "(no translation in this dictionary)" is a remark: --translate prints
// nothing for an added verb, --lookup shows it.
TEST(UntranslatedVerbs, TheCommandLineTranslatesNothingFromThem) {
    const std::string bin = LEX_BIN_DIR "/lexivant";
    const ProgramRun translate = RunProgram(bin + " --translate es dimir");
    EXPECT_EQ(translate.code, 1);
    EXPECT_EQ(translate.out, "");
    const ProgramRun dime = RunProgram(bin + " --translate es dime");
    EXPECT_EQ(dime.code, 0);
    EXPECT_EQ(dime.out, "say\n");
    const ProgramRun lookup = RunProgram(bin + " --lookup es dimo");
    EXPECT_EQ(lookup.code, 0);
    EXPECT_EQ(lookup.out, "dimo: a form of dimir\ndimir  verb\n   (no translation in this dictionary)\n");
}

class UntranslatedVerbWindow : public ResidentFixture {};

// The lookup window shows the remark, highlights nothing and Enter leaves
// the word as it was.
TEST_F(UntranslatedVerbWindow, EnterTypesNothing) {
    pc.SetHostLine("dimir", 6, 16);
    pc.HotKey(gConfigBlock.SpanishDictionaryKey.Get()).Enter();
    pc.Run();
    ASSERT_EQ(KeyMoments::Count(), 1);
    EXPECT_TRUE(KeyMoments::At(0).Shows("(no translation in this dictionary)"));
    EXPECT_EQ(KeyQueue.count, 0);
    pc.RunTicks(60);
    EXPECT_EQ(pc.host.text, "dimir");
    ExpectIdle("after Enter");
}

}  // namespace
