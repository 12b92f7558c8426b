// Statistik.tlx, the statistics file the page exports and imports: the
// statistics and the results of numbered games, each as its own kept bytes
// (keep/), in one file of its own mark and version. Plain C++, so the fuzzer
// reads it natively from the same source.
#pragma once

#include "keep/ByteFormat.h"
#include "keep/GameResults.h"
#include "keep/Statistics.h"

#include <string>
#include <string_view>

namespace tiraluk::page {

std::string EncodeStatisticsFile(const keep::Statistics& statistics, const keep::GameResults& results);

struct StatisticsFileRead {
    keep::ReadFault fault = keep::ReadFault::None;
    keep::Statistics statistics;  // both when fault is None
    keep::GameResults results;
};
StatisticsFileRead DecodeStatisticsFile(std::string_view bytes);

}  // namespace tiraluk::page
