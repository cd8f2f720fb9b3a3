// How the host-output fuzz targets cut their input into the host's reads:
// the first byte seeds the cuts, the rest is the output.
#pragma once

#include <cstddef>
#include <cstdint>

class Reads {
public:
    Reads(const uint8_t* data, size_t size)
        : seed_(size ? data[0] * 2654435761u + 1 : 1),
          p_(reinterpret_cast<const char*>(data) + (size ? 1 : 0)),
          n_(size ? size - 1 : 0) {}

    uint32_t Seed() const { return seed_; }
    // The next read, mostly up to a few hundred bytes, now and then a few;
    // false when the output is used up.
    bool Next(const char*& bytes, size_t& n) {
        if (n_ == 0) return false;
        seed_ = seed_ * 1103515245u + 12345u;
        n = 1 + (seed_ >> 16) % ((seed_ & 3) == 0 ? 7 : 700);
        if (n > n_) n = n_;
        bytes = p_;
        p_ += n;
        n_ -= n;
        return true;
    }
    bool Done() const { return n_ == 0; }

private:
    uint32_t seed_;
    const char* p_;
    size_t n_;
};
