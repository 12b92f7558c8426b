// Writes Highscore.hsf with the desktop's own routine, for the browser test
// that compares the page's export with it byte for byte.
// Usage: tiraluk_hsf_write <dir> <name> <points> [<name> <points> ...]
// Names are UTF-8; places not given hold the default entry.
#include "highscore/HighscoreFile.h"
#include "platform/Cp1252.h"
#include "platform/IoError.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    using namespace tiraluk;
    if (argc < 2 || argc % 2 != 0) {
        std::fputs("usage: tiraluk_hsf_write <dir> [<name> <points>]...\n", stderr);
        return 2;
    }
    HighscoreTable table;
    for (int place = 1; place <= HighscorePlaces; ++place)
        table[place] = HighscoreRecord{"leer", 0};
    for (int arg = 2, place = 1; arg + 1 < argc && place <= HighscorePlaces; arg += 2, ++place) {
        const auto name = Utf8ToCp1252(argv[arg]);
        if (!name) {
            std::fprintf(stderr, "not Windows-1252: %s\n", argv[arg]);
            return 2;
        }
        table[place] = HighscoreRecord{*name, static_cast<std::int32_t>(std::strtol(argv[arg + 1], nullptr, 10))};
    }
    try {
        WriteHighscoreFile(table, argv[1]);
    } catch (const IoError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
