// The highscore file: the table of the five best scores, the file that holds
// it, and the entry of a final score. Plain C++ (no Qt): names are
// Windows-1252 bytes here, UTF-8 at the edges.
#pragma once

#include "engine/Game.h"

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

// Whether a final score earns a place: above 0 and at least the score of
// the table's fifth place as the file holds it now (read into `table`).
bool ScoreQualifies(std::int32_t points, HighscoreTable& table, const std::string& dir = ".");

// The name as the table stores it, back in UTF-8: what Windows-1252 can
// hold of it (nothing, should anything else slip through the name box, so
// it is empty rather than garbled), cut to 255 characters.
std::string NameAsStored(const std::string& nameUtf8);

// Places the score under that name. The table is read again first, under the
// lock, and the score placed into the table as it is then: another game in
// the folder may have entered a score while the name box was open, and
// nothing it wrote may be overwritten with an old copy. A score that no
// longer earns a place changes nothing.
void EnterScore(std::int32_t points, const std::string& nameUtf8, HighscoreTable& table, const std::string& dir = ".");

// The table in a folder's Highscore.hsf, as the end of a game sees it; the
// shared table holds what was read last.
class FileHighscoreBook final : public HighscoreBook {
public:
    explicit FileHighscoreBook(std::string dir = ".") : dir_(std::move(dir)) {}
    bool qualifies(std::int32_t points) override;
    std::string nameAsStored(const std::string& nameUtf8) override;
    void enter(std::int32_t points, const std::string& nameUtf8) override;

private:
    std::string dir_;
};

}  // namespace tiraluk
