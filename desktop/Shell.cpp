#include "desktop/Shell.h"

#include "desktop/BoardWindow.h"
#include "desktop/HighscoreWindow.h"
#include "desktop/InfoWindow.h"
#include "platform/help/Help.h"

namespace tiraluk {

void ConnectShell(BoardWindow& window)
{
    window.hooks.activated = [&window] { ShowInfoOnFirstActivation(window.game().state.ShowInfoOnActivate, &window); };
    window.hooks.showHighscores = [&window] { ShowHighscoreWindow(&window); };
    window.hooks.showHelp = [] { HelpContents(); };
    window.hooks.showInfo = [&window] { ShowInfoWindow(&window); };
    window.hooks.helpQuit = [] { HelpQuit(); };
}

}  // namespace tiraluk
