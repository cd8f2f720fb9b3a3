// The writing pass (see writing.h).
//
// Reads: the OutEntry, OutForm and OutInflection records of a direction,
// gFaults.
// Writes: ENGSPAN.DIC or SPANENG.DIC, the listing ENGSPAN.txt or
// SPANENG.txt, dictc-report.txt; and the count of headwords left without
// a part of speech.
#include "writing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/byte_order.h"
#include "platform/cp437.h"

namespace dictc {

namespace {

void Put32(string& s, uint32_t at, uint32_t v) { byte_order::Put32(reinterpret_cast<uint8_t*>(&s[at]), v); }

// Closes a text file written to path; false, with a message, when any
// of it could not be written.
bool Closed(std::ofstream& out, const string& path) {
    out.close();
    if (!out) std::fprintf(stderr, "dictc: cannot write %s\n", path.c_str());
    return bool(out);
}

}  // namespace

bool WriteStore(const string& path, uint8_t direction, const vector<OutEntry>& entries,
                const vector<OutForm>& forms, const vector<OutInflection>& inflections) {
    string file(fmt::kHeaderSize, '\0');
    std::memcpy(&file[0], fmt::kMagic, 8);
    file[fmt::kVersionAt] = char(fmt::kVersion & 0xFF);
    file[fmt::kVersionAt + 1] = char(fmt::kVersion >> 8);
    file[fmt::kDirectionAt] = char(direction);
    const uint32_t entryIndex = fmt::kHeaderSize;
    const uint32_t formIndex = entryIndex + 4 * uint32_t(entries.size());
    const uint32_t records = formIndex + 4 * fmt::FormBlocks(uint32_t(forms.size()));
    file.resize(records);
    uint32_t firstVerb = 0, lastVerb = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const OutEntry& e = entries[i];
        Put32(file, entryIndex + 4 * uint32_t(i), uint32_t(file.size()));
        file += char(e.code);
        file += char(e.extra);
        file += char(e.rank);
        file += char(e.headword.size());
        file += e.headword;
        file += char(e.text.size());
        file += e.text;
        if (e.code == 0xFF) ++UntaggedHeadwords(direction == 1).after;
        if (IsPartOfSpeech(e.code, kPosVerb)) {
            if (!firstVerb) firstVerb = uint32_t(i + 1);
            lastVerb = uint32_t(i + 1);
        }
    }
    // Each form as the bytes it keeps of the one before it in its block and
    // the rest, its entry number only where it changes.
    for (size_t i = 0; i < forms.size(); ++i) {
        const string& form = forms[i].form;
        const bool first = i % fmt::kFormBlock == 0;
        if (first) Put32(file, formIndex + 4 * uint32_t(i / fmt::kFormBlock), uint32_t(file.size()));
        const string before = first ? string() : forms[i - 1].form;
        const bool newEntry = first || forms[i].entry != forms[i - 1].entry;
        size_t kept = 0;
        while (kept < form.size() && kept < before.size() && form[kept] == before[kept]) ++kept;
        const size_t dropped = before.size() - kept, suffix = form.size() - kept;
        const size_t droppedBits = std::min<size_t>(dropped, fmt::kFormEscape & 7);
        const size_t suffixBits = std::min<size_t>(suffix, fmt::kFormEscape);
        file += char((newEntry ? fmt::kFormNewEntry : 0) | droppedBits << 4 | suffixBits);
        if (newEntry) {
            file += char(forms[i].entry & 0xFF);
            file += char(forms[i].entry >> 8);
        }
        if (droppedBits == (fmt::kFormEscape & 7)) file += char(dropped);
        if (suffixBits == fmt::kFormEscape) file += char(suffix);
        file += form.substr(kept);
    }
    // The forms' grammar, one byte each in their order; then the
    // inflections, an index and the records, sorted by key.
    Put32(file, fmt::kFormGrammarAt, uint32_t(file.size()));
    for (const OutForm& f : forms) file += char(f.grammar);
    const uint32_t inflectionIndex = uint32_t(file.size());
    Put32(file, fmt::kInflectionIndexAt, inflectionIndex);
    Put32(file, fmt::kInflectionCountAt, uint32_t(inflections.size()));
    file.resize(file.size() + 4 * inflections.size());
    for (size_t i = 0; i < inflections.size(); ++i) {
        const OutInflection& r = inflections[i];
        Put32(file, inflectionIndex + 4 * uint32_t(i), uint32_t(file.size()));
        // Each number kTextBias more than its value: no byte a control character.
        auto number = [&file](size_t n) { file += char(n + fmt::kTextBias); };
        number(r.key.size());
        file += r.key;
        number(r.forms.size());
        for (const auto& [cls, form] : r.forms) {
            size_t kept = 0;
            while (kept < form.size() && kept < r.key.size() && form[kept] == r.key[kept]) ++kept;
            number(cls);
            number(kept);
            number(form.size() - kept);
            file += form.substr(kept);
        }
    }
    Put32(file, fmt::kEntryCountAt, uint32_t(entries.size()));
    Put32(file, fmt::kFormCountAt, uint32_t(forms.size()));
    Put32(file, fmt::kFirstVerbAt, firstVerb);
    Put32(file, fmt::kLastVerbAt, lastVerb);
    Put32(file, fmt::kEntryIndexAt, entryIndex);
    Put32(file, fmt::kFormIndexAt, formIndex);
    Put32(file, fmt::kRecordsAt, records);
    Put32(file, fmt::kFileSizeAt, uint32_t(file.size()));
    Put32(file, fmt::kChecksumAt,
          fmt::FileChecksum(reinterpret_cast<const uint8_t*>(file.data()), uint32_t(file.size())));
    // A new file renamed over the old one, so that a program that has the
    // old one mapped keeps reading it whole.
    const string temp = path + ".new";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0 || !ok) return false;
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

namespace {

// A form's grammar as the listing shows it: "plural", "present 3", ...
string GrammarWords(uint8_t grammar) {
    static const char* const kTenses[] = {"",           "present",          "preterite",   "imperfect",
                                          "future",     "conditional",      "present subjunctive",
                                          "past subjunctive", "future subjunctive", "imperative",
                                          "gerund",     "participle",       "past"};
    string words = grammar & fmt::kGrammarPlural ? "plural" : "";
    const uint8_t tense = fmt::GrammarTense(grammar), person = fmt::GrammarPerson(grammar);
    if (tense && tense < std::size(kTenses)) {
        words += (words.empty() ? "" : ", ") + string(kTenses[tense]);
        if (person) words += " " + std::to_string(person);
    }
    return words;
}

}  // namespace

bool WriteListing(const string& path, const vector<OutEntry>& entries, const vector<OutForm>& forms,
                  const vector<OutInflection>& inflections) {
    std::ofstream out(path);
    for (const OutEntry& e : entries) {
        string text;
        for (unsigned char c : e.text) {
            if (c < 32) text += "<" + std::to_string(c) + ">";
            else text += char(c);
        }
        out << Cp437ToUtf8(e.headword) << '\t' << int(e.code & 0x3F) << '\t' << Cp437ToUtf8(text) << '\n';
    }
    for (const OutForm& f : forms) {
        out << Cp437ToUtf8(f.form) << " -> " << Cp437ToUtf8(entries[f.entry - 1].headword);
        if (f.grammar) out << " (" << GrammarWords(f.grammar) << ")";
        out << '\n';
    }
    static const char* const kClasses[] = {"",         "plural",  "present 1", "present 3",
                                           "present",  "past",    "past 1 and 3", "participle",
                                           "gerund",   "future",  "conditional", "plural reading"};
    for (const OutInflection& r : inflections) {
        out << Cp437ToUtf8(r.key) << " =>";
        for (const auto& [cls, form] : r.forms)
            out << ' ' << (cls < std::size(kClasses) ? kClasses[cls] : "?") << ": " << Cp437ToUtf8(form) << ';';
        out << '\n';
    }
    return Closed(out, path);
}

bool WriteFaultReport(const string& path) {
    std::ofstream out(path);
    out << "# category\tbefore\tafter\twhy some are left\n";
    for (const auto& [name, c] : gFaults) {
        const char* why = c.after ? c.why : "";
        out << name << '\t' << c.before << '\t' << c.after << '\t' << why << '\n';
        std::printf("dictc: %s: %zu before, %zu after%s%s\n", name.c_str(), c.before, c.after, *why ? ": " : "", why);
    }
    return Closed(out, path);
}

}  // namespace dictc
