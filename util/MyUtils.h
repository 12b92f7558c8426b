// The screen check and the highscore file: the table of the five best
// scores, the file that holds it, and the entry of a final score.
// Plain C++ (no Qt): names are Windows-1252 bytes here, UTF-8 at the edges.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tiraluk {

constexpr const char* HighscoreFileName = "Highscore.hsf";
constexpr int HighscorePlaces = 5;
constexpr int HighscoreNameMax = 255;     // bytes = characters in Windows-1252
constexpr int HighscoreRecordSize = 260;  // length byte, 255 name bytes, int32 LE points

struct HighscoreRecord {
    std::string name;  // Windows-1252 bytes, at most 255
    std::int32_t points = 0;
};

// Entries 1..5, best first; index 0 unused.
struct HighscoreTable {
    std::array<HighscoreRecord, HighscorePlaces + 1> entries{};
    HighscoreRecord& operator[](int place) { return entries.at(static_cast<std::size_t>(place)); }
    const HighscoreRecord& operator[](int place) const { return entries.at(static_cast<std::size_t>(place)); }
};

// The one table shared by the highscore entry and the highscore window.
HighscoreTable& SharedHighscoreTable();

// All three throw IoError at the first failing step; paths are relative to
// the working directory unless a directory is given. Games sharing a folder
// take turns through a lock on the table's folder (shared for reading). When
// Highscore.hsf is a symbolic link, the file it leads to is read and
// replaced, and the link stays.
void EnsureHighscoreFile(HighscoreTable& table, const std::string& dir = ".");
void ReadHighscoreFile(HighscoreTable& table, const std::string& dir = ".");
void WriteHighscoreFile(const HighscoreTable& table, const std::string& dir = ".");

// The reading part of ReadHighscoreFile on a descriptor open for reading,
// from its current position; the caller opens and closes it. Lets the record
// parsing be driven without a file of that name (the fuzzer uses a memfd).
void ReadHighscoreRecords(int fd, HighscoreTable& table);

// What EnterHighscore asks the player.
class HighscorePrompts {
public:
    virtual ~HighscorePrompts() = default;
    // The name box: caption "Highscoreeintrag", prompt "Bitte Name angeben",
    // empty default. Returns UTF-8 text that Windows-1252 can hold; empty
    // when cancelled.
    virtual std::string AskName() = 0;
    // A confirmation box with Yes and No; true for Yes.
    virtual bool Confirm(const std::string& textUtf8) = 0;
};

// The table is read before the name is asked, and once more after it is
// confirmed, under the lock, to place the score into the table as it is then.
void EnterHighscore(std::int32_t points, HighscorePrompts& prompts, HighscoreTable& table,
                    const std::string& dir = ".");

// True if a screen of this size can show the game (at least 800 x 600).
bool ScreenLargeEnough(int width, int height);
extern const char* const ScreenTooSmallText;  // UTF-8

}  // namespace tiraluk
