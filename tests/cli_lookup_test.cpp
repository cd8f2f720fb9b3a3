// The command line of the built program: what the lookups print, in UTF-8,
// what is refused, and the exit codes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

ProgramRun Lexivant(const std::string& args, const std::string& program = std::string(LEX_BIN_DIR) + "/lexivant") {
    return RunProgram("'" + program + "' " + args + " 2>&1");
}

TEST(CommandLineLookup, PrintsTheEntryAsTheWindowLaysItOut) {
    struct Case {
        std::string args;
        int code;
        std::vector<std::string> lines;  // each must appear as a whole line
    } cases[] = {
        // The heading: the part of speech and a noun's gender in words, no
        // source for the main dictionary; several senses name theirs.
        {"--lookup en house", 0, {"house", "  Noun    \u2666 casa (f); c\u00e1mara (m/f); vivienda (f)"}},
        {"--lookup es gato", 0, {"gato  noun, masculine"}},
        {"--lookup es noche", 0, {"noche  noun, feminine", "   night; evening"}},
        {"--lookup es casa", 0, {"casa", "  f.      \u2666 house; home; household",
                                 "  Verb    \u2666 (form of casar) marry"}},
        {"--lookup es estudiante", 0, {"estudiante  noun, masculine or feminine"}},
        {"--lookup es tren", 0, {"tren  noun, masculine"}},
        {"--lookup es ni\u00f1o", 0, {"ni\u00f1o  noun, masculine"}},
        {"--lookup es cerca", 0, {"cerca", "  f.      \u2666 wall"}},
        // A Spanish noun phrase has the gender of its head word.
        {"--lookup en Battle of Austerlitz", 0, {"   batalla de Austerlitz (f)"}},
        {"--lookup en Antarctic Ocean", 0, {"   oc\u00e9ano Ant\u00e1rtico (m)"}},
        // A noun given in the plural has the gender of its plural.
        {"--lookup en environs", 0, {"   alrededores (m)"}},
        {"--lookup en runing", 1, {"runing: Not in dictionary", "Did you mean running? (a different word)", "running"}},
        {"--lookup es hablo", 0, {"hablo: a form of hablar", "hablar  verb"}},
        {"--lookup es est\u00e1", 0, {"est\u00e1: a form of estar"}},
        {"--lookup en went", 0, {"went: a form of go"}},
        {"--lookup es cabesa", 1, {"cabesa: Not in dictionary", "Did you mean cabeza? (a different word)"}},
        {"--lookup en zzqqxxk", 1, {"zzqqxxk: Not in dictionary"}},
        {"--translate en house", 0, {"casa"}},
        {"--translate en House", 0, {"Casa"}},
        {"--translate en HOUSE", 0, {"CASA"}},
        {"--translate es hablo", 0, {"speak"}},
        {"--translate es ni\u00f1o", 0, {"boy"}},
        {"--translate en ice cream", 0, {"helado"}},
        // An accented capital is a capital: the translation takes it.
        {"--translate es \u00c1rbol", 0, {"Tree"}},
        {"--translate es \u00c9l", 0, {"He"}},
        {"--translate es \u00c9xito", 0, {"Success"}},
        {"--translate es \u00daltimo", 0, {"Last"}},
        {"--translate es \u00c1ngel", 0, {"Angel"}},
        {"--translate es \u00c1RBOL", 0, {"TREE"}},
        {"--translate es \u00c9L", 0, {"HE"}},
        // Decomposed accents (a letter, then U+0301) are composed.
        {"--translate es cancio\u0301n", 0, {"song"}},
        {"--lookup es a\u0301rbol", 0, {"\u00e1rbol  noun, masculine"}},
        {"--translate en zzqqxxk", 1, {}},
        {"--translate en runing", 1, {}},  // a spelling guess is no translation
        {"--translate es cabesa", 1, {}},
        {"--lookup fr house", 2, {}},
        // 40 characters is a headword's length; one more is refused, not cut.
        {"--lookup en " + std::string(40, 'q'), 1, {std::string(40, 'q') + ": Not in dictionary"}},
        // The word is quoted up to its 40th character.
        {"--lookup en " + std::string(41, 'q'), 2,
         {"lexivant: '" + std::string(40, 'q') + "...' is longer than 40 characters"}},
        {"--translate es " + std::string(38, 'n') + " \u00f1o", 2,
         {"lexivant: '" + std::string(38, 'n') + " \u00f1...' is longer than 40 characters"}},
        {"--translate en housekeepinghousekeepinghousekeepinghouse", 2, {}},
        {"--lookup en", 2, {}},
        // Blanks around the word, and "--" before it.
        {"--translate es ' casa '", 0, {"house"}},
        {"--lookup es -- casa", 0, {"casa"}},
        {"--translate es -- casas", 0, {"houses"}},  // in the form of the word
        {"--translate --base es -- casas", 0, {"house"}},
        // The capitals Á Í Ó Ú, and accented capitals finding their own entry.
        {"--lookup es \u00c1rbol", 0, {"\u00e1rbol  noun, masculine"}},
        {"--translate en Tree", 0, {"\u00c1rbol"}},
        {"--translate en TREE", 0, {"\u00c1RBOL"}},
        {"--translate es C\u00f3mo", 0, {"How"}},
        {"--translate es QU\u00c9", 0, {"WHAT"}},
        {"--lookup --json", 2, {}},
        {"--lookup --json fr casa", 2, {}},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Lexivant(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        for (const std::string& line : c.lines)
            EXPECT_NE(("\n" + r.out).find("\n" + line + "\n"), std::string::npos)
                << c.args << ": no line '" << line << "' in\n" << r.out;
    }
    EXPECT_EQ(RunProgram("'" + std::string(LEX_BIN_DIR) + "/lexivant' --translate en zzqqxxk 2>/dev/null").out, "");
    EXPECT_EQ(RunProgram("'" + std::string(LEX_BIN_DIR) + "/lexivant' --translate en runing 2>/dev/null").out, "");
    EXPECT_EQ(Lexivant("--lookup en zzqqxxk").out.find("Did you mean"), std::string::npos);
}

// --translate answers for the word or a form of it, never for a guess at
// its spelling: a script would take the guess for the word's translation.
// The standard output stays empty then, and the standard error says why;
// several words are one phrase, and the message says how to give them one
// a line instead.
TEST(CommandLineLookup, TranslateIgnoresSpellingGuesses) {
    struct Case {
        const char* args;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {"--translate es casa perro", 1, "",
         "lexivant: no translation of 'casa perro' in the Spanish-to-English dictionary (the words make one phrase; "
         "to translate each word: printf '%s\\n' casa perro | lexivant --translate es -)\n"},
        {"--translate en \"don't\"", 0, "no\n", ""},  // a contraction is a form of do not
        {"--translate en runing", 1, "", "lexivant: no translation of 'runing' in the English-to-Spanish dictionary\n"},
        {"--translate en houses", 0, "casas\n", ""},  // a form of house, typed in its form
        {"--translate --base en houses", 0, "casa\n", ""},
        {"--translate es hablo", 0, "speak\n", ""},   // a form of hablar
    };
    const std::string err = testing::TempDir() + "lex_translate_err";
    for (const Case& c : cases) {
        const ProgramRun r =
            RunProgram("'" + std::string(LEX_BIN_DIR) + "/lexivant' " + c.args + " 2>'" + err + "'");
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out, c.out) << c.args;
        std::ifstream in(err, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.err) << c.args;
    }
}

// A line of standard input is quoted in a message at most up to its 40th
// character, its control and binary bytes as '?': a megabyte line or a
// binary file is never echoed whole.
TEST(CommandLineLookup, ALongOrBinaryInputLineIsQuotedShort) {
    const std::string input = testing::TempDir() + "lex_translate_in";
    {
        std::ofstream out(input, std::ios::binary);
        out << std::string(1 << 20, 'x') << "\n" << std::string("\x01\x1B[2J\xFF\xFE" "ab") + std::string(60, 'y') << "\n";
    }
    const ProgramRun r =
        RunProgram("'" + std::string(LEX_BIN_DIR) + "/lexivant' --translate es - <'" + input + "' 2>&1 >/dev/null");
    EXPECT_EQ(r.out, "lexivant: '" + std::string(40, 'x') + "...' is longer than 40 characters\n"
                     "lexivant: '??[2J??ab" + std::string(31, 'y') + "...' is longer than 40 characters\n");
}

// What the command line does not understand is refused with one line (and
// the usage for an unknown option), before anything else runs.
TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
    struct Case {
        const char* args;
        int code;
        const char* firstLine;  // the whole first line of the output
        bool usage;             // the usage follows it
    } cases[] = {
        {"--lookp es casa", 2, "lexivant: unknown option '--lookp'", true},
        {"--versio", 2, "lexivant: unknown option '--versio'", true},
        // A first word that is no switch word is the program to run.
        {"nosuchcmd notes.txt", 127, "lexivant: nosuchcmd: command not found", false},
        {"notes.txt", 127, "lexivant: notes.txt: command not found", false},
        {"/x", 127, "lexivant: /x: No such file or directory", false},
        {"-x", 2, "lexivant: unknown option '-x'", true},
        {"/s vim", 2, "lexivant: unexpected 'vim' (to run a program: lexivant /s -- vim)", false},
        {"-- nosuchcmd", 127, "lexivant: nosuchcmd: command not found", false},
        {"mw -- nosuchcmd --help", 127, "lexivant: nosuchcmd: command not found", false},
        {"-- ./no/such/file", 127, "lexivant: ./no/such/file: No such file or directory", false},
        {"-- /", 126, "lexivant: /: Is a directory", false},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Lexivant(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        const std::string first = r.out.substr(0, r.out.find('\n'));
        EXPECT_EQ(first, c.firstLine) << c.args;
        const std::string rest = r.out.substr(first.size() + (first.size() < r.out.size() ? 1 : 0));
        if (c.usage) {
            EXPECT_EQ(rest.rfind("Usage: lexivant", 0), 0u) << c.args << ": the usage after it\n" << r.out;
        } else {
            EXPECT_EQ(rest, "") << c.args << ": nothing else is printed";
        }
    }
}

TEST(CommandLineLookup, NoHeadingNamesTheMainDictionaryOrShowsABareGender) {
    for (const char* args : {"--lookup es casa", "--lookup es mesa", "--lookup en house"}) {
        const std::string out = Lexivant(args).out;
        EXPECT_EQ(out.find("Quorvane"), std::string::npos) << args << "\n" << out;
        for (const char* bare : {"\n   (f)", "\n   (m)", "\u2666 (f)", "\u2666 (m)"})
            EXPECT_EQ(out.find(bare), std::string::npos) << args << ": a gender as an item\n" << out;
    }
}

// "-" reads the words from standard input, one a line, and answers each in
// its place: an unknown word or an empty line keeps its place too.
TEST(CommandLineLookup, WordsFromStandardInputAreAnsweredInOrder) {
    const std::string bin = "'" + std::string(LEX_BIN_DIR) + "/lexivant'";
    ProgramRun r = RunProgram("printf 'house\\nwent\\nzzqqxxk\\n\\n  cat  \\nHouse' | " + bin + " --translate en -");
    EXPECT_EQ(r.out, "casa\nir\n\n\ngato\nCasa\n");
    EXPECT_EQ(r.code, 1) << "not every word was found";
    r = RunProgram("printf 'casa\\nhablo\\ncancio\\314\\201n\\n' | " + bin + " --translate es -");
    EXPECT_EQ(r.out, "house\nspeak\nsong\n") << "a decomposed accent is composed";
    EXPECT_EQ(r.code, 0);
    r = RunProgram("printf 'gato\\nhablo\\n' | " + bin + " --lookup es -");
    EXPECT_EQ(r.code, 0) << r.out;
    const size_t gato = r.out.find("gato  noun, masculine\n"), hablo = r.out.find("\nhablo: a form of hablar\n");
    ASSERT_NE(gato, std::string::npos) << r.out;
    ASSERT_NE(hablo, std::string::npos) << r.out;
    EXPECT_LT(gato, hablo);
    EXPECT_NE(r.out.find("\n\nhablo: a form"), std::string::npos) << "a blank line between entries\n" << r.out;
}

TEST(CommandLineLookup, JsonGivesOneObjectPerWord) {
    struct Case {
        const char* args;
        int code;
        const char* object;
    } cases[] = {
        {"--lookup --json es noche", 0,
         "{\"word\":\"noche\",\"found\":true,\"headword\":\"noche\",\"match\":\"headword\",\"auxiliary\":false,"
         "\"part_of_speech\":\"noun\",\"gender\":\"feminine\",\"senses\":[{\"part_of_speech\":\"noun\",\"gender\":"
         "\"feminine\",\"translations\":[{\"text\":\"night\",\"gender\":\"\",\"remark\":\"\"},{\"text\":\"evening\","
         "\"gender\":\"\",\"remark\":\"\"}]}],\"translations\":[\"night\",\"evening\"],\"examples\":[],"
         "\"lines\":[\"   night; evening\"]}\n"},
        {"--lookup --json es hablo", 0,
         "{\"word\":\"hablo\",\"found\":true,\"headword\":\"hablar\",\"match\":\"form\",\"auxiliary\":false,"
         "\"part_of_speech\":\"verb\",\"gender\":\"\",\"senses\":[{\"part_of_speech\":\"verb\",\"gender\":\"\","
         "\"translations\":[{\"text\":\"speak\",\"gender\":\"\",\"remark\":\"\"},{\"text\":\"talk\",\"gender\":\"\","
         "\"remark\":\"\"},{\"text\":\"discuss\",\"gender\":\"\",\"remark\":\"\"}]}],"
         "\"translations\":[\"speak\",\"talk\",\"discuss\"],\"examples\":[],\"lines\":[\"   speak; talk; discuss\"]}\n"},
        // Several senses, each with its part of speech and gender; a remark
        // apart from its translation; the lines without screen glyphs.
        {"--lookup --json es casa", 0,
         "{\"word\":\"casa\",\"found\":true,\"headword\":\"casa\",\"match\":\"headword\",\"auxiliary\":false,"
         "\"part_of_speech\":\"noun\",\"gender\":\"feminine\",\"senses\":[{\"part_of_speech\":\"noun\",\"gender\":"
         "\"feminine\",\"translations\":[{\"text\":\"house\",\"gender\":\"\",\"remark\":\"\"},{\"text\":\"home\","
         "\"gender\":\"\",\"remark\":\"\"},{\"text\":\"household\",\"gender\":\"\",\"remark\":\"\"}]},"
         "{\"part_of_speech\":\"verb\",\"gender\":\"\",\"translations\":[{\"text\":\"marry\",\"gender\":\"\","
         "\"remark\":\"form of casar\"}]}],\"translations\":[\"house\",\"home\",\"household\",\"marry\"],"
         "\"examples\":[],\"lines\":[\"  f.      - house; home; household\",\"  Verb    - (form of casar) marry\"]}\n"},
        // The gender of each Spanish translation.
        {"--lookup --json en house", 0,
         "{\"word\":\"house\",\"found\":true,\"headword\":\"house\",\"match\":\"headword\",\"auxiliary\":false,"
         "\"part_of_speech\":\"noun\",\"gender\":\"\",\"senses\":[{\"part_of_speech\":\"noun\",\"gender\":\"\","
         "\"translations\":[{\"text\":\"casa\",\"gender\":\"feminine\",\"remark\":\"\"},{\"text\":\"c\u00e1mara\","
         "\"gender\":\"masculine or feminine\",\"remark\":\"\"},{\"text\":\"vivienda\",\"gender\":\"feminine\","
         "\"remark\":\"\"}]},{\"part_of_speech\":\"verb\",\"gender\":\"\",\"translations\":[{\"text\":\"albergar\","
         "\"gender\":\"\",\"remark\":\"\"}]}],\"translations\":[\"casa\",\"c\u00e1mara\",\"vivienda\",\"albergar\"],"
         "\"examples\":[],\"lines\":[\"  Noun    - casa (f); c\u00e1mara (m/f); vivienda (f)\",\"  Verb    - albergar\"]}\n"},
        {"--lookup --json en zzqqxxk", 1, "{\"word\":\"zzqqxxk\",\"found\":false}\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Lexivant(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_EQ(r.out, c.object) << c.args;
    }
    // A spelling guess is no find, but the object names it.
    const ProgramRun guess = Lexivant("--lookup --json en runing");
    EXPECT_EQ(guess.code, 1);
    EXPECT_EQ(guess.out.rfind("{\"word\":\"runing\",\"found\":false,\"headword\":\"running\",\"match\":\"guess\"", 0), 0u)
        << guess.out;
    const std::string bin = "'" + std::string(LEX_BIN_DIR) + "/lexivant'";
    const ProgramRun lines = RunProgram("printf 'gato\\n\\042x\\n' | " + bin + " --lookup --json es -");
    EXPECT_EQ(lines.code, 1);
    EXPECT_EQ(lines.out.substr(0, lines.out.find('\n')).rfind("{\"word\":\"gato\",\"found\":true,", 0), 0u) << lines.out;
    EXPECT_NE(lines.out.find("\n{\"word\":\"\\\"x\",\"found\":false"), std::string::npos)
        << "a quote is escaped\n" << lines.out;
}

TEST(CommandLineLookup, WithoutItsDataFilesSaysSo) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/lexivante-nodata-XXXXXX";  // a directory of this run's own
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    fs::copy_file(fs::path(LEX_BIN_DIR) / "LEXIVANT.EXE", dir / "LEXIVANT.EXE");
    const ProgramRun r = Lexivant("--lookup en house", (dir / "LEXIVANT.EXE").string());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("ENGSPAN.DIC is missing or damaged"), std::string::npos) << r.out;

    // A dictionary this user may not read (as one that is not root).
    fs::copy_file(fs::path(LEX_BIN_DIR) / "ENGSPAN.DIC", dir / "ENGSPAN.DIC");
    fs::permissions(dir / "ENGSPAN.DIC", fs::perms::none);
    fs::permissions(dir, fs::perms(0755));
    const std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const ProgramRun unreadable = RunProgram(asUser + "'" + (dir / "LEXIVANT.EXE").string() + "' --lookup en house 2>&1");
    EXPECT_EQ(unreadable.code, 2) << unreadable.out;
    EXPECT_NE(unreadable.out.find("ENGSPAN.DIC cannot be read (permission denied)"), std::string::npos) << unreadable.out;
    fs::remove_all(dir);
}

}  // namespace
