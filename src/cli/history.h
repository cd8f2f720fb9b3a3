// The vocabulary log on the command line: lexivant --history, --history
// --anki and --history --clear [--yes].
#pragma once

#include <string>
#include <vector>

// Runs the --history command of argv; returns the exit code.
int RunCommandLineHistory(int argc, char** argv);

// One line of the log, its fields as written.
struct LoggedWord {
    std::string time, source, word, headword, translation, partOfSpeech, context;
};
// The log's lines in the order written; damaged counts the lines passed
// over (a line torn by a full disk, a line edited by hand).
std::vector<LoggedWord> ParseVocabularyLog(const std::string& text, int& damaged);
// What --history prints: each word once, newest first, with its count.
std::string HistoryListing(const std::vector<LoggedWord>& words);
// What --history --anki prints; leftOutNames the words that made no card.
// verbMeaning gives the English of a Spanish verb (empty: none).
std::string AnkiDeck(const std::vector<LoggedWord>& words, std::string (*verbMeaning)(const std::string& verb),
                     std::string& leftOutNames);
