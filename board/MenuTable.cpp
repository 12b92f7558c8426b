#include "board/MenuTable.h"

#include "board/Animation.h"
#include "engine/Game.h"
#include "text/Texts.h"

namespace tiraluk {

namespace {

using C = MenuCommand;
using K = MenuKind;
constexpr unsigned Desktop = static_cast<unsigned>(FrontEnd::Desktop);
constexpr unsigned Page = static_cast<unsigned>(FrontEnd::Page);

// One row per entry reads better than one field per line.
// clang-format off
constexpr MenuEntry kMenu[]{
    {.command = C::GameMenu, .kind = K::Submenu, .caption = TL_TEXT("Menu", "&Spiel"), .name = "game"},
    {.command = C::NewGame, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "&Neu"), .name = "newGame"},
    {.command = C::ChooseGame, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "Spiel &wählen ..."), .name = "chooseGame"},
    {.command = C::DailyGame, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "&Tagesspiel"), .name = "dailyGame"},
    {.command = C::Practice, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "&Übungsspiel"), .name = "practice"},
    {.command = C::Introduction, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "&Einführung"), .name = "introduction"},
    {.command = C::Hint, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "Ti&pp"), .key = "H", .name = "hint"},
    {.command = C::Highscores, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "&Highscore anzeigen"), .name = "highscores"},
    {.command = C::Statistics, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "&Statistik ..."), .name = "statistics"},
    {.command = C::NewPuzzle, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "Neues &Rätsel"), .name = "newPuzzle"},
    {.command = C::Review, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "Rüc&kblick"), .name = "review"},
    {.menu = C::GameMenu, .kind = K::Separator},
    {.command = C::Undo, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "Rück&gängig"), .key = "Ctrl+Z", .name = "undo"},
    {.command = C::Redo, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "Wiederh&olen"), .key = "Ctrl+Y", .alsoKey = "Ctrl+Shift+Z", .name = "redo"},
    {.menu = C::GameMenu, .kind = K::Separator},
    // The page keeps its table in the browser: a file takes it elsewhere.
    {.command = C::ExportHighscores, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "Highscore e&xportieren …"), .shownBy = Page, .name = "exportHighscores"},
    {.command = C::ImportHighscores, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "Highscore &importieren …"), .shownBy = Page, .name = "importHighscores"},
    {.menu = C::GameMenu, .kind = K::Separator, .shownBy = Page},
    {.command = C::Quit, .menu = C::GameMenu, .caption = TL_TEXT("Menu", "&Beenden"), .name = "quit"},

    {.command = C::OptionsMenu, .kind = K::Submenu, .caption = TL_TEXT("Menu", "&Optionen"), .name = "options"},
    {.command = C::LevelMenu, .menu = C::OptionsMenu, .kind = K::Submenu, .caption = TL_TEXT("Menu", "Schwierigkeits&grad"), .name = "level"},
    {.command = C::Level, .menu = C::LevelMenu, .kind = K::Radio, .caption = TL_TEXT("Menu", "&Leicht (3 Kreise voll)"), .value = LevelEasy, .name = "easy"},
    {.command = C::Level, .menu = C::LevelMenu, .kind = K::Radio, .caption = TL_TEXT("Menu", "&Mittel (2 Kreise voll)"), .value = LevelMedium, .name = "medium"},
    {.command = C::Level, .menu = C::LevelMenu, .kind = K::Radio, .caption = TL_TEXT("Menu", "&Schwer (1 Kreis voll)"), .value = LevelHard, .name = "hard"},
    {.menu = C::OptionsMenu, .kind = K::Separator},
    {.command = C::Sound, .menu = C::OptionsMenu, .kind = K::Check, .caption = TL_TEXT("Menu", "&Soundeffekte"), .name = "sound"},
    {.menu = C::OptionsMenu, .kind = K::Separator},
    {.command = C::Symbols, .menu = C::OptionsMenu, .kind = K::Check, .caption = TL_TEXT("Menu", "&Farbsymbole"), .name = "symbols"},
    {.command = C::AnimationMenu, .menu = C::OptionsMenu, .kind = K::Submenu, .caption = TL_TEXT("Menu", "&Animationen"), .name = "animation"},
    {.command = C::Animation, .menu = C::AnimationMenu, .kind = K::Radio, .caption = TL_TEXT("Menu", "&Normal"), .value = static_cast<int>(AnimationSpeed::Normal), .name = "animationNormal"},
    {.command = C::Animation, .menu = C::AnimationMenu, .kind = K::Radio, .caption = TL_TEXT("Menu", "&Schnell"), .value = static_cast<int>(AnimationSpeed::Fast), .name = "animationFast"},
    {.command = C::Animation, .menu = C::AnimationMenu, .kind = K::Radio, .caption = TL_TEXT("Menu", "&Aus"), .value = static_cast<int>(AnimationSpeed::Off), .name = "animationOff"},
    {.menu = C::OptionsMenu, .kind = K::Separator},
    {.command = C::LanguageMenu, .menu = C::OptionsMenu, .kind = K::Submenu, .caption = TL_TEXT("Menu", "S&prache"), .name = "language"},
    {.command = C::Language, .menu = C::LanguageMenu, .kind = K::Radio, .name = "language"},
    // The page has a full-screen button of its own at the end of the bar.
    {.menu = C::OptionsMenu, .kind = K::Separator, .shownBy = Desktop},
    {.command = C::FullScreen, .menu = C::OptionsMenu, .kind = K::Check, .caption = TL_TEXT("Menu", "&Vollbild"), .key = "F11", .shownBy = Desktop, .name = "fullScreen"},

    {.command = C::HelpMenu, .kind = K::Submenu, .caption = TL_TEXT("Menu", "&Hilfe"), .name = "help"},
    {.command = C::Help, .menu = C::HelpMenu, .caption = TL_TEXT("Menu", "&Hilfe"), .key = "F1", .name = "help"},
    {.menu = C::HelpMenu, .kind = K::Separator},
    {.command = C::Info, .menu = C::HelpMenu, .caption = TL_TEXT("Menu", "&Programminfo"), .key = "F2", .name = "info"},
};
// clang-format on

}  // namespace

std::span<const MenuEntry> menuTable()
{
    return kMenu;
}

std::string ItemCaption(MenuCommand command)
{
    std::string caption;
    for (const MenuEntry& entry : kMenu)
        if (entry.command == command && entry.kind == MenuKind::Plain)
            caption = translate("Menu", entry.caption);
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;  // "&&" stands for one '&'
        shown += caption[i];
    }
    return shown;
}

std::vector<MenuEntry> MenuEntriesFor(FrontEnd end)
{
    std::vector<MenuEntry> rows;
    for (const MenuEntry& row : kMenu)
        if (row.shownIn(end))
            rows.push_back(row);
    return rows;
}

}  // namespace tiraluk
