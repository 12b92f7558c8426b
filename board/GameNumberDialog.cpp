#include "board/GameNumberDialog.h"

#include "engine/GameNumbers.h"
#include "text/Texts.h"

namespace tiraluk {

GameNumberDialog AskGameNumber()
{
    return {translate("Numbers", "Spiel wählen"), translate("Numbers", "Nummer des Spiels (1 bis 999999):")};
}

GameNumberCheck CheckGameNumber(std::string_view typed)
{
    if (const auto number = ParseGameNumber(typed))
        return {number, {}};
    return {std::nullopt,
            fill(translate("Numbers", "\"%1\" ist keine Spielnummer. Bitte geben Sie eine Zahl von 1 bis 999999 ein."),
                 {typed})};
}

}  // namespace tiraluk
