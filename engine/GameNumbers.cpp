/*
 * Converts dates to and from text, packed integers and day counts, and turns a date or typed text
 * into a game number. The functions that return an optional check their input and give nothing
 * when it fails; DaysSinceEpoch, FormatDate and DateKey do no checking and rely on the caller for
 * a valid date. No state is kept between calls.
 */
#include "engine/GameNumbers.h"

#include "engine/Random.h"

#include <string>

namespace tiraluk {

namespace {

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1..12, since it indexes the table; IsValidDate tests the month before it calls
// this.
int DaysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : Days[month - 1];
}

bool AllDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Expects digits only and has no overflow guard, so callers run AllDigits and limit the length
// first.
int DigitsValue(std::string_view s)
{
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

}  // namespace

bool IsValidDate(Date date)
{
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

// Days from civil date: counts whole 400-year eras from 0000-03-01, so
// that the leap day is the era's last day and needs no special case.
std::int64_t DaysSinceEpoch(Date date)
{
    // January and February count as the end of the previous year, which puts 29 February last.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;                                  // 0..399
    const std::int64_t monthFromMarch = (date.month + 9) % 12;                     // March = 0
    // The division yields the days before each month counted from March: April gives 155 / 5 = 31,
    // May 308 / 5 = 61.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;  // 0..365
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 shifts day 0 to 1970-01-01: that date has era 4 and
    // dayOfEra 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

std::optional<Date> ParseDate(std::string_view text)
{
    // The length is tested first, so the fixed indexes and substrings below stay in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d))
        return std::nullopt;
    const Date date{DigitsValue(y), DigitsValue(m), DigitsValue(d)};
    if (!IsValidDate(date))
        return std::nullopt;
    return date;
}

namespace {

// Zero-padded to `width` digits; a wider number keeps all its digits. (No
// printf: the page's module would carry its formatter for this alone.)
void AppendPadded(std::string& out, int value, std::size_t width)
{
    const std::string digits = std::to_string(value);
    if (digits.size() < width)
        out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

std::string FormatDate(Date date)
{
    std::string text;
    AppendPadded(text, date.year, 4);
    text += '-';
    AppendPadded(text, date.month, 2);
    text += '-';
    AppendPadded(text, date.day, 2);
    return text;
}

std::int32_t DateKey(Date date)
{
    return date.year * 10000 + date.month * 100 + date.day;
}

std::optional<Date> DateOfKey(std::int32_t key)
{
    // For example, 20240229 splits into 2024, 202402 % 100 = 2 and 29.
    const Date date{key / 10000, key / 100 % 100, key % 100};
    if (key <= 0 || !IsValidDate(date))
        return std::nullopt;
    return date;
}

std::optional<std::uint64_t> DailyGameNumber(Date date)
{
    if (!IsValidDate(date))
        return std::nullopt;
    const std::int64_t day = DaysSinceEpoch(date);
    if (day < 0)
        return std::nullopt;
    // Year 9999 is the latest valid, so the day stays far below 2^40 and the sum cannot reach
    // PracticeSpace.
    return DailySpace + static_cast<std::uint64_t>(day);
}

std::optional<std::uint64_t> ParseGameNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // Seven characters at most keep DigitsValue within int; leading zeros count towards them, so
    // "0000042" gives 42 but "00000042" gives nothing.
    if (!AllDigits(text) || text.size() > 7)
        return std::nullopt;
    const auto n = static_cast<std::uint64_t>(DigitsValue(text));
    if (n < 1 || n > MaxGameNumber)
        return std::nullopt;
    return n;
}

std::uint64_t PracticeGameNumber(std::uint64_t n)
{
    return PracticeSpace + n;
}

}  // namespace tiraluk
