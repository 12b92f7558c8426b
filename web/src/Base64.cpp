#include "web/src/Base64.h"

#include <cstdint>

namespace tiraluk::page {

namespace {

// The value of a letter of the alphabet, -1 for anything else.
int valueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isAsciiWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text)
{
    std::string letters;
    letters.reserve(text.size());
    for (const char c : text)
        if (!isAsciiWhitespace(c))
            letters.push_back(c);
    // One or two '=' end a text of whole groups of four; nowhere else.
    if (letters.size() % 4 == 0) {
        for (int i = 0; i < 2 && !letters.empty() && letters.back() == '='; ++i)
            letters.pop_back();
    }
    if (letters.size() % 4 == 1)
        return std::nullopt;

    std::string bytes;
    bytes.reserve(letters.size() / 4 * 3 + 2);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : letters) {
        const int value = valueOf(c);
        if (value < 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFFu));
        }
    }
    // Leftover bits (4 after two letters, 2 after three) are dropped, as atob
    // drops them, whatever they hold.
    return bytes;
}

}  // namespace tiraluk::page
