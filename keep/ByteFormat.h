// The byte layout every kept file shares: a four-letter mark, a 16-bit
// version, the fields little-endian, and a CRC-32 of everything before it as
// the last four bytes. Plain C++, so the web page stores the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tiraluk::keep {

// CRC-32 (IEEE 802.3, reflected, as zlib computes it).
std::uint32_t Crc32(std::string_view bytes);

class ByteWriter {
public:
    ByteWriter(std::string_view mark, std::uint16_t version);
    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Length (u16) and bytes; longer strings are cut (callers keep theirs shorter).
    void text(const std::string& s);
    // The bytes with their checksum appended.
    std::string finish();

private:
    std::string bytes_;
};

// What is wrong with a file that cannot be read.
enum class ReadFault {
    None,
    Damaged,  // not ours, cut short, checksum wrong, or a value no game can hold
    Newer,    // written by a newer version of the game
};

// Reads what ByteWriter wrote. Every read past the end or any bad value
// marks the reader failed and yields 0; the caller checks ok() once at the
// end.
class ByteReader {
public:
    // Checks the mark, the checksum and the version (at most `version`).
    ByteReader(std::string_view bytes, std::string_view mark, std::uint16_t version);
    ReadFault fault() const { return fault_; }
    std::uint16_t version() const { return version_; }
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::uint64_t u64();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::string text(std::size_t maxLength);
    // Marks the contents damaged when `good` is false.
    void require(bool good);
    // True when everything read was there and valid and nothing is left over.
    bool ok() const { return fault_ == ReadFault::None && at_ == end_; }

private:
    bool take(std::size_t n);

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;  // where the checksum starts
    std::uint16_t version_ = 0;
    ReadFault fault_ = ReadFault::None;
};

}  // namespace tiraluk::keep
