// The vocabulary log: the lines the lookup window and the verb screen
// write in the simulated PC, LEXIVANT_LOG=0 and =context, failures that
// leave every pop-up as it is and are told by the next --history; then the
// built program's --history, --history --anki and --history --clear over
// small log files, their output going into a pipe.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/history.h"
#include "platform/files.h"
#include "state/config_block.h"
#include "support/alloc_counter.h"
#include "support/key_moments.h"
#include "support/run_program.h"
#include "support/sim_fixture.h"
#include "vocab/vocabulary_log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLookupRow = 16;
constexpr int kVerbRow = 22;

// The fields of each line of a log, the time left out: it is checked on
// its own.
std::vector<std::string> LinesWithoutTime(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) out.push_back(line.substr(line.find('\t') + 1));
    return out;
}

// What a user saw and what the host got over one run of the pop-ups.
struct Outcome {
    std::vector<std::string> screens;  // the video memory at each key a pop-up took
    std::vector<std::string> hostLines;  // the host's line after each request
    std::vector<uint16_t> hostKeys;
    uint64_t allocations = 0;
};

class VocabularyLogTest : public SimFixture {
protected:
    void TearDown() override {
        FailFileWriteAfter(0);
        SimFixture::TearDown();
    }
    std::string DataHome() const { return pc.programDir + "/data"; }
    std::string LogDirectory() const { return DataHome() + "/lexivante"; }
    std::string LogFile() const { return LogDirectory() + "/vocabulary.tsv"; }

    // A fresh resident start with LEXIVANT_LOG set to setting (nullptr:
    // not set) and XDG_DATA_HOME naming DataHome().
    void StartResident(const char* setting, const std::vector<std::string>& switches = {}) {
        CloseDictionaryStore();
        SimFixture::SetUp();
        pc.env.erase("LEXIVANT_LOG");
        if (setting) pc.env["LEXIVANT_LOG"] = setting;
        pc.env["XDG_DATA_HOME"] = DataHome();
        InstallProgramFiles();
        ASSERT_EQ(Start(switches), 0) << "resident start-up";
        KeyMoments::Watch(pc);
        ResetAllocationCount();
    }

    // One request: the host's line, then the keys, then the ticks that
    // feed an insertion to the host.
    void Request(Outcome& o, const std::string& line, int row, void (*keys)(SimPc&)) {
        pc.SetHostLine(line, int(line.size()) + 1, row);
        keys(pc);
        pc.Run();
        pc.RunTicks(120);
        o.hostLines.push_back(pc.host.text);
    }

    // The requests every failure case repeats: casa with Enter, dog with
    // Esc, house with Enter, a word not in the dictionary, Casa with
    // Esc, and a form typed from the verb screen.
    Outcome RunRequests() {
        Outcome o;
        static uint16_t spanish, english, verb;
        spanish = gConfigBlock.SpanishDictionaryKey.Get();
        english = gConfigBlock.EnglishDictionaryKey.Get();
        verb = gConfigBlock.VerbKey.Get();
        Request(o, "la casa", kLookupRow, [](SimPc& p) { p.HotKey(spanish).Enter(); });
        Request(o, "the dog", kLookupRow, [](SimPc& p) { p.HotKey(english).Esc(); });
        Request(o, "a house", kLookupRow, [](SimPc& p) { p.HotKey(english).Enter(); });
        Request(o, "zzqqxxk", kLookupRow, [](SimPc& p) { p.HotKey(spanish).Esc(); });
        Request(o, "La Casa", kLookupRow, [](SimPc& p) { p.HotKey(spanish).Esc(); });
        Request(o, "yo hablar", kVerbRow, [](SimPc& p) { p.HotKey(verb).Key(0x3C00 /* F2 */).Enter(); });
        for (int i = 0; i < KeyMoments::Count(); ++i)
            o.screens.emplace_back(reinterpret_cast<const char*>(KeyMoments::At(i).video), kVideoBytes);
        o.hostKeys = pc.host.keysRead;
        o.allocations = AllocationsInEntryPoints();
        return o;
    }

    // lexivant --history inside this process, as the resident program's
    // next command would be; its standard error.
    static std::string HistoryErrors() {
        char name[] = "lexivant", option[] = "--history";
        char* argv[] = {name, option, nullptr};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        RunCommandLineHistory(2, argv);
        testing::internal::GetCapturedStdout();
        return testing::internal::GetCapturedStderr();
    }
};

// Each request that shows an entry writes one line: the source, the word
// as captured, the headword, the translation typed with Enter (none with
// Esc), and the part of speech with the Spanish noun's gender. A word not
// found writes nothing; the lines stand in the order of the requests.
TEST_F(VocabularyLogTest, EachShownEntryWritesItsLine) {
    StartResident(nullptr);
    const Outcome o = RunRequests();
    EXPECT_EQ(o.hostLines[0], "la house") << "Enter typed the first translation";
    EXPECT_EQ(o.hostLines[2], "a casa");
    const std::string log = pc.ReadFile(LogFile());
    const std::vector<std::string> expected = {
        "es-en\tcasa\tcasa\thouse\tnoun (f)",
        "en-es\tdog\tdog\t\tnoun",
        "en-es\thouse\thouse\tcasa\tnoun (f)",
        "es-en\tCasa\tcasa\t\tnoun (f)",
        "verb\thablar\thablar\thablo\tverb",
    };
    EXPECT_EQ(LinesWithoutTime(log), expected) << log;
    const std::regex timeField("(^|\n)[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}\t");
    EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), timeField), std::sregex_iterator()), 5)
        << "every line starts with its local time and offset:\n" << log;
    EXPECT_EQ(o.allocations, 0u) << "heap allocations inside entry points with the log on";

    struct stat st {};
    ASSERT_EQ(stat(LogFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(LogDirectory().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// What Enter types is shaped for the host: capitals copied from the word,
// accents dropped with the W switch. The log keeps the dictionary's
// spelling, so that the deck has one card a word, spelt right. A window
// left with F for another word logs the entry it showed.
TEST_F(VocabularyLogTest, TheLogKeepsTheDictionarysSpelling) {
    static uint16_t key;
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        std::string host;
        int row;
        uint16_t (*hotKey)();
        void (*keys)(SimPc&);
        std::string typed;  // the host's line after it
        std::vector<std::string> lines;
    } cases[] = {
        {"capitals copied", {}, "a House", kLookupRow, [] { return gConfigBlock.EnglishDictionaryKey.Get(); },
         [](SimPc& p) { p.HotKey(key).Enter(); }, "a Casa", {"en-es\tHouse\thouse\tcasa\tnoun (f)"}},
        {"all capitals", {}, "a HOUSE", kLookupRow, [] { return gConfigBlock.EnglishDictionaryKey.Get(); },
         [](SimPc& p) { p.HotKey(key).Enter(); }, "a CASA", {"en-es\tHOUSE\thouse\tcasa\tnoun (f)"}},
        {"accents dropped", {"w"}, "a tree", kLookupRow, [] { return gConfigBlock.EnglishDictionaryKey.Get(); },
         [](SimPc& p) { p.HotKey(key).Enter(); }, "a treearbol" /* W erases with Delete: nothing at the end */, {"en-es\ttree\ttree\t\u00e1rbol\tnoun (m)"}},
        {"a verb form's accent dropped", {"w"}, "yo actuar", kVerbRow, [] { return gConfigBlock.VerbKey.Get(); },
         [](SimPc& p) { p.HotKey(key).Key(0x3C00 /* F2 */).Enter(); }, "yo actuaractuo",
         {"verb\tactuar\tactuar\tact\u00fao\tverb"}},
        {"F to another word", {}, "la casa", kLookupRow, [] { return gConfigBlock.SpanishDictionaryKey.Get(); },
         [](SimPc& p) { p.HotKey(key).Type("f").Type("perro").Enter().Enter(); }, "la dog",
         {"es-en\tcasa\tcasa\t\tnoun (f)", "es-en\tperro\tperro\tdog\tnoun (m)"}},
    };
    for (const Case& c : cases) {
        fs::remove_all(DataHome());
        StartResident(nullptr, c.switches);
        key = c.hotKey();
        Outcome o;
        Request(o, c.host, c.row, c.keys);
        EXPECT_EQ(o.hostLines[0], c.typed) << c.name;
        EXPECT_EQ(LinesWithoutTime(pc.ReadFile(LogFile())), c.lines) << c.name;
        EXPECT_EQ(AllocationsInEntryPoints(), 0u) << c.name;
    }
}

// The log keeps what the user chose or typed: Enter logs the translation
// as the dictionary has it (marry, typed as marries for casa), with the part of speech of the sense it stands in (marry on casa's verb
// line is a verb), from the entry it was chosen from, also one browsed to;
// leaving without a choice logs the word looked up with its own entry, not
// the last one browsed to.
TEST_F(VocabularyLogTest, WhatWasChosenOrTypedIsLogged) {
    static uint16_t key;
    struct Case {
        const char* name;
        void (*keys)(SimPc&);
        std::string typed;  // the host's line after it
        std::vector<std::string> lines;
    } cases[] = {
        // Typed in the word's person (casa: he marries), logged as the dictionary has it.
        {"the second sense's translation", [](SimPc& p) { p.HotKey(key).Key(0x5000 /* Down */).Enter(); }, "la marries",
         {"es-en\tcasa\tcasa\tmarry\tverb"}},
        {"the first sense's", [](SimPc& p) { p.HotKey(key).Enter(); }, "la house", {"es-en\tcasa\tcasa\thouse\tnoun (f)"}},
        {"browsed on, then Esc", [](SimPc& p) { p.HotKey(key).Key(0x5000).Key(0x5000).Key(0x5000).Esc(); }, "la casa",
         {"es-en\tcasa\tcasa\t\tnoun (f)"}},
    };
    for (const Case& c : cases) {
        fs::remove_all(DataHome());
        StartResident(nullptr);
        key = gConfigBlock.SpanishDictionaryKey.Get();
        Outcome o;
        Request(o, "la casa", kLookupRow, c.keys);
        EXPECT_EQ(o.hostLines[0], c.typed) << c.name;
        EXPECT_EQ(LinesWithoutTime(pc.ReadFile(LogFile())), c.lines) << c.name;
    }
    // Browsed on to another entry and a translation chosen there: that
    // entry's headword, as the word chosen.
    fs::remove_all(DataHome());
    StartResident(nullptr);
    key = gConfigBlock.SpanishDictionaryKey.Get();
    Outcome o;
    Request(o, "la casa", kLookupRow, [](SimPc& p) { p.HotKey(key).Key(0x5000).Key(0x5000).Enter(); });
    const std::vector<std::string> lines = LinesWithoutTime(pc.ReadFile(LogFile()));
    ASSERT_EQ(lines.size(), 1u);
    const std::string headword = lines[0].substr(6, lines[0].find('\t', 6) - 6);
    EXPECT_NE(headword, "casa") << lines[0];
    EXPECT_EQ(lines[0].rfind("es-en\t" + headword + "\t" + headword + "\t", 0), 0u) << lines[0];
}

// The log is the user's own file: a symbolic link planted in its place is
// not followed (the file it names stays as it was), a directory there is
// named as such; a line the file-size limit cuts short is taken out again,
// so the next line starts on a line of its own. Each is told by the next
// --history, and the host gets its translation as always.
TEST_F(VocabularyLogTest, LinksDirectoriesAndTornLinesNeverReachTheLog) {
    const std::string earlier = "2026-12-20T10:00:00+01:00\tes-en\tgato\tgato\tcat\tnoun (m)\n";
    struct Case {
        const char* name;
        void (*prepare)(const std::string& log);
        std::string told;
    } cases[] = {
        {"a symbolic link to another file",
         [](const std::string& log) { fs::create_symlink(fs::path(log).parent_path().parent_path() / "victim.txt", log); },
         "cannot open " + LogFile() + ": a symbolic link, not followed"},
        {"a directory in the log's place", [](const std::string& log) { fs::create_directories(log); },
         "cannot open " + LogFile() + ": a directory, not a file"},
    };
    for (const Case& c : cases) {
        fs::remove_all(DataHome());
        fs::create_directories(LogDirectory());
        pc.WriteFile(DataHome() + "/victim.txt", "the user's own text\n");
        c.prepare(LogFile());
        StartResident(nullptr);
        static uint16_t key;
        key = gConfigBlock.SpanishDictionaryKey.Get();
        Outcome o;
        Request(o, "la casa", kLookupRow, [](SimPc& p) { p.HotKey(key).Enter(); });
        EXPECT_EQ(o.hostLines[0], "la house") << c.name;
        EXPECT_EQ(pc.ReadFile(DataHome() + "/victim.txt"), "the user's own text\n") << c.name;
        const std::string told = HistoryErrors();
        EXPECT_NE(told.find("was not kept in the vocabulary log: " + c.told), std::string::npos) << c.name << ":\n" << told;
    }

    // The file-size limit falls inside the next line: nothing of it stays.
    // Over a log long enough, the note beside it says why; over a short one
    // the limit stops the note too, and its empty file still tells a line
    // was lost.
    struct Limit {
        int earlierLines;
        std::string told;
    } limits[] = {
        {6, "cannot write to " + LogFile() + ": file too large (the file-size limit)"},
        {1, "a lookup was not kept in the vocabulary log, and why could not be written either"},
    };
    for (const Limit& l : limits) {
        std::string earlierLog;
        for (int i = 0; i < l.earlierLines; ++i) earlierLog += earlier;
        fs::remove_all(DataHome());
        fs::create_directories(LogDirectory());
        pc.WriteFile(LogFile(), earlierLog);
        StartResident(nullptr);
        static uint16_t key;
        key = gConfigBlock.SpanishDictionaryKey.Get();
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = earlierLog.size() + 20;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        Outcome o;
        Request(o, "la casa", kLookupRow, [](SimPc& p) { p.HotKey(key).Enter(); });
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(o.hostLines[0], "la house");
        EXPECT_EQ(pc.ReadFile(LogFile()), earlierLog) << "the torn line is taken out again";
        const std::string told = HistoryErrors();
        EXPECT_NE(told.find(l.told), std::string::npos) << told;
        Request(o, "el perro", kLookupRow, [](SimPc& p) { p.HotKey(key).Enter(); });
        const std::vector<std::string> lines = LinesWithoutTime(pc.ReadFile(LogFile()));
        ASSERT_EQ(lines.size(), size_t(l.earlierLines + 1));
        EXPECT_EQ(lines.back(), "es-en\tperro\tperro\tdog\tnoun (m)") << "a line of its own after the lost one";
    }
}

// The part of speech a line gives: the code's name, and for a noun the
// gender of the Spanish word: the headword's from its entry's code (es-en),
// or the remark after the translation chosen as a whole item of the text
// (en-es).
TEST(VocabularyPartOfSpeech, GenderOfTheSpanishWord) {
    struct Case {
        VocabularySource source;
        uint8_t code;
        const char* text;
        const char* translation;
        const char* expected;
    } cases[] = {
        // A Spanish headword's gender is in its entry's code.
        {VocabularySource::SpanishToEnglish, kPosNoun | kFeminineFlag, "house; home", "house", "noun (f)"},
        {VocabularySource::SpanishToEnglish, kPosNoun | kMasculineFlag | kFeminineFlag, "artist", "", "noun (m/f)"},
        {VocabularySource::SpanishToEnglish, kPosNoun | kMasculineFlag, "dog", "dog", "noun (m)"},
        {VocabularySource::SpanishToEnglish, kPosNoun, "(f) house", "house", "noun"},  // a remark is no gender
        {VocabularySource::EnglishToSpanish, kPosNoun, "casa (f); c\xA0mara (f)", "c\xA0mara", "noun (f)"},
        {VocabularySource::EnglishToSpanish, kPosNoun, "casamiento (m); casa (f)", "casa", "noun (f)"},
        {VocabularySource::EnglishToSpanish, kPosNoun, "encasa; casa (f)", "casa", "noun (f)"},
        {VocabularySource::EnglishToSpanish, kPosNoun, "casamiento (m)", "casa", "noun"},
        {VocabularySource::EnglishToSpanish, kPosNoun, "casa (f)", "", "noun"},
        {VocabularySource::EnglishToSpanish, kPosVerb, "hablar (m)", "hablar", "verb"},
        {VocabularySource::SpanishToEnglish, 0xFF, "(f) x", "x", ""},
        {VocabularySource::SpanishToEnglish, 31, "(f) x", "x", ""},
    };
    for (const Case& c : cases) {
        DictionaryRecord entry{};
        entry.Headword = "w";
        entry.Text = c.text;
        entry.Code = c.code;
        EXPECT_EQ(std::string(PartOfSpeechText(c.source, entry, ShortString(c.translation)).View()), c.expected)
            << c.text << " / " << c.translation;
    }
}

// LEXIVANT_LOG: 0 writes nothing (not even the directory); context adds
// the host's line the word was captured from as a seventh field; any
// other value logs without it.
TEST_F(VocabularyLogTest, TheSettingDecidesWhatIsKept) {
    struct Case {
        const char* setting;
        bool written;
        const char* casaLine;  // the first line, without its time
    } cases[] = {
        {"0", false, ""},
        {"context", true, "es-en\tcasa\tcasa\thouse\tnoun (f)\tla casa"},
        {"1", true, "es-en\tcasa\tcasa\thouse\tnoun (f)"},
        {"", true, "es-en\tcasa\tcasa\thouse\tnoun (f)"},
    };
    for (const Case& c : cases) {
        fs::remove_all(DataHome());
        StartResident(c.setting);
        static uint16_t spanish;
        spanish = gConfigBlock.SpanishDictionaryKey.Get();
        Outcome o;
        Request(o, "  la\tcasa", kLookupRow, [](SimPc& p) { p.HotKey(spanish).Enter(); });
        EXPECT_EQ(fs::exists(DataHome()), c.written) << c.setting;
        if (!c.written) continue;
        const std::vector<std::string> lines = LinesWithoutTime(pc.ReadFile(LogFile()));
        ASSERT_EQ(lines.size(), 1u) << c.setting;
        EXPECT_EQ(lines[0], c.casaLine) << c.setting;
    }
}

// A log that cannot be kept changes nothing a user sees or the host gets:
// every screen and key as with the log off, nothing allocated; the next
// --history says what failed, once.
TEST_F(VocabularyLogTest, FailuresLeaveEveryPopupAsItIsAndTheNextHistoryTellsThem) {
    StartResident("0");
    const Outcome baseline = RunRequests();
    ASSERT_EQ(baseline.screens.size(), 7u) << "one key each request, two on the verb screen";

    struct Case {
        const char* name;
        void (*prepare)(const std::string& dataHome);
        int failAfter;  // 0: no injected fault
        std::string told;
    } cases[] = {
        {"a file where the data directory should be",
         [](const std::string& home) { std::ofstream(home) << "not a directory\n"; }, 0,
         "cannot create " + LogDirectory() + ": "},
        {"the disk full as the directory is made", [](const std::string&) {}, 1,
         "cannot create " + LogDirectory() + ": disk full"},
        {"the disk full as the log is opened",
         [](const std::string& home) { fs::create_directories(home + "/lexivante"); }, 1,
         "cannot open " + LogFile() + ": disk full"},
        {"the disk full as the line is written",
         [](const std::string& home) { fs::create_directories(home + "/lexivante"); }, 2,
         "cannot write to " + LogFile() + ": disk full"},
    };
    for (const Case& c : cases) {
        fs::remove_all(DataHome());
        StartResident(nullptr);
        c.prepare(DataHome());
        if (c.failAfter) FailFileWriteAfter(c.failAfter, true);
        const Outcome o = RunRequests();
        FailFileWriteAfter(0);
        EXPECT_EQ(o.screens, baseline.screens) << c.name;
        EXPECT_EQ(o.hostLines, baseline.hostLines) << c.name;
        EXPECT_EQ(o.hostKeys, baseline.hostKeys) << c.name;
        EXPECT_EQ(o.allocations, 0u) << c.name;
        const std::string told = HistoryErrors();
        EXPECT_NE(told.find("was not kept in the vocabulary log: " + c.told), std::string::npos)
            << c.name << ":\n" << told;
        EXPECT_EQ(HistoryErrors().find("was not kept"), std::string::npos) << c.name << ": told once";
    }
}

// ---- The built program's --history over log files -------------------------------------------

class HistoryCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lexivante-history-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        fs::create_directories(Directory());
        fs::permissions(Directory(), fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override { fs::remove_all(home_); }
    std::string Directory() const { return home_ + "/lexivante"; }
    std::string Log() const { return Directory() + "/vocabulary.tsv"; }
    void WriteLog(const std::string& text) const {
        std::ofstream(Log(), std::ios::binary | std::ios::trunc) << text;
        fs::permissions(Log(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
    std::string ReadLog() const {
        std::ifstream in(Log(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    struct Result {
        int code;
        std::string out, err;
    };
    // lexivant --history with args, its standard output into a pipe, its
    // standard input from input.
    Result History(const std::string& args, const std::string& input = "") const {
        const std::string in = home_ + "/stdin", err = home_ + "/stderr";
        std::ofstream(in, std::ios::binary | std::ios::trunc) << input;
        const ProgramRun r = RunProgram("env -u LEXIVANT_LOG HOME=/nonexistent XDG_DATA_HOME='" + home_ + "' '" +
                                        LEX_BIN_DIR + "/lexivant' --history " + args + " <'" + in + "' 2>'" + err +
                                        "'");
        std::ifstream e(err, std::ios::binary);
        return {r.code, r.out, std::string(std::istreambuf_iterator<char>(e), {})};
    }
    std::string home_;
};

const std::string kLog =
    "2026-12-20T10:00:00+01:00\tes-en\tcasa\tcasa\thouse\tnoun (f)\n"
    "2026-12-20T10:01:00+01:00\ten-es\tdog\tdog\t\tnoun\n"
    "2026-12-20T10:02:00+01:00\tes-en\tcasas\tcasa\t\tnoun (f)\n"
    "2026-12-20T10:03:00+01:00\tverb\thablo\thablar\thablo\tverb\n"
    "2026-12-20T10:04:00+01:00\ten-es\thouse\thouse\tcasa\tnoun (f)\n";

// --history: each word once, where it was last looked up, newest first,
// with its count and the translation last typed for it; lines the log
// cannot use are passed over and counted.
TEST_F(HistoryCommandTest, ListsEachWordOnceNewestFirstWithItsCount) {
    struct Case {
        const char* name;
        std::string log;
        std::string out;
        std::string err;  // a line the standard error must hold; empty: none
    } cases[] = {
        {"the fixture", kLog,
         "   1  house   en-es  casa\n"
         "   1  hablar  verb   hablo\n"
         "   2  casa    es-en  house\n"
         "   1  dog     en-es\n",
         ""},
        {"a line torn by a full disk, a line without its end",
         kLog + "2026-12-20T10:05:00+01:00\tes-en\tgat\n\n" + "2026-12-20T10:06:00+01:00\tes-en\tgato\tgato\tcat\tnoun",
         "   1  gato    es-en  cat\n"
         "   1  house   en-es  casa\n"
         "   1  hablar  verb   hablo\n"
         "   2  casa    es-en  house\n"
         "   1  dog     en-es\n",
         "lexivant: 1 damaged line of " + Log() + " passed over\n"},
        {"an empty log", "", "", "lexivant: the vocabulary log is empty\n"},
    };
    for (const Case& c : cases) {
        WriteLog(c.log);
        const Result r = History("");
        EXPECT_EQ(r.code, 0) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.name;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ":\n" << r.err;
        }
    }
}

// --history --anki: a deck Anki imports as it stands. Front the Spanish
// word with a noun's gender, back the English with its part of speech, the
// tag lexivante; each Spanish word once whichever way it was looked up;
// the context as a third field only when a line kept one.
TEST_F(HistoryCommandTest, AnkiDeckHasOneCardEachSpanishWord) {
    const std::string header = "#separator:tab\n#html:false\n";
    struct Case {
        const char* name;
        std::string log;
        std::string out;
        std::string err;
    } cases[] = {
        {"both ways, a verb form, a word left with Esc", kLog,
         header + "#tags column:3\ncasa (f)\thouse (noun)\tlexivante\nhablo (hablar)\tspeak (verb)\tlexivante\n",
         "lexivant: no translation was typed for dog; no card made\n"},
        {"context kept, a quotation mark in it",
         "2026-12-20T10:00:00+01:00\tes-en\tgato\tgato\tcat\tnoun (m)\tel \"gato\" duerme\n"
         "2026-12-20T10:01:00+01:00\tes-en\trojo\trojo\tred\tadjective\t\n",
         header + "#tags column:4\nrojo\tred (adjective)\t\tlexivante\n"
                  "gato (m)\tcat (noun)\t\"el \"\"gato\"\" duerme\"\tlexivante\n",
         ""},
        {"the latest translation makes the card",
         "2026-12-20T10:00:00+01:00\ten-es\tdog\tdog\tperro\tnoun (m)\n"
         "2026-12-20T10:01:00+01:00\tes-en\tperro\tperro\thound\tnoun (m)\n",
         header + "#tags column:3\nperro (m)\thound (noun)\tlexivante\n", ""},
    };
    for (const Case& c : cases) {
        WriteLog(c.log);
        const Result r = History("--anki");
        EXPECT_EQ(r.code, 0) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}

// --history --clear asks on the standard error and reads the answer from
// the standard input; only yes empties the log, in place, keeping its
// mode. Words that make no command are refused with the usage.
TEST_F(HistoryCommandTest, ClearEmptiesTheLogOnlyWhenToldTo) {
    struct Case {
        const char* args;
        const char* answer;
        int code;
        bool emptied;
    } cases[] = {
        {"--clear --yes", "", 0, true},
        {"--clear", "y\n", 0, true},
        {"--clear", "Yes\n", 0, true},
        {"--clear", "y", 0, true},
        {"--clear", "n\n", 1, false},
        {"--clear", "", 1, false},
        {"--clear", "yesterday\n", 1, false},
        {"--anki --clear", "y\n", 2, false},
        {"--yes", "", 2, false},
        {"--clear --force", "y\n", 2, false},
    };
    for (const Case& c : cases) {
        WriteLog(kLog);
        const Result r = History(c.args, c.answer);
        const std::string name = std::string(c.args) + " answered '" + c.answer + "'";
        EXPECT_EQ(r.code, c.code) << name << "\n" << r.err;
        EXPECT_EQ(ReadLog(), c.emptied ? "" : kLog) << name;
        EXPECT_EQ(r.out, "") << name;
        if (std::string(c.args) == "--clear") {
            EXPECT_NE(r.err.find("Empty the vocabulary log " + Log() + " (5 lines)? [y/N]"), std::string::npos)
                << name << ":\n" << r.err;
        }
        EXPECT_EQ(fs::status(Log()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
}

// A failure the resident program noted beside the log is told by the next
// --history in another process, once; a log directory that cannot be made
// is told as such.
TEST_F(HistoryCommandTest, FailuresNotedBesideTheLogAreToldOnce) {
    WriteLog(kLog);
    std::ofstream(Directory() + "/vocabulary.failed")
        << "2026-12-20T10:07:00+01:00\tcannot write to " << Log() << ": disk full\n";
    const Result first = History("");
    EXPECT_NE(first.err.find("lexivant: a lookup at 2026-12-20T10:07:00+01:00 was not kept in the vocabulary log: "
                             "cannot write to " + Log() + ": disk full\n"),
              std::string::npos)
        << first.err;
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(History("").err, "") << "told once";

    fs::remove_all(Directory());
    std::ofstream(Directory()) << "a file in the directory's place\n";
    const Result blocked = History("");
    EXPECT_EQ(blocked.code, 1);
    EXPECT_NE(blocked.err.find("lexivant: no lookup can be kept: cannot create " + Directory() + ": " + Directory() +
                               " is not a directory\n"),
              std::string::npos)
        << blocked.err;
}

// The log reached through a symbolic link planted in its place, or a
// directory there: --history and --clear --yes say what is there, and the
// file the link names stays as it was.
TEST_F(HistoryCommandTest, ALinkOrADirectoryInTheLogsPlaceIsRefused) {
    const std::string victim = home_ + "/victim.txt";
    struct Case {
        const char* name;
        void (*make)(const std::string& log, const std::string& victim);
        std::string problem;
    } cases[] = {
        {"a symbolic link", [](const std::string& log, const std::string& v) { fs::create_symlink(v, log); },
         "a symbolic link, not followed"},
        {"a directory", [](const std::string& log, const std::string&) { fs::create_directory(log); },
         "a directory, not a file"},
    };
    for (const Case& c : cases) {
        fs::remove_all(Log());
        std::ofstream(victim, std::ios::trunc) << kLog;
        c.make(Log(), victim);
        for (const char* args : {"", "--clear --yes", "--anki"}) {
            const Result r = History(args);
            EXPECT_EQ(r.code, 1) << c.name << " " << args;
            EXPECT_NE(r.err.find("lexivant: cannot read " + Log() + ": " + c.problem + "\n"), std::string::npos)
                << c.name << " " << args << ":\n" << r.err;
            EXPECT_EQ(r.out, "") << c.name << " " << args;
        }
        std::ifstream in(victim, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kLog) << c.name << ": the file it names is kept";
    }
}

}  // namespace
