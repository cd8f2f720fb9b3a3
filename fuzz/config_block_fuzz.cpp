// Fuzz target: the configuration block as it is read from an executable,
// whatever its 189 bytes hold (a damaged or hand-edited file): start-up in
// the foreground (the banner, the main menu, left with Esc) and resident
// (the hot keys registered, the banner's key lines), the configuration
// menu drawn, and the usage text with the copy's hot keys. The first byte
// chooses the run; the next 189 are the block (the shipped block's bytes
// fill what the input lacks). The program directory holds a store file
// header, so that start-up gets past its data test.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/system_reset.h"
#include "cli/usage.h"
#include "config/config_menu.h"
#include "platform/byte_order.h"
#include "platform/key_names.h"
#include "platform/sim/sim_pc.h"
#include "state/config_block.h"
#include "store/direction.h"
#include "store/store_format.h"

namespace {

SimPc& Pc() {
    static SimPc pc;
    static bool ready = false;
    if (!ready) {
        // A Spanish-to-English store file of one entry: only its header is
        // read at start-up.
        namespace fmt = store_format;
        std::string file(fmt::kHeaderSize + 8, '\0');
        auto* d = reinterpret_cast<uint8_t*>(file.data());
        std::memcpy(d, fmt::kMagic, 8);
        byte_order::Put16(d + fmt::kVersionAt, fmt::kVersion);
        d[fmt::kDirectionAt] = kSpanishToEnglish;
        byte_order::Put32(d + fmt::kEntryCountAt, 1);
        byte_order::Put32(d + fmt::kEntryIndexAt, fmt::kHeaderSize);
        byte_order::Put32(d + fmt::kFormIndexAt, fmt::kHeaderSize + 4);
        byte_order::Put32(d + fmt::kRecordsAt, fmt::kHeaderSize + 4);
        byte_order::Put32(d + fmt::kFileSizeAt, uint32_t(file.size()));
        pc.WriteFile(pc.PathIn("SPANENG.DIC"), file);
        ready = true;
    }
    return pc;
}

int Start(std::vector<std::string> words) {
    words.insert(words.begin(), "lexivant");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return RunStartup(int(words.size()), argv.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SimPc& pc = Pc();
    pc.Install();
    ResetSystemState();
    ConfigBlock block = ShippedConfigBlock();
    std::memcpy(&block, data + 1, size - 1 < sizeof block ? size - 1 : sizeof block);
    gConfigBlock = block;
    if (data[0] & 1) {
        Start({"/s"});  // the main menu once; the script's end gives it Esc
    } else {
        Start({});
        DrawConfigurationMenu();
        for (uint16_t key : {gConfigBlock.MainMenuKey.Get(), gConfigBlock.AccentKey.Get(), gConfigBlock.ReplaceStopKey.Get()})
            (void)HotKeyName(key);
    }
    (void)UsageText();
    return 0;
}
