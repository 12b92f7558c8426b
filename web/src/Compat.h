// Included ahead of every source of the browser build: Debian's emscripten
// (3.1.6) ships a libc++ without std::bit_cast, which the engine uses; the
// compiler's builtin does the same.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
