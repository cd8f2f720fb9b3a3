// The round trip: every form of every verb entry, as --conjugate --tsv
// --all lists it (the sixteen tenses, both variants, the second forms, the
// compound tenses and the negative imperative, phrase verbs with their
// pronouns and the forms of a long phrase cut at 40 characters), looked up
// by the verb key's search, leads back to that verb: fui to ser and to ir,
// como to comer, me levanto to levantarse, he echado de menos to echar de
// menos. No form is excepted. The verbs are checked in shards, which ctest
// runs side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "store/store.h"
#include "verbs/conjugation.h"
#include "verbs/verb_lookup.h"

namespace {

constexpr int kShards = 8;

struct Collected {
    std::map<std::string, std::vector<int16_t>>* forms;
    int16_t entry;
};

void Collect(const verbs::ListedForm& f, void* context) {
    Collected& c = *static_cast<Collected*>(context);
    std::vector<int16_t>& verbs = (*c.forms)[std::string(f.form->View())];
    if (verbs.empty() || verbs.back() != c.entry) verbs.push_back(c.entry);
}

class RoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(RoundTrip, EveryFormLeadsBackToItsVerb) {
    SetDictionaryDirectory(ShortString(LEX_BIN_DIR "/"));
    InitDictionaryStore();
    ASSERT_TRUE(SelectDictionary(1));
    const DictionaryDescriptor& d = gDictionaries[1];
    std::map<std::string, std::vector<int16_t>> forms;
    size_t verbCount = 0;
    DictionaryRecord r{};
    for (int n = d.FirstVerbEntry, k = 0; n >= 1 && n <= d.LastVerbEntry; ++n) {
        if (!ReadEntry(n, r) || !IsPartOfSpeech(r.Code, kPosVerb) || k++ % kShards != GetParam()) continue;
        ++verbCount;
        Collected c{&forms, int16_t(n)};
        verbs::ListForms(r.Headword.View(), r.ExtraCode, Collect, &c);
    }
    size_t pairs = 0, missed = 0;
    for (const auto& [form, entries] : forms) {
        VerbReading readings[kMaxVerbReadings];
        const int n = FindVerbReadings(ShortString(form), readings);
        for (const int16_t entry : entries) {
            ++pairs;
            bool reached = false;
            for (int k = 0; k < n; ++k) reached |= readings[k].entry == entry;
            if (reached) continue;
            ReadEntry(entry, r);
            if (++missed <= 50)
                ADD_FAILURE() << "'" << Cp437ToUtf8(form) << "' does not lead back to " << Cp437ToUtf8(r.Headword.View());
        }
    }
    std::printf("shard %d: %zu verbs, %zu forms, %zu not led back\n", GetParam(), verbCount, pairs, missed);
    EXPECT_EQ(missed, 0u);
    EXPECT_GT(verbCount, 1000u);
    CloseDictionaryStore();
}

INSTANTIATE_TEST_SUITE_P(Shards, RoundTrip, ::testing::Range(0, kShards));

}  // namespace
