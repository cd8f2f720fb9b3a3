// Length-prefixed texts of code page 437 bytes, as every text of the system
// is kept in memory and in its files: a length byte, then at most N
// characters. No heap: a String<N> of up to 255 characters is N + 1 bytes
// wherever it lives. Path names are the one longer kind (PathText, as long
// as Linux allows one), with a 16-bit length.
//
// Positions in the system's algorithms count from 1; At(p) and the
// operations below that take or return a position use that convention,
// while operator[] is the ordinary 0-based C++ index. Operations that would
// grow a text past its capacity keep its first N characters.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

template <int N>
struct String {
    static_assert(N >= 1 && N <= 4095, "a text holds at most 255 characters, a path at most 4095");
    using LengthType = std::conditional_t<(N <= 255), uint8_t, uint16_t>;

    LengthType len = 0;    // number of characters in use
    char s[N] = {};    // the characters; beyond len they mean nothing

    static constexpr int kCapacity = N;

    constexpr String() = default;
    String(const char* text) { Assign(std::string_view(text)); }  // NOLINT: implicit on purpose
    String(std::string_view text) { Assign(text); }                // NOLINT
    template <int M>
    String(const String<M>& other) { Assign(other.View()); }       // NOLINT: cuts to N

    template <int M>
    String& operator=(const String<M>& other) { Assign(other.View()); return *this; }
    String& operator=(const char* text) { Assign(std::string_view(text)); return *this; }
    String& operator=(std::string_view text) { Assign(text); return *this; }

    void Assign(std::string_view text) {
        const size_t n = text.size() < size_t(N) ? text.size() : size_t(N);
        if (n) std::memmove(s, text.data(), n);
        len = LengthType(n);
    }
    void Clear() { len = 0; }

    int Length() const { return len; }
    bool Empty() const { return len == 0; }
    // len never exceeds N; saying so lets the compiler see every copy's bound.
    std::string_view View() const { return std::string_view(s, len <= N ? len : N); }

    char& operator[](int i) { return s[i]; }
    char operator[](int i) const { return s[i]; }
    // 1-based character; 0 for a position outside the text.
    char At(int pos) const { return pos >= 1 && pos <= len && pos <= N ? s[pos - 1] : '\0'; }
    uint8_t Byte(int pos) const { return uint8_t(At(pos)); }

    void Append(char c) {
        if (len < N) s[len++] = c;
    }
    void Append(std::string_view text) {
        for (char c : text) {
            if (len >= N) break;
            s[len++] = c;
        }
    }
    template <int M>
    void Append(const String<M>& text) { Append(text.View()); }

    // 1-based position of the first c, 0 when there is none.
    int Find(char c, int from = 1) const {
        for (int i = from < 1 ? 1 : from; i <= len; ++i)
            if (s[i - 1] == c) return i;
        return 0;
    }
    int Find(std::string_view pattern, int from = 1) const {
        if (pattern.empty()) return 0;
        const std::string_view v = View();
        const size_t start = from < 1 ? 0 : size_t(from - 1);
        const size_t at = start > v.size() ? std::string_view::npos : v.find(pattern, start);
        return at == std::string_view::npos ? 0 : int(at) + 1;
    }
    bool Contains(char c) const { return Find(c) != 0; }

    // Deletes count characters from the 1-based position pos (as far as they exist).
    void Delete(int pos, int count) {
        if (pos < 1 || pos > len || pos > N || count <= 0) return;
        if (count > len - pos + 1) count = len - pos + 1;
        std::memmove(s + pos - 1, s + pos - 1 + count, size_t(len - (pos - 1) - count));
        len = LengthType(len - count);
    }
    // Inserts text before the 1-based position pos; what would pass N is cut.
    void Insert(std::string_view text, int pos) {
        if (pos < 1) pos = 1;
        if (pos > len + 1) pos = len + 1;
        String<N> tail(View().substr(size_t(pos - 1)));
        len = LengthType(pos - 1);
        Append(text);
        Append(tail.View());
    }
    // Keeps at most n characters.
    void Truncate(int n) {
        if (n < 0) n = 0;
        if (n < len) len = LengthType(n);
    }
    // count characters from the 1-based position pos, as far as they exist.
    String<N> Copy(int pos, int count) const {
        String<N> out;
        if (pos < 1 || pos > len || count <= 0) return out;
        if (count > len - pos + 1) count = len - pos + 1;
        out.Assign(std::string_view(s + pos - 1, size_t(count)));
        return out;
    }

    bool operator==(std::string_view text) const { return View() == text; }
    template <int M>
    bool operator==(const String<M>& other) const { return View() == other.View(); }
};

// The system's ordinary text, at most 255 characters.
using ShortString = String<255>;
// A path name: as long as Linux allows one (PATH_MAX, its NUL included).
constexpr int kPathCapacity = 4095;
using PathText = String<kPathCapacity>;

// Texts joined: a ShortString, or a PathText when a path is among them.
template <int N>
String<(N > 255 ? N : 255)> operator+(const String<N>& a, std::string_view b) {
    String<(N > 255 ? N : 255)> out(a.View());
    out.Append(b);
    return out;
}
template <int N, int M>
String<(N > M ? (N > 255 ? N : 255) : (M > 255 ? M : 255))> operator+(const String<N>& a, const String<M>& b) {
    String<(N > M ? (N > 255 ? N : 255) : (M > 255 ? M : 255))> out(a.View());
    out.Append(b.View());
    return out;
}
template <int N>
String<(N > 255 ? N : 255)> operator+(std::string_view a, const String<N>& b) {
    String<(N > 255 ? N : 255)> out(a);
    out.Append(b.View());
    return out;
}
