// The configuration block: every setting of the program in one run of
// initialised data inside the executable itself. The in-memory copy is the
// live configuration; the save rewrites the block inside LEXIVANT.EXE, so
// its layout is a file format: 189 bytes, words low byte first, a text of
// capacity n as a length byte and n characters, a hot key as its scan-code
// byte then its shift-mask byte.
#pragma once

#include <cstdint>
#include <string_view>

#pragma pack(push, 1)
template <int N>
struct BlockText {   // a text field of capacity N: length byte, N characters
    uint8_t len;
    char s[N];
};

// The text of a field, cut to its capacity should its length byte claim more.
template <int N>
std::string_view TextOf(const BlockText<N>& field) {
    return std::string_view(field.s, field.len <= N ? field.len : N);
}

struct HotKeyField {  // a hot key as stored: scan code, then shift mask
    uint8_t scan;
    uint8_t shift;
    uint16_t Get() const { return uint16_t(shift << 8 | scan); }
    void Set(uint16_t key) { scan = uint8_t(key); shift = uint8_t(key >> 8); }
};

struct ConfigBlock {
    BlockText<17> Marker;                  //   0 "SPANISH LEXIVANTE": found by the save; the module id
    BlockText<12> ExeName;                 //  18 "LEXIVANT.EXE"
    uint8_t Reserved;                      //  31 not used
    BlockText<19> ProgramTitle;            //  32 "Spanish Lexivante"
    BlockText<19> SpanishDictionaryLabel;  //  52 "Spanish Dictionary"
    BlockText<15> VerbPrompt;              //  72 "Spanish Verb: "
    BlockText<5> FarewellWord;             //  88 "Adiós"
    HotKeyField SpanishDictionaryKey;      //  94 Alt-S
    BlockText<1> HelpDiskLabel;            //  96 "2"
    BlockText<71> MenuBarText;             //  98 the main menu bar
    HotKeyField MainMenuKey;               // 170 Alt-M
    HotKeyField EnglishDictionaryKey;      // 172 Alt-E
    HotKeyField TopicHelpKey;              // 174 Alt-T
    HotKeyField VerbKey;                   // 176 Alt-V
    HotKeyField ReplaceKey;                // 178 Alt-R
    HotKeyField ReplaceStopKey;            // 180 Alt-X
    HotKeyField AccentKey;                 // 182 Alt-A as shipped and in the factory set
    uint16_t HeapReserve;                  // 184 bytes kept free beyond the program: 10500
    uint8_t AccentsOff;                    // 186 0: accents typed as they are
    uint8_t InsertSpeed;                   // 187 0 SLOW, 1 NORMAL, 2 FAST
    uint8_t ReplaceInterval;               // 188 replace mode's step interval in ticks
};
#pragma pack(pop)

static_assert(sizeof(ConfigBlock) == 189, "the configuration block is 189 bytes");

enum : uint8_t { kSpeedSlow = 0, kSpeedNormal = 1, kSpeedFast = 2 };
// Replace mode's step interval at a speed, in ticks: 15 at SLOW, 10 at
// NORMAL, 5 at FAST, and 0 (a step every tick) for a value above FAST,
// which only a damaged executable holds.
constexpr uint8_t ReplaceIntervalFor(uint8_t speed) { return speed > kSpeedFast ? 0 : uint8_t(15 - 5 * speed); }

// The live configuration: the block as it lies in the executable's data.
extern ConfigBlock gConfigBlock;

// Writes the factory hot keys, speed, interval and accent option into the
// in-memory block; every other byte stays.
void RestoreFactoryConfiguration();

// The shipped block, for tests and for a reset of the whole block.
const ConfigBlock& ShippedConfigBlock();
