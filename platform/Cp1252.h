// Windows-1252 <-> UTF-8. Plain C++ (part of tiraluk_platform_core).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tiraluk {

// Every byte decodes; the five bytes Windows-1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the control characters of the
// same value, so every byte string survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// Nothing if the text holds a character Windows-1252 cannot hold (or is not
// valid UTF-8).
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

bool Cp1252CanHold(char32_t codePoint);

}  // namespace tiraluk
