// Which language the player reads: German, the source, or one that the
// catalogue translates into. A language is named by its ISO 639-1 code.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tiraluk {

inline constexpr std::string_view SourceLanguage = "de";

// The language code of a POSIX locale name or a browser's language tag,
// lower case: "en_US.UTF-8" -> "en", "de-AT" -> "de", "fr" -> "fr". Empty
// for "C" and "POSIX" (with or without a codeset), whose messages are the
// program's own, and for an empty name.
std::string LanguageOfLocale(std::string_view locale);

// The languages the user's environment asks for, most wanted first, read in
// gettext's order: the colon-separated list in LANGUAGE, unless the
// messages' locale is C or POSIX (or unset), then the first set one of
// LC_ALL, LC_MESSAGES and LANG. `getenv` reads one variable; null for an
// unset one.
std::vector<std::string> PreferredLanguages(const std::function<const char*(const char*)>& getenv);

// The first wanted language that the game has (German, or one of
// `available`); German when there is none.
std::string ChooseLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& available);

}  // namespace tiraluk
