// libFuzzer target over the bytes of Highscore.hsf, as the table's decoder
// reads them for the desktop's file and the web page's storage alike. Every
// input must either be read (at most five records, each field exactly as the
// bytes say) or be refused with the right input/output error; anything else
// aborts. Crashes, hangs and leaks are left to the sanitizers and libFuzzer
// itself.
#include "highscore/HighscoreTable.h"
#include "platform/IoError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tiraluk;

namespace {

constexpr std::size_t Record = HighscoreRecordSize;      // 260
constexpr std::size_t Whole = HighscorePlaces * Record;  // 1300

[[noreturn]] void violated(const std::string& what)
{
    std::fprintf(stderr, "highscore fuzz: %s\n", what.c_str());
    std::abort();
}

// Entries nothing in a file can produce: a name longer than 255 bytes.
HighscoreTable sentinel()
{
    HighscoreTable t;
    for (int place = 1; place <= HighscorePlaces; ++place)
        t[place] = HighscoreRecord{std::string(300, char('A' + place)), -place};
    return t;
}

// The file's layout spelled out once more, independently of the decoder:
// length byte, name bytes, points little-endian at offset 256.
HighscoreRecord expectedRecord(const std::uint8_t* r)
{
    HighscoreRecord e;
    e.name.assign(reinterpret_cast<const char*>(r + 1), r[0]);
    e.points = static_cast<std::int32_t>(std::uint32_t(r[256]) | std::uint32_t(r[257]) << 8 |
                                         std::uint32_t(r[258]) << 16 | std::uint32_t(r[259]) << 24);
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HighscoreTable table = sentinel();
    const HighscoreDecoded decoded =
        DecodeHighscoreTable(std::string_view(reinterpret_cast<const char*>(data), size), table);
    const int code = decoded.error;

    // Only the first 1300 bytes count. Fewer than that: the file must end
    // on a record boundary after at least one record, else code 100; the
    // whole records before the break are kept either way.
    const std::size_t seen = size < Whole ? size : Whole;
    const std::size_t records = seen / Record;
    const int expectedCode = (seen == 0 || seen % Record != 0) ? 100 : 0;
    if (code != expectedCode)
        violated("code " + std::to_string(code) + " for " + std::to_string(size) + " bytes, expected " +
                 std::to_string(expectedCode));
    if (IoErrorText(code).empty())
        violated("no text for code " + std::to_string(code));
    if (decoded.records != static_cast<int>(records) || decoded.bytesRead() != records * Record)
        violated(std::to_string(decoded.records) + " records taken from " + std::to_string(size) + " bytes, expected " +
                 std::to_string(records));

    const HighscoreTable untouched = sentinel();
    for (int place = 1; place <= HighscorePlaces; ++place) {
        const std::size_t i = static_cast<std::size_t>(place - 1);
        const HighscoreRecord expected = i < records ? expectedRecord(data + i * Record) : untouched[place];
        if (table[place].name != expected.name || table[place].points != expected.points)
            violated("entry " + std::to_string(place) + " differs from the file's bytes (" + std::to_string(size) +
                     " bytes)");
        if (i < records && table[place].name.size() > static_cast<std::size_t>(HighscoreNameMax))
            violated("name longer than 255 bytes");
    }
    return 0;
}
