/*
 * Connects the board window's hooks to the info, highscore and help functions; the lambdas keep a
 * reference to form, so it must outlive any call through them.
 */
#include "app/Shell.h"

#include "app/InfoWindow.h"
#include "board/mwmain.h"
#include "highscore/Highscore.h"
#include "platform/help/Help.h"

namespace tiraluk {

void ConnectShell(TForm1& form)
{
    form.hooks.formActivate = [&form] { FormActivate(form.game().state.ShowInfoOnActivate, &form); };
    form.hooks.Highscoreanzeigen1Click = [&form] { Highscoreanzeigen1Click(&form); };
    form.hooks.Hilfe2Click = [] { HelpContents(); };
    form.hooks.Programminfo1Click = [&form] { Programminfo1Click(&form); };
    form.hooks.helpQuit = [] { HelpQuit(); };
}

}  // namespace tiraluk
