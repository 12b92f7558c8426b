// libFuzzer target over the base64 reader of the page's storage. Two ways
// in: the input as stored text (anything read must be as long as its
// letters allow, and read again from its plain encoding), and the input as
// bytes, encoded here plainly, with whitespace, or without padding, which
// must read back to exactly those bytes.
#include "web/src/Base64.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using tiraluk::page::DecodeBase64;

namespace {

[[noreturn]] void violated(const char* what)
{
    std::fprintf(stderr, "base64 fuzz: %s\n", what);
    std::abort();
}

// What btoa writes: groups of four letters, '=' padding the last.
std::string encode(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            text.push_back(k <= n ? alphabet[(group >> (18 - 6 * k)) & 63u] : '=');
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    if (const auto bytes = DecodeBase64(input)) {
        std::size_t letters = 0;
        for (const char c : input)
            if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != '=')
                ++letters;
        if (bytes->size() != letters * 6 / 8)
            violated("read a number of bytes its letters do not give");
        if (DecodeBase64(encode(*bytes)) != bytes)
            violated("what was read does not read again from its plain encoding");
    }

    const std::string plain = encode(input);
    if (DecodeBase64(plain) != input)
        violated("a plain encoding does not read back");
    std::string spaced;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        spaced.push_back(plain[i]);
        if (i % 7 == 3)
            spaced.push_back("\t\n\f\r "[i % 5]);
    }
    if (DecodeBase64(spaced) != input)
        violated("whitespace changed what was read");
    std::string unpadded = plain;
    while (!unpadded.empty() && unpadded.back() == '=')
        unpadded.pop_back();
    if (DecodeBase64(unpadded) != input)
        violated("an encoding without padding does not read back");
    return 0;
}
