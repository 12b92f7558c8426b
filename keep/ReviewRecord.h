// The last finished puzzle's record (engine/PuzzleRecord.h), kept in a part
// of its own so its review survives a restart. As bytes in memory
// (ByteFormat.h), so the web page stores the same bytes.
//
// Layout, version 1, after "TLRV" and the version:
//   u64 game number, u32 puzzle (from 1), u8 level (Difficulty),
//   u8 end (1 cleared, 2 lost, 3 given up), 15 × u8 the long track's
//   colours from place 1, 6 × u8 the short track's, u32 count of steps,
//   then each: u8 kind, and for 1 (a drop) u8 from-tag, u8 to-tag, for 2
//   (a flush) 6 × u8 the pool slots its draw took, for places 1..6.
// A record the rules cannot replay to its end reads as damaged.
#pragma once

#include "engine/PuzzleRecord.h"
#include "keep/ByteFormat.h"

#include <string>
#include <string_view>

namespace tiraluk::keep {

std::string EncodeReviewRecord(const PuzzleRecord& record);

struct ReviewRecordRead {
    ReadFault fault = ReadFault::None;
    PuzzleRecord record;  // when fault is None
};
ReviewRecordRead DecodeReviewRecord(std::string_view bytes);

}  // namespace tiraluk::keep
