#include "app/StartUp.h"

#include <chrono>

#include "platform/Guard.h"
#include "platform/InputBox.h"
#include "platform/IoError.h"
#include "platform/MessageBoxes.h"
#include "platform/help/Help.h"

namespace tiraluk {

void ClockRandom::SeedFromClock()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::uint64_t>(now));
}

int ClockRandom::Next(int n)
{
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

std::string BoxHighscorePrompts::AskName()
{
    return InputBox(QStringLiteral("Highscoreeintrag"), QStringLiteral("Bitte Name angeben"), QString(),
                    HighscoreNameMax)
        .toStdString();
}

bool BoxHighscorePrompts::Confirm(const std::string& textUtf8)
{
    return AskYesNo(MsgKind::Confirmation, QString::fromStdString(textUtf8));
}

void FileHighscoreEntry::EnterHighscore(std::int32_t points)
{
    tiraluk::EnterHighscore(points, prompts_, SharedHighscoreTable());
}

bool FormCreate(Game& game, ClockRandom& random, int screenWidth, int screenHeight)
{
    if (!ScreenLargeEnough(screenWidth, screenHeight)) {
        ShowOk(MsgKind::Error, QString::fromUtf8(ScreenTooSmallText));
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
    random.SeedFromClock();
    game.InitialValues();
    return true;
}

}  // namespace tiraluk
