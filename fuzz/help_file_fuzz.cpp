// Fuzz target: the help file's validator and the readers behind it. The
// first byte chooses: bit 0 set, the checksum is put right first (so that
// the structure checks are reached); the second byte is the length of a key
// taken from the end of the input for FindTopic. An image the viewer
// accepts is read whole: every topic's name and every line, the key
// searched for, and nothing read may pass the widths the file promises.
#include <cstdint>
#include <vector>

#include "help/help_access.h"
#include "help/help_format.h"
#include "help/help_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fmt = help_format;
    if (size < 2 || size > fmt::kMaxFileSize) return 0;
    const uint8_t mode = data[0];
    size_t keyLength = data[1] % 41;
    data += 2;
    size -= 2;
    if (keyLength > size) keyLength = size;
    const ShortString key(std::string_view(reinterpret_cast<const char*>(data + size - keyLength), keyLength));
    std::vector<uint8_t> file(data, data + size);
    if ((mode & 1) && file.size() >= fmt::kHeaderSize)
        fmt::Put32(file.data() + fmt::kChecksumAt,
                   fmt::Checksum(file.data() + fmt::kHeaderSize, uint32_t(file.size() - fmt::kHeaderSize)));
    const uint8_t colours[8] = {};
    HelpHandle h = kNoHelpFile;
    if (OpenHelpImage(file.data(), uint32_t(file.size()), colours, h) != 0) {
        if (h != kNoHelpFile) __builtin_trap();
        return 0;
    }
    for (uint16_t i = 0; i < HelpTopicCount(h); ++i) {
        const uint16_t n = HelpTopicNumberAt(h, i);
        const ShortString name = HelpTopicName(h, n);
        if (name.Empty() || name.Length() > fmt::kMaxName) __builtin_trap();
        for (uint16_t l = 0; l < HelpTopicLineCount(h, n); ++l)
            if (HelpTopicText(h, n, l).Length() > fmt::kLineWidth) __builtin_trap();
    }
    const uint16_t found = FindTopic(h, key, TopicKeyMatches);
    if (found != 0 && HelpTopicName(h, found).Empty()) __builtin_trap();
    CloseHelpFile(h);
    return 0;
}
