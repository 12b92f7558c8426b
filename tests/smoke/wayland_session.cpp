// Drives the whole program as a Wayland client: run by wayland.sh under a
// headless weston. The program runs exactly as main() runs it; this driver
// only plays the player's part from inside the process, because a headless
// compositor has no seat: no keyboard or pointer that could reach a window,
// and nobody who activates one. Where a desktop compositor would activate
// the new board window, the driver activates it in Qt; keys and clicks are
// sent to the widgets the player would aim at.
//
// Exit code 0 when the session went as a player's would; every step that
// goes wrong is named on stdout. Qt's warnings go to stderr untouched, where
// wayland.sh looks for them.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "desktop/BoardWindow.h"
#include "desktop/InfoWindow.h"
#include "desktop/Program.h"
#include "platform/AppInfo.h"

using namespace tiraluk;

namespace {

QStringList failures;

void check(bool ok, const QString& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", qPrintable(what));
    std::fflush(stdout);
    if (!ok)
        failures << what;
}

BoardWindow* boardWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* board = qobject_cast<BoardWindow*>(widget); board && board->isVisible())
            return board;
    return nullptr;
}

// Polls (without blocking the program's event loop) until `ready` gives a
// widget, then runs `act` on it; after `timeoutMs` runs `act` with nullptr.
void when(std::function<QWidget*()> ready, std::function<void(QWidget*)> act, int timeoutMs = 10000)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* widget = ready();
        if (!widget && !clock->hasExpired(timeoutMs))
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        act(widget);
    });
    timer->start(20);
}

QWidget* shownModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && modal->windowHandle() && modal->windowHandle()->isExposed() ? modal : nullptr;
}

QWidget* exposedBoard()
{
    BoardWindow* board = boardWindow();
    return board && board->windowHandle() && board->windowHandle()->isExposed() ? board : nullptr;
}

void clickElement(BoardWindow* board, int x, int y)
{
    // Elements are 30 x 30; board coordinates are the canvas's.
    QTest::mouseClick(board->canvas(), Qt::LeftButton, {}, QPoint(x + 15, y + 15));
}

void quit(BoardWindow* board)
{
    when(shownModal, [](QWidget* box) {
        check(box && box->windowTitle() == QStringLiteral("Bestätigung"), "\"Beenden\" asks \"Programm beenden?\"");
        if (box)
            QTest::keyClick(box, Qt::Key_J);
        else
            QApplication::exit(3);
    });
    board->quitAction->trigger();
}

void play(BoardWindow* board)
{
    board->newGameAction->trigger();
    const GameState& state = board->game().state;
    check(state.Running && board->model().isVisible("b15"), "\"Neu\" deals a game");
    // Three moves: the top two stones of the long track into pool 2, the
    // top of the short track into pool 3. The first pick plays a sound.
    const struct {
        int fromX, fromY, toX, toY, pool, slot;
    } moves[] = {{272, 100, 496, 176, 2, 1}, {244, 92, 488, 208, 2, 2}, {236, 190, 384, 200, 3, 1}};
    for (const auto& move : moves) {
        clickElement(board, move.fromX, move.fromY);
        check(state.Held != NoStone, "a click picks the top stone");
        clickElement(board, move.toX, move.toY);
        check(state.Held == NoStone && state.Pools[move.pool][move.slot] != NoStone,
              QStringLiteral("the stone lands in p%1%2").arg(move.pool).arg(move.slot));
    }
    // SDL and its mixer are loaded with the first sound, not before.
    QFile maps(QStringLiteral("/proc/self/maps"));
    check(maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libSDL2_mixer"),
          "a sound plays (SDL_mixer was loaded for it)");
    // Let the sound play out on the null device.
    QTimer::singleShot(500, board, [board] { quit(board); });
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    check(QGuiApplication::platformName() == QStringLiteral("wayland"), "runs as a Wayland client");
    const QSize expectedScreen(qEnvironmentVariableIntValue("TIRALUK_EXPECT_WIDTH"),
                               qEnvironmentVariableIntValue("TIRALUK_EXPECT_HEIGHT"));
    check(
        PrimaryScreenSize() == expectedScreen,
        QStringLiteral("the screen is the output's %1 x %2").arg(expectedScreen.width()).arg(expectedScreen.height()));

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    when(exposedBoard, [](QWidget* shown) {
        check(shown != nullptr, "the board window is shown");
        if (!shown) {
            QApplication::exit(2);
            return;
        }
        auto* board = static_cast<BoardWindow*>(shown);
        when(shownModal, [board](QWidget* info) {
            check(dynamic_cast<InfoWindow*>(info) != nullptr, "the info window opens at the first activation");
            if (info)
                QTest::keyClick(info, Qt::Key_Return);
            when([] { return shownModal() ? nullptr : boardWindow(); },
                 [board](QWidget* ready) {
                     check(ready != nullptr && !shownModal(), "Return closes the info window");
                     play(board);
                 });
        });
        // What the compositor does for a new window on a desktop with a seat.
        QApplication::setActiveWindow(board);
    });

    const int code = RunProgram();
    check(code == 0, QStringLiteral("the program ends with code %1").arg(code));
    check(QFile::exists(dir.filePath(QStringLiteral("Highscore.hsf"))), "Highscore.hsf was created");
    QDir::setCurrent(QDir::rootPath());
    return failures.isEmpty() ? 0 : 1;
}
