// The vocabulary log: one line for every word a user looked up, kept in the
// user's data directory for review and flashcards (lexivant --history).
#pragma once

#include <cstdint>

#include "platform/short_string.h"
#include "store/store.h"

// Where a logged word came from.
enum class VocabularySource : uint8_t {
    EnglishToSpanish,  // the English dictionary: "en-es"
    SpanishToEnglish,  // the Spanish dictionary: "es-en"
    Verb,              // a form typed from the verb screen: "verb"
};

struct VocabularyLogState {
    bool Enabled;           // LEXIVANT_LOG is not 0 and there is a data directory
    bool KeepContext;       // LEXIVANT_LOG=context: the host's line is kept too
    PathText Directory;     // $XDG_DATA_HOME/lexivante, else ~/.local/share/lexivante; empty: none
    ShortString Failure;    // what kept the last line out of the log; empty when none did
};
extern VocabularyLogState gVocabularyLog;

constexpr uint16_t kVocabularyDirectoryMode = 0700;
constexpr uint16_t kVocabularyFileMode = 0600;

// Reads the environment: whether to log, whether to keep the context, and
// where. Called at start-up, before any pop-up runs.
void InitVocabularyLog();
void ResetVocabularyLog();

// The data directory the environment names, without a trailing slash;
// empty when neither XDG_DATA_HOME nor HOME says.
PathText VocabularyDirectory();
// The log itself, and the note a failed line leaves for the next --history.
PathText VocabularyLogPath(const PathText& directory);
PathText VocabularyFailurePath(const PathText& directory);

// Appends one line for a word shown and, when chosen, the translation
// typed: the time, the source, the word as captured or typed, the headword,
// the translation (empty when none was typed; as the dictionary gives it,
// its annotations removed, before the host's accents and capitals are
// applied, so give it before ShapeInsertion), the part of speech of the
// sense the translation was chosen from (senseCode; 0: the entry's own,
// from its code and text), and with KeepContext the host's line the word
// was captured from. Inside a pop-up: it allocates nothing and shows
// nothing; a failure is kept in Failure and noted for the next --history.
// The log and its note are never reached through a symbolic link, and a
// line goes into the log whole or not at all.
void LogLookup(VocabularySource source, const ShortString& word, const DictionaryRecord& entry,
               const ShortString& translation, uint8_t senseCode = 0);

// The part of speech a log line gives ("noun", "verb"): that of the sense
// code given, else of the entry's code, with the gender of a Spanish noun
// when there is one: for a Spanish headword its sense's or entry's, for an
// English one the remark after the chosen translation where it stands as a
// whole word ("noun (f)"). Empty when the code names none.
ShortString PartOfSpeechText(VocabularySource source, const DictionaryRecord& entry,
                             const ShortString& translation, uint8_t senseCode = 0);
