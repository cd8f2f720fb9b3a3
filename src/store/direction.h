// The store's two directions: the index of gDictionaries, the argument of
// SelectDictionary and the direction byte of a dictionary file's header.
#pragma once

#include <cstdint>

constexpr uint8_t kEnglishToSpanish = 0;  // ENGSPAN.DIC
constexpr uint8_t kSpanishToEnglish = 1;  // SPANENG.DIC, which holds the verbs too
