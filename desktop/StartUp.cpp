#include "desktop/StartUp.h"

#include "desktop/ScreenCheck.h"
#include "highscore/HighscoreFile.h"
#include "platform/Guard.h"
#include "platform/IoError.h"
#include "platform/MessageBoxes.h"
#include "platform/help/Help.h"

#include <QCoreApplication>

#include <chrono>
#include <random>

namespace tiraluk {

void SeedFromClock(StreamRandom& random)
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    random.seedNumbers(static_cast<std::uint64_t>(now) ^ (std::uint64_t(std::random_device{}()) << 32u));
}

bool PrepareStart(Game& game, StreamRandom& random, int screenWidth, int screenHeight)
{
    if (!ScreenLargeEnough(screenWidth, screenHeight)) {
        ShowOk(MsgKind::Error, QCoreApplication::translate("StartUp", ScreenTooSmallText));
        return false;
    }
    // A table that cannot be created is reported, but the game still gets
    // its first values: left at zero, Difficulty 0 would lose every round at
    // the first drop and Lives 0 would end a game at its first loss.
    try {
        EnsureHighscoreFile(SharedHighscoreTable());
    } catch (const IoError& error) {
        ReportIoError(error);
    }
    SetHelpFile(QString::fromLatin1(DefaultHelpFileName));
    SeedFromClock(random);
    game.initialValues();
    return true;
}

}  // namespace tiraluk
