// Program entry: the application object, the board window as main window,
// its creation handler, and the message loop until the window is closed.
#include <QApplication>

#include "app/InfoWindow.h"
#include "app/StartUp.h"
#include "board/mwmain.h"
#include "highscore/Highscore.h"
#include "platform/AppInfo.h"
#include "platform/Guard.h"
#include "platform/help/Help.h"

using namespace tiraluk;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    ClockRandom random;
    BoxHighscorePrompts prompts;
    FileHighscoreEntry highscoreEntry(prompts);

    TForm1 form(highscoreEntry, random);
    form.hooks.formActivate = [&form] { FormActivate(form.game().state.ShowInfoOnActivate, &form); };
    form.hooks.Highscoreanzeigen1Click = [&form] { Highscoreanzeigen1Click(&form); };
    form.hooks.Hilfe2Click = [] { HelpContents(); };
    form.hooks.Programminfo1Click = [&form] { Programminfo1Click(&form); };
    form.hooks.helpQuit = [] { HelpQuit(); };

    bool screenOk = true;
    Guarded([&] {
        const QSize screen = PrimaryScreenSize();
        screenOk = FormCreate(form.game(), random, screen.width(), screen.height());
    });
    if (!screenOk)
        return 0;

    form.show();
    form.activateWindow();
    return app.exec();
}
