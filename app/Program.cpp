#include "app/Program.h"

#include <QApplication>

#include "app/ProgramIcon.h"
#include "app/Shell.h"
#include "app/StartUp.h"
#include "board/mwmain.h"
#include "platform/AppInfo.h"
#include "platform/Guard.h"

namespace tiraluk {

int RunProgram()
{
    // First, so that even the screen check's box carries it.
    SetProgramIcon();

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
    return QApplication::exec();
}

}  // namespace tiraluk
