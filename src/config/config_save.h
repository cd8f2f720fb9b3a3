// Saving the configuration block into the executable: the file found by
// the name the block gives (or one the user types), the block found inside
// it by its marker, and a copy with the in-memory block written over it
// renamed over the file.
#pragma once

#include <cstdint>

// Writes the in-memory block over the block inside the executable, telling
// the user the outcome in the message box.
void SaveConfiguration();

// Reads up to count bytes from the file's position; got is what was read
// (less at the end of the file, which is no failure). True unless the file
// status reports an error.
bool ReadChunk(int file, void* buffer, uint16_t count, uint16_t& got);
// Writes count bytes; true when the status reports no error and all were written.
bool WriteChunk(int file, const void* buffer, uint16_t count, uint16_t& written);

// The search buffer's size: the most a chunk holds.
constexpr uint16_t kSaveBufferSize = 65521;
