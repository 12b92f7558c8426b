// Which game a number gives, and the numbers of the day's games.
//
// A game number seeds every deal and every flush of a game (engine/Random.h),
// so a number is the whole game. The numbers fall into spaces that never
// overlap, so that no way of starting a game reaches another way's games:
//   1 .. MaxGameNumber                  plain games ("Neu") and chosen ones
//   DailySpace + day                    the day's game; day counts from 1970-01-01
//   PracticeSpace + 1 .. MaxGameNumber  practice games
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tiraluk {

enum class GameKind : std::int32_t {
    Plain,     // "Neu": a number drawn at random; its score may enter the highscore table
    Chosen,    // "Spiel wählen": a number the player gave
    Daily,     // the day's game: the same for everybody on that local date
    Practice,  // practice with hints; enters no table
};

inline constexpr std::uint64_t DailySpace = std::uint64_t(1) << 40;
inline constexpr std::uint64_t PracticeSpace = std::uint64_t(2) << 40;

// A calendar date of the proleptic Gregorian calendar.
struct Date {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};

bool IsValidDate(Date date);
// Days since 1970-01-01 (negative before), for a valid date.
std::int64_t DaysSinceEpoch(Date date);
// "YYYY-MM-DD", four digits of year, nothing before or after; nothing for
// anything else or a day the calendar does not have.
std::optional<Date> ParseDate(std::string_view text);
std::string FormatDate(Date date);
// yyyymmdd as one number, and back (for files; 0 = no date).
std::int32_t DateKey(Date date);
std::optional<Date> DateOfKey(std::int32_t key);

// The day's game of a date from 1970-01-01 on.
std::optional<std::uint64_t> DailyGameNumber(Date date);
// The number a player typed for "Spiel wählen": digits only, spaces around
// allowed, 1 .. MaxGameNumber. Nothing for anything else.
std::optional<std::uint64_t> ParseGameNumber(std::string_view text);
std::uint64_t PracticeGameNumber(std::uint64_t n);  // n in 1 .. MaxGameNumber

}  // namespace tiraluk
