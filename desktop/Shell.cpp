#include "desktop/Shell.h"

#include "desktop/BoardWindow.h"
#include "desktop/HighscoreWindow.h"
#include "desktop/InfoWindow.h"
#include "desktop/Keeper.h"
#include "desktop/StatisticsWindow.h"
#include "platform/help/Help.h"

namespace tiraluk {

void ConnectShell(BoardWindow& window, Keeper* keeper)
{
    window.hooks.activated = [&window, keeper] {
        bool& showInfo = window.game().state.ShowInfoOnActivate;
        const bool first = showInfo;
        ShowInfoOnFirstActivation(showInfo, &window);
        if (first && keeper)
            keeper->afterInfo();
    };
    window.hooks.showHighscores = [&window] { ShowHighscoreWindow(&window); };
    window.hooks.showStatistics = [&window, keeper] {
        if (!keeper) {
            ShowStatisticsWindow(ReadStatisticsFile(), {}, &window);
            return;
        }
        std::function<keep::Statistics()> reset;
        if (keeper->ownsFolder())
            reset = [keeper] {
                keeper->resetStatistics();
                return keeper->statistics();
            };
        ShowStatisticsWindow(keeper->ownsFolder() ? keeper->statistics() : ReadStatisticsFile(), reset, &window);
    };
    window.hooks.showHelp = [] { HelpContents(); };
    window.hooks.showInfo = [&window] { ShowInfoWindow(&window); };
    window.hooks.helpQuit = [] { HelpQuit(); };
}

}  // namespace tiraluk
