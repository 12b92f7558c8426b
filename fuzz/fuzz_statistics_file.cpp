// libFuzzer target over Statistik.tlx, the statistics file the page exports
// and imports: every input is refused or read into statistics and results
// that write back to exactly the same bytes. The input is tried as it is and
// once more with a right checksum appended, so the checks behind the
// checksum are reached.
#include "keep/ByteFormat.h"
#include "web/src/StatisticsFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tiraluk;

namespace {

void tryBytes(const std::string& bytes)
{
    const page::StatisticsFileRead read = page::DecodeStatisticsFile(bytes);
    if (read.fault == keep::ReadFault::None && page::EncodeStatisticsFile(read.statistics, read.results) != bytes) {
        std::fprintf(stderr, "statistics file fuzz: a file read does not write back to its bytes\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    tryBytes(bytes);
    const std::uint32_t crc = keep::Crc32(bytes);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
    tryBytes(bytes);
    return 0;
}
