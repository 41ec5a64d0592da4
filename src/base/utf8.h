// Counting and cutting UTF-8 texts by characters, for the texts the window shows in a given
// number of character cells (Allegro's font is 8 pixels a character, accents included).
#pragma once
#include <string>

namespace ostra {

// The characters of s (continuation bytes are no character).
inline size_t utf8_length(const std::string &s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The first n characters of s.
inline std::string utf8_first(const std::string &s, size_t n) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); i++)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n) return s.substr(0, i);
    return s;
}

// The last n characters of s.
inline std::string utf8_last(const std::string &s, size_t n) {
    const size_t length = utf8_length(s);
    if (length <= n) return s;
    size_t skip = length - n, i = 0;
    for (; i < s.size(); i++) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (skip == 0) break;
        skip--;
    }
    return s.substr(i);
}

}  // namespace ostra
