// Shaping of an inserted text: dictionary annotations removed, accents and
// capitalisation applied (ShapeText, which touches no state), then the keys
// that erase the captured word and the text's own keys queued.
#include "insert/shaping.h"

#include "insert/key_queue.h"
#include "insert/word_capture.h"
#include "platform/text_ops.h"
#include "state/config_block.h"
#include "state/startup_state.h"
#include "store/entry_layout.h"
#include "store/store.h"

namespace {

constexpr int kLongestInsertion = 80;

// A character the insertion may type: anything but a control character.
bool IsPrintable(char c) { return uint8_t(c) >= 0x20 && uint8_t(c) != 0x7F; }

// The cleaning steps of an item (idempotent): see CleanItemText.
void CleanText(ShortString& text) { CleanItemText(text); }

}  // namespace

void CleanInsertion(ShortString& text) { CleanText(text); }

int InsertionKeyCount(const ShortString& text) {
    ShortString cleaned(text);
    CleanText(cleaned);
    int keys = cleaned.Length();
    if (CapturedWord.captured) {
        const int length = CapturedWord.text.Length();
        const int rights = length - CapturedWord.offset + 1;
        keys += (rights > 0 ? rights : 0) + length;
    }
    return keys;
}

ShortString ShapeText(ShortString text, const String<40>& word, bool accentsOff) {
    CleanText(text);
    if (accentsOff) {
        text = StripAccents(text, 0);
        text.Truncate(kLongestInsertion);
    }
    // Accented capitals count as capitals: Árbol gives Tree, ÉL gives HE.
    // The capital of English I (I'm, I'll) is the word's own, not the
    // sentence's: its translation is typed as it is (yo), as is a phrase's
    // that it begins (I am: estoy).
    const bool pronounI = word.At(1) == 'I' && (word.Length() == 1 || word.At(2) == '\'' || word.At(2) == ' ');
    if (!word.Empty() && IsCapitalLetter(word.At(1)) && !text.Empty() && !pronounI)
        text[0] = UpCaseChar(text[0]);
    if (word.Length() >= 2 && IsCapitalLetter(word.At(2)) && word.At(1) != '-')
        text = UpCaseText(text);
    return text;
}

void ShapeInsertion(ShortString& text) {
    const String<40>& word = CapturedWord.text;
    text = ShapeText(text, word, gConfigBlock.AccentsOff != 0);
    if (CapturedWord.captured) {
        for (int i = CapturedWord.offset; i <= word.Length(); ++i) PushKey(kKeyRight);
        const uint16_t erase = gStartup.SwitchW ? kKeyDelete : kKeyBackspace;
        for (int i = 0; i < word.Length(); ++i) PushKey(erase);
    }
    // Only printable characters are typed, besides the keys above.
    for (int i = 0; i < text.Length(); ++i)
        if (IsPrintable(text[i])) PushKey(uint16_t(uint8_t(text[i])));
    KeyQueue.readPosition = 0;
}
