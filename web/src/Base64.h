// Base64 as the page's storage keeps the game's bytes: the text the browser's
// btoa writes, read as its atob reads it (ASCII whitespace ignored, the
// padding optional, anything else outside the alphabet refused). Plain C++,
// so the fuzzer reads it natively from the same source.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tiraluk::page {

std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace tiraluk::page
