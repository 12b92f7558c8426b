// A stand-in for one running game that only enters scores: it goes through
// the real start-up check, entry and reading routines, typing a scripted
// name. tst_highscoreprocesses starts several of these at once, or kills
// them mid-write.
//
//   highscore_player stress <dir> <id 0..7> <entries> <seed>
//       start-up check, then <entries> scores; between two entries the table
//       is read as the highscore window reads it and checked. Prints
//       "entry <name> <points>" for every score entered.
//   highscore_player read <dir> <stop-file>
//       once the table exists, reads and checks it until <stop-file>
//       exists; prints "reads <n>".
//   highscore_player once <dir> <name> <points>
//       one entry.
//   highscore_player climb <dir>
//       enters 1 point more than the best entry, again and again, as "K<n>"
//       for n points, until it is killed.
//
// Exit status: 0 done, 2 bad arguments, 3 an input/output error (code on
// stderr), 4 a table read that was not five whole records.
#include "highscore/HighscoreFile.h"
#include "platform/IoError.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

using namespace tiraluk;

namespace {

// One entry as a game makes it: the table is read and the score checked,
// the player types a name for a moment (other games go on meanwhile), then
// the score is placed into the table as it is by then.
void enter(std::int32_t points, const std::string& name, HighscoreTable& table, const std::string& dir,
           std::mt19937* random)
{
    if (!ScoreQualifies(points, table, dir))
        return;
    if (random)
        std::this_thread::sleep_for(std::chrono::microseconds((*random)() % 4000));
    EnterScore(points, name, table, dir);
}

// Names written by these players carry their points ("P<id>-<n>:<points>"),
// so a record torn out of two tables shows up as a mismatch.
bool recordIsWhole(const HighscoreRecord& record)
{
    if (record.name == "leer")
        return record.points == 0;
    const std::size_t colon = record.name.rfind(':');
    if (colon == std::string::npos)
        return false;
    return record.name.substr(colon + 1) == std::to_string(record.points);
}

[[noreturn]] void brokenRead(const HighscoreTable& table)
{
    std::fprintf(stderr, "read a table that is not five whole records:");
    for (int place = 1; place <= HighscorePlaces; ++place)
        std::fprintf(stderr, " [%s %d]", table[place].name.c_str(), table[place].points);
    std::fprintf(stderr, "\n");
    std::exit(4);
}

// Reads as the highscore window does, into a table that holds none of the
// names the players write, so an entry the file did not supply is seen.
void readAndCheck(const std::string& dir)
{
    HighscoreTable table;
    for (int place = 1; place <= HighscorePlaces; ++place)
        table[place] = {"nicht gelesen", -1};
    ReadHighscoreFile(table, dir);
    for (int place = 1; place <= HighscorePlaces; ++place) {
        if (!recordIsWhole(table[place]) || (place > 1 && table[place].points > table[place - 1].points))
            brokenRead(table);
    }
}

void stress(const std::string& dir, int id, int entries, unsigned seed)
{
    std::mt19937 random(seed);
    HighscoreTable table;
    EnsureHighscoreFile(table, dir);
    for (int n = 0; n < entries; ++n) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        // Rising with some noise, so most scores reach the table and the
        // best five come from late in every player's run. The points of one
        // player are id modulo 8: equal points only ever come from one
        // player, whose own order says which is newer.
        const int points = 8 * (n + int(random() % 10)) + id + 8;
        const std::string name = "P" + std::to_string(id) + "-" + std::to_string(n) + ":" + std::to_string(points);
        enter(points, name, table, dir, &random);
        std::printf("entry %s %d\n", name.c_str(), points);
        readAndCheck(dir);
    }
}

void readUntil(const std::string& dir, const std::string& stopFile)
{
    // The highscore window opens only once its game has started.
    while (::access((dir + "/" + HighscoreFileName).c_str(), F_OK) != 0 && ::access(stopFile.c_str(), F_OK) != 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::mt19937 random(std::random_device{}());
    long reads = 0;
    while (::access(stopFile.c_str(), F_OK) != 0) {
        readAndCheck(dir);
        ++reads;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
    }
    std::printf("reads %ld\n", reads);
}

void climb(const std::string& dir)
{
    HighscoreTable table;
    ReadHighscoreFile(table, dir);
    for (int points = table[1].points + 1;; ++points) {
        enter(points, "K" + std::to_string(points), table, dir, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "stress" && argc == 6)
            stress(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), unsigned(std::strtoul(argv[5], nullptr, 10)));
        else if (mode == "read" && argc == 4)
            readUntil(argv[2], argv[3]);
        else if (mode == "once" && argc == 5) {
            HighscoreTable table;
            enter(std::atoi(argv[4]), argv[3], table, argv[2], nullptr);
        } else if (mode == "climb" && argc == 3)
            climb(argv[2]);
        else {
            std::fprintf(stderr, "usage: see the head of highscore_player.cpp\n");
            return 2;
        }
    } catch (const IoError& e) {
        std::fprintf(stderr, "input/output error %d: %s\n", e.code(), e.what());
        return 3;
    }
    return 0;
}
