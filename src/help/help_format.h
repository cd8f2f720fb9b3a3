// The layout of the help file LEXIVANT.HLP, shared by the help compiler
// (tools/helpc) that writes it and the help viewer that reads it. Numbers
// are little-endian; texts are code page 437 bytes.
//
//   header        32 bytes, below
//   topic table   TopicCount x 8 bytes, in ascending topic number:
//                 u16 number (1..999), u16 line count, u32 record offset
//   records       one per topic, in table order, each running to the next
//                 record (the last one to the end of the file):
//                 u8 name length (1..40), the name;
//                 u8 key-word count, then each key word: u8 length (1..40), the word;
//                 the lines: u8 length, the line's bytes
//
// A line is shown as it stands, with three marks among its characters:
//   kEmphasisMark            switches the emphasis colour on or off (balanced in a line)
//   kReferenceMark lo hi     a cross-reference to topic hi*256+lo begins; its
//                            shown text follows, up to kReferenceEnd
//   kReferenceEnd            the cross-reference's text ends
// Every other byte is a character of at least 0x20. A line shows at most
// kLineWidth characters once the marks are left out.
#pragma once

#include <cstdint>

#include "platform/byte_order.h"

namespace help_format {

constexpr char kMagic[8] = {'L', 'X', 'V', 'H', 'E', 'L', 'P', 0x1A};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kTableEntrySize = 8;
constexpr uint16_t kMaxTopicNumber = 999;
constexpr int kMaxName = 40;      // a name, as the index shows it
constexpr int kMaxKeyWord = 40;
constexpr int kLineWidth = 64;    // the viewer's text area
constexpr uint32_t kMaxFileSize = 1u << 20;  // the viewer's buffer

constexpr uint8_t kEmphasisMark = 0x01;
constexpr uint8_t kReferenceMark = 0x02;
constexpr uint8_t kReferenceEnd = 0x03;

// Byte offsets of the header's fields.
enum HeaderField : uint32_t {
    kMagicAt = 0,        // 8 bytes
    kVersionAt = 8,      // u16
    kTopicCountAt = 10,  // u16
    kFileSizeAt = 12,    // u32 size of the whole file
    kChecksumAt = 16,    // u32 Checksum of the bytes from kHeaderSize to the end
};

using byte_order::Get16;
using byte_order::Get32;
using byte_order::Put16;
using byte_order::Put32;

// FNV-1a over a block: a file cut short or written over in part fails it.
inline uint32_t Checksum(const uint8_t* data, uint32_t size) {
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

}  // namespace help_format
