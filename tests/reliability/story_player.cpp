// The desktop game's keeping, alone in a process, so a test can kill it
// between any two writes: the real board window and Keeper in a folder play
// a day's game to its end by giving up puzzle after puzzle (each a life
// lost, the game and the statistics changed together), the window losing
// and taking the focus between the commands (the statistics written alone),
// then quit as the program does. Exits 0 when it got through.
//   story_player <dir>
#include "desktop/BoardWindow.h"
#include "desktop/Keeper.h"
#include "fakes/Fakes.h"
#include "support/BoardRecorders.h"

#include <QApplication>
#include <QEvent>

using namespace tiraluk;

namespace {

// The day whose game is played.
constexpr Date Day{2026, 12, 15};

void focus(BoardWindow& window, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(&window, &event);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    fakes::FakeHighscore highscore;
    StreamRandom random(7);
    test::RecordingOutput sound;
    BoardWindow window(highscore, random, sound);
    window.model().initialValues();
    const std::string dir = argv[1];
    Keeper keeper(window, dir, QString::fromStdString(dir + "/settings.ini"));
    keeper.start();
    window.game().state.ShowInfoOnActivate = false;
    keeper.afterInfo();
    focus(window, QEvent::WindowActivate);
    keeper.startDailyGame(Day);
    BoardModel& model = window.model();
    for (int commands = 0; (model.state().Running || model.openBox()) && commands < 100; ++commands) {
        if (!model.openBox())
            model.giveUpPuzzle();
        else if (model.openBox()->request.kind == RequestKind::Question)
            model.answer(true);
        else if (model.openBox()->request.kind == RequestKind::NameEntry)
            model.enterName("Anna");
        else
            model.acknowledge();
        focus(window, QEvent::WindowDeactivate);
        focus(window, QEvent::WindowActivate);
    }
    keeper.saveAll();
    return model.state().Running ? 1 : 0;
}
