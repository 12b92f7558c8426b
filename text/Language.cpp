#include "text/Language.h"

#include <algorithm>

namespace tiraluk {

std::string LanguageOfLocale(std::string_view locale)
{
    // "ll_CC.codeset@modifier" or "ll-CC": the language ends at the first
    // of these.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    if (language == "C" || language == "POSIX")
        return {};
    std::string code(language);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return code;
}

std::vector<std::string> PreferredLanguages(const std::function<const char*(const char*)>& getenv)
{
    auto value = [&getenv](const char* name) {
        const char* v = getenv(name);
        return std::string_view(v ? v : "");
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty())
            break;
    }
    const std::string localeLanguage = LanguageOfLocale(locale);
    if (localeLanguage.empty())
        return {};

    std::vector<std::string> wanted;
    std::string_view list = value("LANGUAGE");
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string code = LanguageOfLocale(list.substr(0, colon));
        if (!code.empty())
            wanted.push_back(code);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    if (wanted.empty())
        wanted.push_back(localeLanguage);
    return wanted;
}

std::string ChooseLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& available)
{
    for (const std::string& code : wanted)
        if (code == SourceLanguage || std::find(available.begin(), available.end(), code) != available.end())
            return code;
    return std::string(SourceLanguage);
}

}  // namespace tiraluk
