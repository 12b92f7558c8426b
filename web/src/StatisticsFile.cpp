#include "web/src/StatisticsFile.h"

#include <cstdint>

namespace tiraluk::page {

namespace {

constexpr std::string_view Mark = "TLSX";
constexpr std::uint16_t Version = 1;
constexpr std::size_t PartMax = 0xFFFF;  // a part's length is a u16

}  // namespace

std::string EncodeStatisticsFile(const keep::Statistics& statistics, const keep::GameResults& results)
{
    keep::ByteWriter out(Mark, Version);
    out.text(keep::EncodeStatistics(statistics));
    out.text(keep::EncodeGameResults(results));
    return out.finish();
}

StatisticsFileRead DecodeStatisticsFile(std::string_view bytes)
{
    StatisticsFileRead read;
    keep::ByteReader in(bytes, Mark, Version);
    const std::string statistics = in.text(PartMax);
    const std::string results = in.text(PartMax);
    if (in.fault() != keep::ReadFault::None) {
        read.fault = in.fault();
        return read;
    }
    if (!in.ok()) {
        read.fault = keep::ReadFault::Damaged;
        return read;
    }
    const keep::StatisticsRead s = keep::DecodeStatistics(statistics);
    const keep::GameResultsRead r = keep::DecodeGameResults(results);
    for (const keep::ReadFault fault : {s.fault, r.fault}) {
        if (fault != keep::ReadFault::None) {
            read.fault = fault;
            return read;
        }
    }
    read.statistics = s.statistics;
    read.results = r.results;
    return read;
}

}  // namespace tiraluk::page
