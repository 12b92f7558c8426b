#include "app/Program.h"

#include <QApplication>
#include <QTimer>

#include "app/ProgramIcon.h"
#include "app/Shell.h"
#include "app/StartUp.h"
#include "board/mwmain.h"
#include "platform/AppInfo.h"
#include "platform/Guard.h"
#include "platform/sound/SoundBank.h"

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
    // Sound is allowed only once the board is on screen, so start-up never
    // waits for the sound server; the device itself opens at the first sound
    // and closes again when the game has been silent for a moment.
    QTimer::singleShot(0, &form, [] { OpenSystemSound(); });
    return QApplication::exec();
}

}  // namespace tiraluk
