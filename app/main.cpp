// Program entry: the application object, the board window as main window,
// its creation handler, and the message loop until the window is closed.
#include <QApplication>

#include "app/Shell.h"
#include "app/StartUp.h"
#include "board/mwmain.h"
#include "platform/AppInfo.h"
#include "platform/Guard.h"

using namespace tiraluk;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    ClockRandom random;
    BoxHighscorePrompts prompts;
    FileHighscoreEntry highscoreEntry(prompts);

    TForm1 form(highscoreEntry, random);
    ConnectShell(form);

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
