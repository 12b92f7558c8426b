#include "board/WindowTitle.h"

#include "platform/Version.h"

namespace tiraluk {

std::string ProgramTitle()
{
    return std::string("Tiraluk V") + TIRALUK_VERSION;
}

std::string WindowTitle(std::string_view game, std::string_view chance, bool withProgram)
{
    std::string title = withProgram ? ProgramTitle() : std::string();
    for (const std::string_view part : {game, chance}) {
        if (part.empty())
            continue;
        if (!title.empty())
            title += " - ";
        title += part;
    }
    return title;
}

}  // namespace tiraluk
