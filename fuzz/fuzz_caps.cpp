// libFuzzer target over the size caps of the file layers: the input, of any
// length up to well past the caps, lies in a real file as a kept file, as a
// step left behind (Sicherung.tlk) and as Highscore.hsf, and is read the way
// the game reads them. A kept file
// comes back whole up to its cap and cut one byte past it beyond (so memory
// stays bounded and the decoders refuse it: no valid file is that long); the
// table reads at most its five records, whatever follows. Crashes, hangs and
// leaks are left to the sanitizers and libFuzzer itself.
#include "highscore/HighscoreFile.h"
#include "keep/GameResults.h"
#include "keep/KeepFolder.h"
#include "keep/KeptGame.h"
#include "keep/Statistics.h"
#include "platform/IoError.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using namespace tiraluk;
using namespace tiraluk::keep;

namespace {

[[noreturn]] void violated(const char* what)
{
    std::fprintf(stderr, "caps fuzz: %s\n", what);
    std::abort();
}

const std::string& folder()
{
    static const std::string dir = [] {
        char name[] = "/tmp/tiraluk-caps-fuzz-XXXXXX";
        if (!::mkdtemp(name))
            violated("mkdtemp failed");
        return std::string(name);
    }();
    return dir;
}

void put(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        violated("cannot create the file");
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            violated("cannot fill the file");
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const KeepFolder keep(folder());
    put(keep.path(ResultsFileName), data, size);
    const std::optional<std::string> bytes = keep.read(ResultsFileName);
    if (!bytes)
        violated("a file that is there read as missing");
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (size <= KeptFileLimit ? *bytes != input : *bytes != input.substr(0, KeptFileLimit + 1))
        violated("a kept file read past or short of its cap");
    if (bytes->size() > KeptFileLimit &&
        (DecodeGameResults(*bytes).fault == ReadFault::None || DecodeStatistics(*bytes).fault == ReadFault::None ||
         DecodeKeptGame(*bytes).fault == ReadFault::None))
        violated("a file over the cap was taken");

    // The same bytes as a step a killed program left behind: refused and
    // left for the caller, or finished (its files written, the step gone).
    for (const char* name : {KeptGameFileName, StatisticsFileName, ResultsFileName, StepFileName})
        ::unlink(keep.path(name).c_str());
    put(keep.path(StepFileName), data, size);
    const ReadFault step = keep.finishStep();
    const bool stepLeft = ::access(keep.path(StepFileName).c_str(), F_OK) == 0;
    if (step == ReadFault::None ? stepLeft : !stepLeft)
        violated("a step finished but left, or refused but removed");
    if (step == ReadFault::None) {
        for (const char* name : {KeptGameFileName, StatisticsFileName, ResultsFileName}) {
            const auto written = keep.read(name);
            if (written && (written->empty() || written->size() > 0xFFFFu))
                violated("a finished step wrote what no step holds");
        }
    }

    put(folder() + "/" + HighscoreFileName, data, size);
    HighscoreTable table;
    int code = 0;
    try {
        ReadHighscoreFile(table, folder());
    } catch (const IoError& e) {
        code = e.code();
    }
    const std::size_t whole = HighscorePlaces * HighscoreRecordSize;
    const bool expectOk = size >= whole || (size > 0 && size % HighscoreRecordSize == 0);
    if (expectOk != (code == 0) || (!expectOk && code != 100))
        violated("the table's length judged wrongly");
    return 0;
}
