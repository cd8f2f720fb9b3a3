// The dictionary store over the built data files: selection, browsing,
// exact and folded search, inflected forms, where a failed search leaves
// the dictionary, the verb entries, damaged files and auxiliary files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "verbs/verb_models.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/system_reset.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "store/inflection.h"
#include "store/store.h"
#include "store/store_fold.h"
#include "store/store_format.h"
#include "store/store_internal.h"
#include "support/byte_text.h"

namespace fs = std::filesystem;

namespace {

std::string Cp(const std::string& utf8) { return Utf8ToCp437(utf8); }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A program directory of its own with copies of the built store files.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lexivante-store-XXXXXX";  // a directory of this run's own
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        for (const char* name : {"ENGSPAN.DIC", "SPANENG.DIC"})
            fs::copy_file(fs::path(LEX_BIN_DIR) / name, dir / name);
        std::string d = dir.string() + "/";
        ResetSystemState();
        SetDictionaryDirectory(ShortString(d));
        InitDictionaryStore();
    }
    void TearDown() override {
        CloseDictionaryStore();
        fs::remove_all(dir);
    }
    bool Find(uint8_t direction, const std::string& utf8, DictionaryRecord& r) {
        EXPECT_TRUE(SelectDictionary(direction));
        return FindWord(ShortString(Cp(utf8)), r);
    }
    std::string Headword(const DictionaryRecord& r) { return Cp437ToUtf8(r.Headword.View()); }
    fs::path dir;
};

TEST_F(StoreTest, BothDirectionsOpenWithTheirCounts) {
    for (uint8_t d = 0; d < 2; ++d) {
        ASSERT_TRUE(SelectDictionary(d)) << "direction " << int(d);
        EXPECT_EQ(CurrentDictionary, d);
        const DictionaryDescriptor& desc = gDictionaries[d];
        EXPECT_GE(desc.EntryCount, 22000) << "direction " << int(d);
        EXPECT_GE(desc.FirstVerbEntry, 1);
        EXPECT_LE(desc.FirstVerbEntry, desc.LastVerbEntry);
        EXPECT_LE(desc.LastVerbEntry, desc.EntryCount);
        EXPECT_TRUE(DictionaryFilePresent(ShortString(dir.string() + "/"), d));
    }
    EXPECT_EQ(gDictionaries[0].FileBase, std::string_view("ENGSPAN"));
    EXPECT_EQ(gDictionaries[1].Title, std::string_view(" Spanish to English "));
    EXPECT_EQ(gDictionaries[1].WordPrompt, std::string_view("Spanish word: "));
    EXPECT_FALSE(SelectDictionary(2));
}

TEST_F(StoreTest, EntriesBrowseInDictionaryOrder) {
    for (uint8_t d = 0; d < 2; ++d) {
        ASSERT_TRUE(SelectDictionary(d));
        DictionaryRecord r{};
        std::string previous;
        for (int n = 1; n <= gDictionaries[d].EntryCount; ++n) {
            ASSERT_TRUE(ReadEntry(n, r)) << n;
            ASSERT_EQ(gDictionaries[d].CurrentEntry, n);
            const std::string h(r.Headword.View());
            if (n > 1) {
                ASSERT_LT(CompareDictionaryOrder(previous, h), 0) << previous << " / " << h;
            }
            ASSERT_FALSE(h.empty());
            previous = h;
        }
        EXPECT_FALSE(ReadEntry(0, r));
        EXPECT_FALSE(ReadEntry(gDictionaries[d].EntryCount + 1, r));
        EXPECT_EQ(gDictionaries[d].CurrentEntry, gDictionaries[d].EntryCount);
    }
}

TEST_F(StoreTest, FindsExactThenWithoutAccentsAndCase) {
    struct Case {
        uint8_t direction;
        const char* word;
        const char* headword;
    } cases[] = {
        {0, "house", "house"}, {0, "HOUSE", "house"}, {0, "London", "London"},
        {1, "casa", "casa"},   {1, "CASA", "casa"},   {1, "cafe", "café"},
        {1, "café", "café"},   {1, "nino", "niño"},   {1, "Londres", "Londres"},
        {1, "chica", "chica"}, {1, "papa", "papa"},   {1, "papá", "papá"},
        // Case aside, the accent still counts: a capital finds its own entry.
        {1, "Él", "él"},       {1, "ÉL", "él"},       {1, "él", "él"},
        {1, "El", "el"},       {1, "Cómo", "cómo"},   {1, "CÓMO", "cómo"},
        {1, "Como", "como"},   {1, "Qué", "qué"},     {1, "QUÉ", "qué"},
        {1, "Árbol", "árbol"}, {1, "ÁRBOL", "árbol"}, {1, "Ópera", "ópera"},
        {1, "AÑO", "año"},     {1, "Útil", "útil"},   {1, "Índice", "índice"},
    };
    for (const Case& c : cases) {
        DictionaryRecord r{};
        ASSERT_TRUE(Find(c.direction, c.word, r)) << c.word;
        EXPECT_EQ(Headword(r), c.headword) << c.word;
        DictionaryRecord again{};
        ASSERT_TRUE(ReadEntry(gDictionaries[c.direction].CurrentEntry, again)) << c.word;
        EXPECT_EQ(Headword(again), c.headword) << c.word << ": CurrentEntry at the entry found";
        EXPECT_NE(r.Code, 0) << c.word;
    }
}

TEST_F(StoreTest, AnInflectedFormIsFoundAsItsHeadwordsEntry) {
    // An exact spelling, accents included, wins over a match without them
    // (está is estar's, though esta folded is a word of its own); a
    // headword spelt so wins over a form (vino the noun, found the verb).
    struct Case {
        uint8_t direction;
        const char* word;
        const char* headword;
    } cases[] = {
        {1, "hablo", "hablar"},   {1, "hablábamos", "hablar"}, {1, "casas", "casa"},
        {1, "chicas", "chica"},   {1, "rojas", "rojo"},          {1, "tengo", "tener"},
        {1, "está", "estar"},     {1, "estás", "estar"},         {1, "esté", "estar"},
        {1, "sé", "saber"},       {1, "dé", "dar"},              {1, "se", "se"},
        {1, "de", "de"},          {1, "vino", "vino"},           {1, "Hablo", "hablar"},
        // A capital with its accent: case aside, the accent still counts
        // (Está is estar's, not este's esta).
        {1, "Está", "estar"},     {1, "Estás", "estar"},         {1, "Esté", "estar"},
        {1, "Sé", "saber"},       {1, "Dé", "dar"},
        {0, "went", "go"},        {0, "children", "child"},      {0, "houses", "house"},
        {0, "ran", "run"},        {0, "mice", "mouse"},          {0, "found", "found"},
    };
    for (const Case& c : cases) {
        DictionaryRecord r{};
        ASSERT_TRUE(Find(c.direction, c.word, r)) << c.word;
        EXPECT_EQ(Headword(r), c.headword) << c.word;
        DictionaryRecord shown{};
        ASSERT_TRUE(ReadEntry(gDictionaries[c.direction].CurrentEntry, shown)) << c.word;
        EXPECT_EQ(Headword(shown), c.headword) << c.word << ": the store stands at the entry found";
    }
}

TEST_F(StoreTest, ASpellingGuessIsNoFind) {
    struct Case {
        uint8_t direction;
        const char* word;
        const char* guess;
    } cases[] = {
        {0, "recieve", "receive"}, {0, "housse", "house"}, {1, "trabajr", "trabajar"}, {1, "cabesa", "cabeza"},
    };
    for (const Case& c : cases) {
        DictionaryRecord r{};
        ASSERT_FALSE(Find(c.direction, c.word, r)) << c.word;
        String<40> word(Cp(c.word));
        ASSERT_TRUE(FindAlternative(word, r)) << c.word;
        EXPECT_EQ(Cp437ToUtf8(word.View()), c.guess) << c.word;
    }
}

TEST_F(StoreTest, AFailedSearchOtherwiseStandsWhereTheWordWouldBe) {
    for (const char* word : {"zzzzzz", "housx", "aaaaa", "mmmq"}) {
        DictionaryRecord r{};
        ASSERT_FALSE(Find(0, word, r)) << word;
        const int at = gDictionaries[0].CurrentEntry;
        ASSERT_TRUE(ReadEntry(at, r)) << word;
        if (at < gDictionaries[0].EntryCount) {
            EXPECT_GT(CompareDictionaryOrder(r.Headword.View(), word), 0) << word;
        }
        if (at > 1) {
            ASSERT_TRUE(ReadEntry(at - 1, r));
            EXPECT_LT(CompareDictionaryOrder(r.Headword.View(), word), 0) << word;
        }
    }
}

TEST_F(StoreTest, SpanishVerbsAreVerbEntriesWithTheirModel) {
    struct Case {
        const char* verb;
        const char* model;  // the model verb (code page 437)
    } cases[] = {{"hablar", "hablar"}, {"comer", "comer"}, {"vivir", "vivir"}, {"ser", "ser"},
                 {"reír", "re\xA1r"}, {"contar", "contar"}, {"besar", "hablar"}};
    for (const Case& c : cases) {
        DictionaryRecord r{};
        ASSERT_TRUE(Find(1, c.verb, r)) << c.verb;
        EXPECT_TRUE(IsPartOfSpeech(r.Code, kPosVerb)) << c.verb;
        ASSERT_LE(r.ExtraCode, verbs::kModelCount) << c.verb;
        EXPECT_STREQ(verbs::kConjugationModels[r.ExtraCode].name, c.model) << c.verb;
        const int n = gDictionaries[1].CurrentEntry;
        EXPECT_GE(n, gDictionaries[1].FirstVerbEntry) << c.verb;
        EXPECT_LE(n, gDictionaries[1].LastVerbEntry) << c.verb;
    }
    DictionaryRecord r{};
    ASSERT_TRUE(Find(1, "casa", r));
    EXPECT_FALSE(IsPartOfSpeech(r.Code, kPosVerb));
    EXPECT_EQ(r.ExtraCode, 0);
}

TEST(StoreText, IsPartOfSpeech) {
    EXPECT_TRUE(IsPartOfSpeech(3, kPosVerb));
    EXPECT_TRUE(IsPartOfSpeech(1 | store_format::kVerbFlag, kPosVerb));
    EXPECT_FALSE(IsPartOfSpeech(1 | store_format::kVerbFlag, kPosAdjective));
    EXPECT_FALSE(IsPartOfSpeech(0, kPosVerb));
    EXPECT_FALSE(IsPartOfSpeech(0xFF, kPosVerb));
    EXPECT_FALSE(IsPartOfSpeech(0xFF, 31));
}

TEST(StoreText, StripAccentsKeepsLengthAndCase) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"café", "cafe"}, {"Ñandú", "Nandu"}, {"pingüino", "pinguino"},
                 {"ÉL", "EL"},     {"año 1", "ano 1"}, {"", ""},
                 {"ÁRBOL", "ARBOL"}, {"Índice", "Indice"}, {"ÓPERA", "OPERA"}, {"ÚTIL", "UTIL"}};
    for (const Case& c : cases) {
        const ShortString in(Cp(c.in));
        const ShortString out = StripAccents(in, 0);
        EXPECT_EQ(out.Length(), in.Length()) << c.in;
        EXPECT_EQ(std::string(out.View()), c.out) << c.in;
    }
}

// The folds written out: every accented letter of the code page and its
// plain letter, then its key in dictionary order.
TEST(StoreText, EveryAccentedLetterFoldsToItsPlainLetter) {
    struct Case {
        uint8_t c;
        uint8_t plain;
        uint8_t folded;
    } kCases[] = {
        {0x80, 'C', 'c'},   {0x81, 'u', 'u'},   {0x82, 'e', 'e'},   {0x83, 'a', 'a'},
        {0x84, 'a', 'a'},   {0x85, 'a', 'a'},   {0x86, 'a', 'a'},   {0x87, 'c', 'c'},
        {0x88, 'e', 'e'},   {0x89, 'e', 'e'},   {0x8A, 'e', 'e'},   {0x8B, 'i', 'i'},
        {0x8C, 'i', 'i'},   {0x8D, 'i', 'i'},   {0x8E, 'A', 'a'},   {0x8F, 'A', 'a'},
        {0x90, 'E', 'e'},   {0x91, 0x91, 0x91}, {0x92, 0x92, 0x91}, {0x93, 'o', 'o'},
        {0x94, 'o', 'o'},   {0x95, 'o', 'o'},   {0x96, 'u', 'u'},   {0x97, 'u', 'u'},
        {0x98, 'y', 'y'},   {0x99, 'O', 'o'},   {0x9A, 'U', 'u'},   {0xA0, 'a', 'a'},
        {0xA1, 'i', 'i'},   {0xA2, 'o', 'o'},   {0xA3, 'u', 'u'},   {0xA4, 'n', 'n'},
        {0xA5, 'N', 'n'},   {'A', 'A', 'a'},    {'z', 'z', 'z'},    {'-', '-', '-'},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(int(PlainChar(c.c)), int(c.plain)) << "plain of 0x" << std::hex << int(c.c);
        EXPECT_EQ(int(FoldChar(c.c)), int(c.folded)) << "fold of 0x" << std::hex << int(c.c);
    }
}

TEST(StoreText, DictionaryOrderOfSomeWords) {
    // Each pair in dictionary order: folded letters first, then the bytes.
    const char* const kOrdered[][2] = {
        {"adios", "adiós"}, {"adiós", "adiu"},     {"año", "anoche"},     {"canon", "cañón"},
        {"el", "él"},       {"único", "uno"},      {"pinguino", "pingüino"}, {"nandu", "Ñandú"},
        {"ñu", "zapato"},   {"Casa", "casa"},      {"casa", "casas"},     {"está", "estar"},
    };
    for (const auto& p : kOrdered) {
        EXPECT_LT(CompareDictionaryOrder(Cp(p[0]), Cp(p[1])), 0) << p[0] << " before " << p[1];
        EXPECT_GT(CompareDictionaryOrder(Cp(p[1]), Cp(p[0])), 0) << p[1] << " after " << p[0];
    }
}

TEST(StoreText, ParseEntry) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> senses;
        std::string examples;
    } cases[] = {
        {"single", "casa (f), hogar", {"casa (f), hogar"}, ""},
        {"two senses", "\x01luz|\x04ligero, claro", {"\x01luz", "\x04ligero, claro"}, ""},
        {"examples", "perro#el ~: the dog%otro", {"perro"}, "el ~: the dog%otro"},
        {"only examples", "#a: b", {}, "a: b"},
        {"empty", "", {}, ""},
        {"a bar without codes is text", "cat|dog", {"cat|dog"}, ""},
        {"more than four senses keep four",
         "\x01" "a|\x02" "b|\x03" "c|\x04" "d|\x05" "e",
         {"\x01" "a", "\x02" "b", "\x03" "c", "\x04" "d"}, ""},
    };
    for (const Case& c : cases) {
        ParsedEntry p{};
        ParseEntry(ShortString(c.text), p);
        ASSERT_EQ(p.SenseCount, c.senses.size()) << c.name;
        for (size_t i = 0; i < c.senses.size(); ++i)
            EXPECT_EQ(std::string(p.Senses[i].View()), c.senses[i]) << c.name;
        EXPECT_EQ(std::string(p.Examples.View()), c.examples) << c.name;
        EXPECT_EQ(p.ItemCount, 0) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Damaged store files

TEST_F(StoreTest, DamagedFilesAreRefused) {
    const std::string good = ReadAll(dir / "ENGSPAN.DIC");
    const std::string other = ReadAll(dir / "SPANENG.DIC");
    ASSERT_GT(good.size(), 1000u);
    auto patched = [&](size_t at, char c) {
        std::string s = good;
        s[at] = c;
        return s;
    };
    // headerSound: the start-up test, which reads only the header, passes
    // the file; its first use refuses it.
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        bool headerSound = false;
    } cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"ten bytes", true, good.substr(0, 10)},
        {"header only", true, good.substr(0, store_format::kHeaderSize)},
        {"truncated by half", true, good.substr(0, good.size() / 2)},
        {"one byte short", true, good.substr(0, good.size() - 1)},
        {"one byte more", true, good + "x"},
        {"wrong magic", true, patched(0, 'X')},
        {"wrong version", true, patched(store_format::kVersionAt, char(store_format::kVersion + 1))},
        {"the other direction's file", true, other},
        {"a corrupted byte in the middle", true, patched(good.size() / 2, char(good[good.size() / 2] ^ 0x20)), true},
        {"a corrupted last byte", true, patched(good.size() - 1, char(good.back() ^ 1)), true},
        {"an entry count past the index", true, patched(store_format::kEntryCountAt + 3, 0x7F)},
        // Every header byte is under the checksum: the verb range, the
        // bytes after the checksum.
        {"first verb changed", true, patched(store_format::kFirstVerbAt, char(good[store_format::kFirstVerbAt] ^ 1)), true},
        {"last verb changed", true, patched(store_format::kLastVerbAt, char(good[store_format::kLastVerbAt] ^ 1)), true},
        {"byte 50 changed", true, patched(50, char(good[50] ^ 0x40)), true},
        {"byte 63 changed", true, patched(63, char(good[63] ^ 0x40)), true},
    };
    for (const Case& c : cases) {
        CloseDictionaryStore();
        fs::remove(dir / "ENGSPAN.DIC");
        if (c.present) WriteAll(dir / "ENGSPAN.DIC", c.bytes);
        EXPECT_EQ(DictionaryFilePresent(ShortString(dir.string() + "/"), 0), c.headerSound) << c.name;
        EXPECT_FALSE(SelectDictionary(0)) << c.name << ": refused on first use";
        DictionaryRecord r{};
        EXPECT_FALSE(ReadEntry(1, r)) << c.name;
        EXPECT_FALSE(FindWord(ShortString("house"), r)) << c.name;
        String<40> w("housse");
        EXPECT_FALSE(FindAlternative(w, r)) << c.name;
        EXPECT_TRUE(SelectDictionary(1)) << c.name << ": the other direction is unaffected";
    }
    // Put right again, the file is used again.
    WriteAll(dir / "ENGSPAN.DIC", good);
    EXPECT_TRUE(SelectDictionary(0));
}

// A file read whole once is recorded as checked for its stamp and its
// checksum, and read again without its records checked; a record of
// another checksum (the file before it was crafted, say) does not let a
// file through that its records would refuse.
TEST_F(StoreTest, AFileCheckedBeforeIsTrustedOnlyWithItsOwnChecksum) {
    namespace fmt = store_format;
    const auto what = [](const std::string& file, int direction) {
        char w[40];
        std::snprintf(w, sizeof w, "store%u-%d-%08x", unsigned(fmt::kVersion), direction,
                      unsigned(fmt::Get32(reinterpret_cast<const uint8_t*>(file.data()) + fmt::kChecksumAt)));
        return std::string(w);
    };
    static FileCopy probe;
    ASSERT_TRUE(ReserveFileCopy(probe, 24u << 20));
    const std::string good = ReadAll(dir / "ENGSPAN.DIC");
    ASSERT_TRUE(SelectDictionary(0));
    ASSERT_TRUE(ReadFileCopy(PathText((dir / "ENGSPAN.DIC").string()), probe));
    EXPECT_TRUE(FileCheckedBefore(probe, what(good, 0).c_str())) << "recorded once read whole";

    // A translation holding an escape, the checksum made right: refused,
    // though the record of the good file's checksum is made for its stamp.
    std::string crafted = good;
    const size_t at = crafted.find("house");
    ASSERT_NE(at, std::string::npos);
    crafted[at + 1] = '\x1B';
    auto* data = reinterpret_cast<uint8_t*>(crafted.data());
    const uint32_t sum = fmt::FileChecksum(data, uint32_t(crafted.size()));
    for (int k = 0; k < 4; ++k) data[fmt::kChecksumAt + k] = uint8_t(sum >> (8 * k));
    CloseDictionaryStore();
    WriteAll(dir / "ENGSPAN.DIC", crafted);
    ASSERT_TRUE(ReadFileCopy(PathText((dir / "ENGSPAN.DIC").string()), probe));
    RecordFileChecked(probe, what(good, 0).c_str());
    ForgetFileCopy(probe);
    EXPECT_FALSE(SelectDictionary(0));
}

// A file made to type a command: a translation or a headword holding a
// control character is refused as damaged, its checksum made right again
// notwithstanding; the same bytes printable are read. (Forms: see
// FormRecordsThatReadOutsideTheirFormsAreRefused.)
TEST(StoreValidation, ControlCharactersAreRefusedWhateverTheChecksum) {
    namespace fmt = store_format;
    const std::string good = ReadAll(fs::path(LEX_BIN_DIR) / "SPANENG.DIC");
    const auto* d = reinterpret_cast<const uint8_t*>(good.data());
    // The record of casa: code, extra code, rank, headword length, headword, text length, text.
    uint32_t casa = 0;
    for (uint32_t i = 0; i < fmt::Get32(d + fmt::kEntryCountAt) && !casa; ++i) {
        const uint32_t at = fmt::Get32(d + fmt::Get32(d + fmt::kEntryIndexAt) + 4 * i);
        if (d[at + 3] == 4 && good.compare(at + 4, 4, "casa") == 0) casa = at;
    }
    ASSERT_NE(casa, 0u);
    const uint32_t text = casa + 4 + 4 + 1;
    ASSERT_GE(d[casa + 8], 20) << "room for the crafted translation";
    struct Case {
        const char* name;
        uint32_t at;
        std::string bytes;
        bool valid;
    } kCases[] = {
        {"a translation holding CR touch CR", text + 1, "\r touch PWNED \r", false},
        {"the same translation printable", text + 1, "  touch PWNED  ", true},
        {"an escape in a translation", text + 3, "\x1B", false},
        {"DEL in a translation", text + 3, "\x7F", false},
        {"a control character in a headword", casa + 5, "\x01", false},
    };
    for (const auto& c : kCases) {
        std::string file = good;
        file.replace(c.at, c.bytes.size(), c.bytes);
        auto* data = reinterpret_cast<uint8_t*>(file.data());
        const uint32_t sum = fmt::FileChecksum(data, uint32_t(file.size()));
        for (int k = 0; k < 4; ++k) data[fmt::kChecksumAt + k] = uint8_t(sum >> (8 * k));
        EXPECT_EQ(ValidateStoreFile(data, uint32_t(file.size()), 1), c.valid) << c.name;
    }
}

// A form is put together from the one before it in its block: records
// that would read past the form before or past their block, or name no
// entry, are refused, their checksum made right again.
TEST(StoreValidation, FormRecordsThatReadOutsideTheirFormsAreRefused) {
    namespace fmt = store_format;
    const std::string good = ReadAll(fs::path(LEX_BIN_DIR) / "SPANENG.DIC");
    const auto* d = reinterpret_cast<const uint8_t*>(good.data());
    ASSERT_GT(fmt::Get32(d + fmt::kFormCountAt), 2 * fmt::kFormBlock);
    // The first block's first two records: a head, the entry number and
    // the whole form; a head (and an entry number where it changes), the
    // suffix.
    const uint32_t index = fmt::Get32(d + fmt::kFormIndexAt);
    const uint32_t first = fmt::Get32(d + index);
    ASSERT_EQ(d[first] & 0xF0, fmt::kFormNewEntry) << "keeps nothing, names its entry";
    const uint8_t length = d[first] & 0x0F;
    ASSERT_LT(length, fmt::kFormEscape);
    const uint32_t second = first + 3 + length;
    struct Case {
        const char* name;
        uint32_t at;
        uint8_t value;
        bool valid;
    } kCases[] = {
        {"the file as written", first, d[first], true},
        {"a block's first form naming no entry of its own", first, uint8_t(d[first] & ~fmt::kFormNewEntry), false},
        {"a form naming entry 0", first + 1, 0, false},
        {"a form dropping more than the one before has", second, uint8_t(d[second] | 0x70), false},
        {"a suffix running into the next record", first, uint8_t(d[first] + 1), false},
        {"a block starting inside a record", index + 4, uint8_t(d[index + 4] + 1), false},
    };
    for (const auto& c : kCases) {
        std::string file = good;
        if (c.name == std::string("a form naming entry 0")) file[c.at + 1] = 0;
        file[c.at] = char(c.value);
        auto* data = reinterpret_cast<uint8_t*>(file.data());
        const uint32_t sum = fmt::FileChecksum(data, uint32_t(file.size()));
        for (int k = 0; k < 4; ++k) data[fmt::kChecksumAt + k] = uint8_t(sum >> (8 * k));
        EXPECT_EQ(ValidateStoreFile(data, uint32_t(file.size()), 1), c.valid) << c.name;
    }
}

// The inflected forms of the translations are typed into the host too: a
// form or key holding a control character is refused, its checksum made
// right notwithstanding, and so are sections that run past the file. A
// record whose numbers say more than it holds passes (the checksum vouches
// for what the compiler wrote) but gives no form, and nothing outside the
// file is read for it.
TEST_F(StoreTest, InflectionsOutsideTheirRulesAreRefusedOrGiveNothing) {
    namespace fmt = store_format;
    const std::string good = ReadAll(dir / "SPANENG.DIC");
    const auto* d = reinterpret_cast<const uint8_t*>(good.data());
    const uint32_t count = fmt::Get32(d + fmt::kInflectionCountAt);
    const uint32_t index = fmt::Get32(d + fmt::kInflectionIndexAt);
    ASSERT_GT(count, 2u);
    // The record of house: its numbers 32 more than their values (key
    // length, key, form count, then each form's class, kept bytes, suffix
    // length and suffix: houses is 1, 5, 1, "s").
    const auto number = [](unsigned n) { return char(n + fmt::kTextBias); };
    uint32_t house = 0;
    for (uint32_t n = 0; n < count && !house; ++n) {
        const uint32_t at = fmt::Get32(d + index + 4 * n);
        if (good[at] == number(5) && good.compare(at + 1, 5, "house") == 0) house = at;
    }
    ASSERT_NE(house, 0u);
    const uint32_t form = house + 7;  // the first form's class
    ASSERT_EQ(good.substr(form, 4), (std::string{number(fmt::kInflectPlural), number(5), number(1), 's'}));
    auto put32 = [](std::string& f, uint32_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) f[at + k] = char(v >> (8 * k));
    };
    auto withChecksum = [](std::string f) {
        auto* data = reinterpret_cast<uint8_t*>(f.data());
        const uint32_t sum = fmt::FileChecksum(data, uint32_t(f.size()));
        for (int k = 0; k < 4; ++k) data[fmt::kChecksumAt + k] = uint8_t(sum >> (8 * k));
        return f;
    };
    struct Case {
        const char* name;
        std::string file;
        bool valid;
        const char* houses;  // then house's plural; nullptr when the file is refused
    };
    std::vector<Case> cases;
    auto patched = [&](const char* name, uint32_t at, const std::string& bytes, bool valid, const char* houses) {
        std::string f = good;
        f.replace(at, bytes.size(), bytes);
        cases.push_back({name, withChecksum(f), valid, houses});
    };
    patched("as built", form, "", true, "houses");
    patched("a form's suffix holding a CR", form + 3, "\r", false, nullptr);
    patched("the same suffix printable", form + 3, "x", true, "housex");
    patched("a key holding an escape", house + 2, "\x1B", false, nullptr);
    patched("a form keeping more than its key", form + 1, std::string(1, number(9)), true, "");
    patched("a class out of range", form, std::string(1, number(0x40)), true, "");
    patched("no forms", house + 6, std::string(1, number(0)), true, "");
    patched("a suffix past the file", form + 2, std::string(1, number(80)), true, "");
    {
        std::string f = good;
        put32(f, index, uint32_t(good.size()) + 10);  // the first record outside the file
        cases.push_back({"a record outside the file", withChecksum(f), true, "houses"});
    }
    {
        std::string f = good;
        put32(f, fmt::kInflectionCountAt, uint32_t(good.size()));
        cases.push_back({"a count past the file", withChecksum(f), false, nullptr});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(ValidateStoreFile(reinterpret_cast<const uint8_t*>(c.file.data()), uint32_t(c.file.size()), 1),
                  c.valid)
            << c.name;
        CloseDictionaryStore();
        WriteAll(dir / "SPANENG.DIC", c.file);
        EXPECT_EQ(SelectDictionary(1), c.valid) << c.name;
        if (!c.valid) continue;
        ShortString plural;
        const bool found = InflectedForm("house", fmt::kInflectPlural, plural);
        EXPECT_EQ(found ? std::string(plural.View()) : std::string(), c.houses) << c.name;
    }
}

TEST(StoreText, OnlySenseCodesAreControlCharacters) {
    struct Case {
        std::string text;
        bool clean;
    } kCases[] = {
        {"house; home", true},
        {"\x0Ehouse|\x03marry", true},               // two senses, each with its code
        {"\x0Ehouse|\x03marry#~ grande: big house", true},
        {"house|\x03marry", false},                   // not coded: the code would be text
        {"\x0Ehouse|\x1Bmarry", false},              // no code of a part of speech
        {"\x0Ehouse|\x03ma\rrry", false},
        {"house#a\x01b", false},                      // in the examples
        {std::string("\0house|\x03x", 10), false},
        {"\x01", false},                              // one sense: no code
    };
    for (const auto& c : kCases) EXPECT_EQ(EntryTextIsClean(c.text), c.clean) << Escaped(c.text);
}

TEST(StoreValidation, EveryPrefixOfAFileIsRefused) {
    const std::string good = ReadAll(fs::path(LEX_BIN_DIR) / "SPANENG.DIC");
    const auto* data = reinterpret_cast<const uint8_t*>(good.data());
    EXPECT_TRUE(ValidateStoreFile(data, uint32_t(good.size()), 1));
    EXPECT_FALSE(ValidateStoreFile(data, uint32_t(good.size()), 0));
    for (uint32_t n : {0u, 1u, 63u, 64u, 65u, 1000u, uint32_t(good.size() - 100)})
        EXPECT_FALSE(ValidateStoreFile(data, n, 1)) << n << " bytes";
}

// Every bit of the header, the checksum's own field included, and of the
// last block's words is under the checksum: a multiplication alone would
// let a high bit of a block's last word go unseen.
TEST(StoreValidation, EverySingleBitFlippedInTheHeaderAndLastBlockIsRefused) {
    std::string file = ReadAll(fs::path(LEX_BIN_DIR) / "ENGSPAN.DIC");
    auto* data = reinterpret_cast<uint8_t*>(file.data());
    const uint32_t size = uint32_t(file.size());
    ASSERT_TRUE(ValidateStoreFile(data, size, 0));
    std::vector<uint32_t> bytes;
    for (uint32_t at = 0; at < store_format::kHeaderSize; ++at) bytes.push_back(at);
    const uint32_t lastBlock = store_format::kHeaderSize + (size - store_format::kHeaderSize) / 32 * 32 - 32;
    for (uint32_t at = lastBlock; at < lastBlock + 32; ++at) bytes.push_back(at);
    for (uint32_t at : bytes)
        for (int bit = 0; bit < 8; ++bit) {
            data[at] ^= uint8_t(1 << bit);
            EXPECT_FALSE(ValidateStoreFile(data, size, 0)) << "byte " << at << " bit " << bit;
            data[at] ^= uint8_t(1 << bit);
        }
}

// ---------------------------------------------------------------------------
// Auxiliary files

TEST_F(StoreTest, AuxiliaryEntriesComeFirstAndTheLastLineWins) {
    WriteAll(dir / "SPANENG.AUX",
             "gato/puss\\\r\n"
             "zzgato/new word\\\r\n"
             "gato/cat\\\r\n");
    ASSERT_TRUE(SelectDictionary(1));
    EXPECT_EQ(StoreAuxEntryCount(1), 2);
    DictionaryRecord r{};
    ASSERT_TRUE(FindWord(ShortString("gato"), r));
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(std::string(r.Text.View()), "cat");
    const int aux = gDictionaries[1].CurrentEntry;
    ASSERT_TRUE(ReadEntry(aux + 1, r));
    EXPECT_EQ(Headword(r), "gato");
    EXPECT_NE(r.Code, 0) << "the main entry follows the auxiliary one";
    ASSERT_TRUE(ReadEntry(aux - 1, r));
    EXPECT_LT(CompareDictionaryOrder(r.Headword.View(), "gato"), 0);
    ASSERT_TRUE(FindWord(ShortString("ZZGATO"), r));
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(std::string(r.Text.View()), "new word");
}

// An inflected form finds the auxiliary entry added for its headword,
// before the headword's main entry; a headword spelt otherwise does not.
TEST_F(StoreTest, AFormFindsItsHeadwordsAuxiliaryEntry) {
    WriteAll(dir / "SPANENG.AUX", "perro/can\\\r\n");
    ASSERT_TRUE(SelectDictionary(1));
    for (const char* word : {"perro", "perros", "Perros"}) {
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(word), r)) << word;
        EXPECT_EQ(r.Code, 0) << word;
        EXPECT_EQ(std::string(r.Text.View()), "can") << word;
    }
    String<40> form("perros");
    DictionaryRecord r{};
    ASSERT_TRUE(FindInflectedForm(form, r));
    EXPECT_EQ(std::string(form.View()), "perro");
    EXPECT_EQ(r.Code, 0) << "FindInflectedForm too";
    ASSERT_TRUE(FindWord(ShortString("gatos"), r));
    EXPECT_NE(r.Code, 0) << "no auxiliary entry of gato: its main entry";
}

TEST_F(StoreTest, AuxiliaryEntriesShiftTheNumbersAfterThem) {
    ASSERT_TRUE(SelectDictionary(1));
    const int count = gDictionaries[1].EntryCount;
    DictionaryRecord r{};
    ASSERT_TRUE(FindWord(ShortString("perro"), r));
    const int perro = gDictionaries[1].CurrentEntry;
    const int firstVerb = gDictionaries[1].FirstVerbEntry, lastVerb = gDictionaries[1].LastVerbEntry;
    WriteAll(dir / "SPANENG.AUX", "aaaa/x\\\r\nzzzz/y\\\r\n");
    ASSERT_TRUE(SelectDictionary(1));
    EXPECT_EQ(gDictionaries[1].EntryCount, count + 2);
    EXPECT_EQ(gDictionaries[1].FirstVerbEntry, firstVerb + 1);
    EXPECT_EQ(gDictionaries[1].LastVerbEntry, lastVerb + 1);
    ASSERT_TRUE(FindWord(ShortString("perro"), r));
    EXPECT_EQ(gDictionaries[1].CurrentEntry, perro + 1);
    ASSERT_TRUE(ReadEntry(gDictionaries[1].EntryCount, r));
    EXPECT_EQ(Headword(r), "zzzz");
    EXPECT_EQ(r.Code, 0);
}

TEST_F(StoreTest, AnAuxiliaryFileIsReadAgainAfterAChange) {
    ASSERT_TRUE(SelectDictionary(0));
    DictionaryRecord r{};
    EXPECT_FALSE(FindWord(ShortString("blorft"), r));
    WriteAll(dir / "ENGSPAN.AUX", "blorft/cosa rara\\\r\n");
    ASSERT_TRUE(SelectDictionary(0));
    ASSERT_TRUE(FindWord(ShortString("blorft"), r));
    EXPECT_EQ(std::string(r.Text.View()), "cosa rara");
    {
        std::ofstream out(dir / "ENGSPAN.AUX", std::ios::binary | std::ios::app);
        out << "blorft/otra cosa\\\r\n";
    }
    ASSERT_TRUE(SelectDictionary(0));
    ASSERT_TRUE(FindWord(ShortString("blorft"), r));
    EXPECT_EQ(std::string(r.Text.View()), "otra cosa");
    fs::remove(dir / "ENGSPAN.AUX");
    ASSERT_TRUE(SelectDictionary(0));
    EXPECT_FALSE(FindWord(ShortString("blorft"), r));
}

TEST_F(StoreTest, BadAuxiliaryLinesAreSkippedAndTheRestUsed) {
    const std::string longWord(41, 'w'), longDefinition(256, 'd');
    struct Case {
        const char* name;
        std::string line;  // without its line end
        bool used;
    } cases[] = {
        {"a sound line", "uno/one\\", true},
        {"no '/'", "dos two\\", false},
        {"no final '\\' (edited by hand)", "tres/three", true},
        {"empty word", "/four\\", false},
        {"empty definition", "cinco/\\", false},
        {"a word of 41 characters", longWord + "/x\\", false},
        {"a word of 40 characters", longWord.substr(1) + "/x\\", true},
        {"a definition of 256 characters", "seis/" + longDefinition + "\\", false},
        {"a definition of 255 characters", "siete/" + longDefinition.substr(1) + "\\", true},
        {"a NUL byte", std::string("ocho/ei\0ght\\", 12), false},
        {"an end-of-file byte", "nueve/ni\x1Ane\\", false},
        {"a control character in the word", "di\x01" "ez/ten\\", false},
        {"a control character inside the definition", "once/ele\x02ven\\", false},
        {"a word holding '/' ends at the first", "a/b/c\\", true},
        {"senses with their codes", "doce/\x01twelve|\x04" "dozen\\", true},
        {"an escape where a sense code stands", "catorce/\x01" "fourteen|\x1B" "x\\", false},
        {"code page 437 letters", "ni\xA4o/child\\", true},
    };
    std::string file;
    for (const Case& c : cases) file += c.line + "\r\n";
    file += std::string(600, 'x') + "\r\n";  // longer than any line can be
    file += "trece/thirteen\\";               // the last line without its line end
    WriteAll(dir / "ENGSPAN.AUX", file);
    ASSERT_TRUE(SelectDictionary(0));
    for (const Case& c : cases) {
        const size_t slash = c.line.find('/');
        if (slash == std::string::npos || slash == 0) continue;
        DictionaryRecord r{};
        const bool found = FindWord(ShortString(c.line.substr(0, slash)), r) && r.Code == 0;
        EXPECT_EQ(found, c.used) << c.name;
    }
    DictionaryRecord r{};
    ASSERT_TRUE(FindWord(ShortString("a"), r));
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(std::string(r.Text.View()), "b/c");
    ASSERT_TRUE(FindWord(ShortString("trece"), r));
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(ReadAll(dir / "ENGSPAN.AUX"), file) << "the file is not rewritten";
}

// Files as people write them with today's editors: other line ends, no
// final '\\', UTF-8 with a byte-order mark or without; each file holds the
// line for "gato" between two others, and all three must be read.
TEST_F(StoreTest, HandEditedAuxiliaryFilesAreRead) {
    struct Case {
        const char* name;
        std::string file;
        std::string word, definition;  // the middle line's, in code page 437
    } cases[] = {
        {"CR LF", "uno/one\\\r\ngato/cat\\\r\nzeta/z\\\r\n", "gato", "cat"},
        {"LF alone", "uno/one\\\ngato/cat\\\nzeta/z\\\n", "gato", "cat"},
        {"CR alone", "uno/one\\\rgato/cat\\\rzeta/z\\\r", "gato", "cat"},
        {"no final backslash", "uno/one\ngato/cat, tomcat\nzeta/z\n", "gato", "cat, tomcat"},
        {"no backslash, blanks after", "uno/one\ngato/cat  \t\nzeta/z", "gato", "cat"},
        {"blank lines between", "uno/one\\\r\n\r\n\r\ngato/cat\\\r\n\nzeta/z\\", "gato", "cat"},
        {"UTF-8", "uno/one\na\xC3\xB1" "ejo/aged\\\nzeta/z\n", "a\xA4" "ejo", "aged"},
        {"UTF-8 definition", "uno/one\nbig/grande, ma\xC3\xB1" "oso\nzeta/z\n", "big", "grande, ma\xA4oso"},
        {"code page 437 stays", "uno/one\r\na\xA4" "ejo/aged\\\r\nzeta/z\\\r\n", "a\xA4" "ejo", "aged"},
        {"byte-order mark", "\xEF\xBB\xBFuno/one\ngato/cat\nzeta/z\n", "gato", "cat"},
    };
    for (const Case& c : cases) {
        WriteAll(dir / "SPANENG.AUX", c.file);
        CloseDictionaryStore();
        ASSERT_TRUE(SelectDictionary(1)) << c.name;
        EXPECT_EQ(StoreAuxEntryCount(1), 3) << c.name;
        DictionaryRecord r{};
        for (const char* w : {"uno", "zeta"}) {
            EXPECT_TRUE(FindWord(ShortString(w), r) && r.Code == 0) << c.name << ": " << w;
        }
        ASSERT_TRUE(FindWord(ShortString(c.word), r)) << c.name;
        EXPECT_EQ(r.Code, 0) << c.name;
        EXPECT_EQ(std::string(r.Text.View()), c.definition) << c.name;
    }
}

TEST_F(StoreTest, AuxiliaryTableFullKeepsTheFirstWords) {
    std::string file;
    for (int i = 0; i < kMaxAuxEntries + 50; ++i) file += "qq" + std::to_string(i) + "/x\\\r\n";
    WriteAll(dir / "ENGSPAN.AUX", file);
    ASSERT_TRUE(SelectDictionary(0));
    EXPECT_EQ(StoreAuxEntryCount(0), kMaxAuxEntries);
    DictionaryRecord r{};
    EXPECT_TRUE(FindWord(ShortString("qq0"), r));
    EXPECT_FALSE(FindWord(ShortString("qq" + std::to_string(kMaxAuxEntries + 10)), r));
}

}  // namespace

// The scan every entry's text goes through when a file is read: a control
// character at any place of a text of any length is seen, and no other
// byte is taken for one (the scan reads eight bytes at a time, the last
// ones overlapping).
TEST(StoreValidation, AControlCharacterIsSeenWhereverItStands) {
    for (uint32_t n = 0; n <= 24; ++n) {
        for (uint8_t filler : {uint8_t('a'), uint8_t(0x20), uint8_t(0x7E), uint8_t(0x80), uint8_t(0xFF)}) {
            std::vector<uint8_t> text(n, filler);
            EXPECT_FALSE(store_internal::HoldsControlCharacter(text.data(), n)) << n << " bytes of " << int(filler);
            for (uint32_t at = 0; at < n; ++at)
                for (uint8_t control : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x1F), uint8_t(0x7F)}) {
                    text[at] = control;
                    EXPECT_TRUE(store_internal::HoldsControlCharacter(text.data(), n))
                        << int(control) << " at " << at << " of " << n << " bytes of " << int(filler);
                    text[at] = filler;
                }
        }
    }
}
