// A fixture over the dictionaries the build made (build/bin): the system
// reset and the store opened on them before each test, closed after it;
// and the ASCII lower case the word lists compare in (what counts is the
// word, not the capital a list or an entry happens to give it).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/system_reset.h"
#include "store/store.h"

class BuiltDictionaries : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSystemState();
        SetDictionaryDirectory(ShortString(std::string(LEX_BIN_DIR) + "/"));
        InitDictionaryStore();
    }
    void TearDown() override { CloseDictionaryStore(); }
};

inline std::string AsciiLower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
