// libFuzzer target over the bytes of the last finished puzzle's record.
// Every input is either refused or read into a record that writes back to
// exactly the same bytes and replays to its end, one position per step. The
// input is tried as it is and once more with a right checksum appended, so
// the checks behind the checksum are reached. Crashes, hangs and leaks are
// left to the sanitizers and libFuzzer itself.
#include "keep/ByteFormat.h"
#include "keep/ReviewRecord.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tiraluk;
using namespace tiraluk::keep;

namespace {

[[noreturn]] void violated(const char* what)
{
    std::fprintf(stderr, "review fuzz: %s\n", what);
    std::abort();
}

void tryBytes(const std::string& bytes)
{
    const ReviewRecordRead read = DecodeReviewRecord(bytes);
    if (read.fault != ReadFault::None)
        return;
    if (EncodeReviewRecord(read.record) != bytes)
        violated("a record read does not write back to its bytes");
    const std::vector<GameState> positions = ReplayRecord(read.record);
    if (positions.size() != read.record.steps.size() + 1)
        violated("a record read does not replay step by step");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tryBytes(bytes);
    std::string mended = bytes;
    const std::uint32_t crc = Crc32(mended);
    for (int i = 0; i < 4; ++i)
        mended.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
    tryBytes(mended);
    return 0;
}
