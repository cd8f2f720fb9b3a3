// Fuzz target: the store file validator, and ParseEntry and LayOutEntry over
// any entry text. The first byte chooses what the rest is:
//   even: a store file for direction (byte >> 1) & 1, its checksum put right
//         first half of the time, so that the structure checks are reached;
//   odd:  width, then a headword up to a 0 byte, then the entry text.
#include <cstdint>
#include <cstring>
#include <vector>

#include "store/entry_layout.h"
#include "store/store.h"
#include "store/store_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    if ((mode & 1) == 0) {
        std::vector<uint8_t> file(data, data + size);
        namespace fmt = store_format;
        if ((mode & 4) && file.size() >= fmt::kHeaderSize) {
            const uint32_t sum = fmt::FileChecksum(file.data(), uint32_t(file.size()));
            for (int i = 0; i < 4; ++i) file[fmt::kChecksumAt + i] = uint8_t(sum >> (8 * i));
        }
        ValidateStoreFile(file.data(), uint32_t(file.size()), uint8_t((mode >> 1) & 1));
        return 0;
    }
    if (size < 1) return 0;
    const int width = data[0];
    ++data;
    --size;
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size < 40 ? size : 40));
    const size_t headLength = zero ? size_t(zero - data) : 0;
    ShortString headword(std::string_view(reinterpret_cast<const char*>(data), headLength));
    const size_t rest = size - headLength - (zero ? 1 : 0);
    ShortString text(std::string_view(reinterpret_cast<const char*>(data + size - rest), rest));
    ParsedEntry parsed{};
    ParseEntry(text, parsed);
    ShortString lines[kMaxEntryLines + 1];
    uint8_t count = 0;
    LayOutEntry(headword, parsed, width, lines, count);
    if (count > kMaxEntryLines || parsed.ItemCount > kMaxItems) __builtin_trap();
    for (int i = 0; i < parsed.ItemCount; ++i) {
        const SelectableItem& it = parsed.Items[i];
        if (it.Line < 1 || it.Line > count || it.Column < 1 ||
            it.Column + it.Length - 1 > lines[it.Line].Length())
            __builtin_trap();
    }
    return 0;
}
