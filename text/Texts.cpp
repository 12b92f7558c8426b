#include "text/Texts.h"

#include <vector>

namespace tiraluk {

namespace {

const Translator* installed = nullptr;

}  // namespace

void SetTranslator(const Translator* translator)
{
    installed = translator;
}

std::string translate(const char* context, const char* source)
{
    return installed ? installed->translate(context, source) : std::string(source);
}

std::string fill(std::string_view text, std::initializer_list<std::string_view> values)
{
    const std::vector<std::string_view> args(values);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += args[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace tiraluk
