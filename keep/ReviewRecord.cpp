#include "keep/ReviewRecord.h"

namespace tiraluk::keep {

namespace {

constexpr std::string_view Mark = "TLRV";
constexpr std::uint16_t Version = 1;

}  // namespace

std::string EncodeReviewRecord(const PuzzleRecord& record)
{
    ByteWriter out(Mark, Version);
    out.u64(record.gameNumber);
    out.u32(record.puzzleIndex);
    out.u8(static_cast<std::uint8_t>(record.difficulty));
    out.u8(static_cast<std::uint8_t>(record.end));
    for (int i = 1; i <= LongTrackLength; ++i)
        out.u8(static_cast<std::uint8_t>(record.longTrack[i]));
    for (int i = 1; i <= ShortTrackLength; ++i)
        out.u8(static_cast<std::uint8_t>(record.shortTrack[i]));
    out.u32(static_cast<std::uint32_t>(record.steps.size()));
    for (const RecordedStep& step : record.steps) {
        out.u8(static_cast<std::uint8_t>(step.kind));
        if (step.kind == RecordedStep::Kind::Drop) {
            out.u8(static_cast<std::uint8_t>(step.from));
            out.u8(static_cast<std::uint8_t>(step.to));
        } else {
            for (const int tag : step.draw)
                out.u8(static_cast<std::uint8_t>(tag));
        }
    }
    return out.finish();
}

ReviewRecordRead DecodeReviewRecord(std::string_view bytes)
{
    ByteReader in(bytes, Mark, Version);
    if (in.fault() != ReadFault::None)
        return {in.fault(), {}};
    PuzzleRecord record;
    record.gameNumber = in.u64();
    record.puzzleIndex = in.u32();
    record.difficulty = in.u8();
    const int end = in.u8();
    in.require(end >= 1 && end <= 3);
    record.end = static_cast<PuzzleEnd>(end);
    for (int i = 1; i <= LongTrackLength; ++i)
        record.longTrack[i] = in.u8();
    for (int i = 1; i <= ShortTrackLength; ++i)
        record.shortTrack[i] = in.u8();
    const std::uint32_t count = in.u32();
    in.require(count <= PuzzleRecord::MaxSteps);
    for (std::uint32_t i = 0; i < count && in.fault() == ReadFault::None; ++i) {
        RecordedStep step;
        const int kind = in.u8();
        in.require(kind == 1 || kind == 2);
        step.kind = static_cast<RecordedStep::Kind>(kind);
        if (step.kind == RecordedStep::Kind::Drop) {
            step.from = in.u8();
            step.to = in.u8();
        } else {
            for (int& tag : step.draw)
                tag = in.u8();
        }
        record.steps.push_back(step);
    }
    if (!in.ok() || !IsPlayableRecord(record))
        return {ReadFault::Damaged, {}};
    return {ReadFault::None, std::move(record)};
}

}  // namespace tiraluk::keep
