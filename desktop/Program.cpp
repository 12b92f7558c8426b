#include "desktop/Program.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include "desktop/BoardWindow.h"
#include "desktop/Keeper.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Shell.h"
#include "desktop/StartUp.h"
#include "desktop/WindowSize.h"
#include "highscore/HighscoreFile.h"
#include "platform/AppInfo.h"
#include "platform/Guard.h"
#include "platform/Language.h"
#include "platform/sound/SoundBank.h"

namespace tiraluk {

int RunProgram()
{
    // First, so that even the screen check's box speaks the player's
    // language and carries the icon.
    UseLanguage(LanguageFromEnvironment());
    SetProgramIcon();

    StreamRandom random;
    FileHighscoreBook highscores;

    BoardWindow window(highscores, random);
    Keeper keeper(window);
    ConnectShell(window, &keeper);

    bool screenOk = true;
    Guarded([&] {
        const QSize screen = PrimaryScreenSize();
        screenOk = PrepareStart(window.game(), random, screen.width(), screen.height());
        window.model().redraw();  // the panels show the first values
    });
    if (!screenOk)
        return 0;
    Guarded([&] { keeper.start(); });
    // However the program ends (the window closed after "Programm beenden?",
    // the session's end, SIGTERM), the game and the statistics are on disk
    // before it does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &window, [&keeper] { Guarded([&] { keeper.saveAll(); }); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window, [&keeper, &window](QSessionManager&) {
        Guarded([&] { keeper.saveAll(); });
        window.closeWithoutAsking();
    });
    EndOnTerminate([&window] { window.endWithoutAsking(); });

    KeepWindowSize(window);
    window.show();
    window.activateWindow();
    // Sound is allowed only once the board is on screen, so start-up never
    // waits for the sound server; the device itself opens at the first sound
    // and closes again when the game has been silent for a moment.
    QTimer::singleShot(0, &window, [] { OpenSystemSound(); });
    return QApplication::exec();
}

}  // namespace tiraluk
