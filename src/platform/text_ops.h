// Text operations on ShortStrings. Blanks are the characters with codes 0
// to 32; upper case is that of code page 437, where a small letter whose
// capital the code page lacks becomes the plain capital (á í ó ú have theirs,
// on the code points of cp437.h).
#pragma once

#include <cstdint>

#include "platform/short_string.h"

char UpCaseChar(char c);
// A capital letter of the code page: 'A' to 'Z' and the accented capitals
// (É Ñ Ü Ç Ä Å Æ Ö, and Á Í Ó Ú on the code points that carry them).
bool IsCapitalLetter(char c);
// UpCaseChar for a key that picks something by its letter (a menu's hot
// letter, a window's command key): Á, Í, Ó and Ú, which the code page only
// carries for Spanish text, count as the plain capitals A, I, O and U, so
// that "á" picks the item of "A" as every other accented small letter does.
char UpCaseKeyLetter(char c);
ShortString UpCaseText(const ShortString& s);
// s followed by blanks up to width characters; a longer s is returned whole.
ShortString PadRight(const ShortString& s, int width);
ShortString PadRightWith(const ShortString& s, char filler, int width);
// width blanks with s from position (width - length) div 2 + 1.
ShortString CentreText(const ShortString& s, int width);
ShortString TrimBlanks(const ShortString& s);
ShortString TrimTrailing(const ShortString& s);
ShortString NumberText(int32_t n);
// Offset of the first occurrence of pattern in block, 0xFFFF when none.
uint16_t FindBytes(const void* block, uint32_t length, const ShortString& pattern);

inline bool IsBlank(char c) { return uint8_t(c) <= 32; }
