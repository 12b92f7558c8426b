// The board window's menu bar as plain data: every menu and item in the
// order shown, with its command, German caption (access letter after '&',
// translated where it is shown), shortcut key, kind and the front ends that
// show it. The desktop window builds its QMenuBar from it and the page's
// menu bar is built from the same rows (written into tables.mjs); neither
// types a caption of its own.
#pragma once

#include "text/Texts.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tiraluk {

// What choosing an item does; menus and submenus are commands too, so that
// an item can name the menu it lies in.
enum class MenuCommand {
    None,  // a row in the bar itself has no menu above it; separators do nothing
    GameMenu,
    NewGame,
    ChooseGame,
    DailyGame,
    Practice,
    Introduction,
    Hint,
    Highscores,
    Statistics,
    NewPuzzle,
    Review,  // the last finished puzzle, move by move
    Undo,
    Redo,
    ExportHighscores,
    ImportHighscores,
    Quit,
    OptionsMenu,
    LevelMenu,
    Level,  // one radio item per level; MenuEntry::value is the level
    Sound,
    Symbols,
    AnimationMenu,
    Animation,  // one radio item per AnimationSpeed; MenuEntry::value is the speed
    LanguageMenu,
    Language,  // stands for one radio item per language, under the language's own name
    FullScreen,
    HelpMenu,
    Help,
    Info,
};

enum class MenuKind {
    Plain,      // does its command
    Check,      // a check mark that the command flips
    Radio,      // one of the items of its menu holds the mark
    Submenu,    // a menu: in the bar when its menu is None, else inside that menu
    Separator,  // a line between groups
};

// Which front ends show a row: a bit each.
enum class FrontEnd : unsigned {
    Desktop = 1,
    Page = 2,
};
inline constexpr unsigned BothFrontEnds = 3;

struct MenuEntry {
    MenuCommand command = MenuCommand::None;
    MenuCommand menu = MenuCommand::None;  // the menu it lies in; None: the bar
    MenuKind kind = MenuKind::Plain;
    const char* caption = "";  // German source, context "Menu"; empty for separators and languages
    // Shortcut as a key name with its modifiers ("H", "F1", "Ctrl+Z"); empty: none.
    std::string_view key{};
    std::string_view alsoKey{};  // a second shortcut, not shown in the menu; empty: none
    unsigned shownBy = BothFrontEnds;
    int value = 0;  // a level item's level, an animation item's AnimationSpeed
    // The row's name in code: a front end names its widgets and commands
    // after it ("newGame" -> newGameAction, "game" -> gameMenu).
    std::string_view name{};

    bool shownIn(FrontEnd end) const { return (shownBy & static_cast<unsigned>(end)) != 0; }
};

// What "&Beenden" asks before the program ends (context "Windows").
inline constexpr const char* QuitQuestion = TL_TEXT("Windows", "Programm beenden?");

// Every row, the bar's menus first among their items, depth first.
std::span<const MenuEntry> menuTable();

// A plain item's caption in the player's language without the access
// letter's mark, as a control on the board that does the same says it.
std::string ItemCaption(MenuCommand command);

// The rows one front end shows, in table order.
std::vector<MenuEntry> MenuEntriesFor(FrontEnd end);

}  // namespace tiraluk
