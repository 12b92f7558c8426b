#include "keep/ByteFormat.h"

#include <algorithm>
#include <array>

namespace tiraluk::keep {

namespace {

constexpr std::size_t MarkSize = 4;
constexpr std::size_t HeaderSize = MarkSize + 2;
constexpr std::size_t CrcSize = 4;

constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t readLe(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = CrcTable[(c ^ static_cast<unsigned char>(b)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

ByteWriter::ByteWriter(std::string_view mark, std::uint16_t version) : bytes_(mark.substr(0, MarkSize))
{
    u16(version);
}

void ByteWriter::u8(std::uint8_t v)
{
    bytes_.push_back(static_cast<char>(v));
}

void ByteWriter::u16(std::uint16_t v)
{
    u8(static_cast<std::uint8_t>(v & 0xFFu));
    u8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::u32(std::uint32_t v)
{
    u16(static_cast<std::uint16_t>(v & 0xFFFFu));
    u16(static_cast<std::uint16_t>(v >> 16));
}

void ByteWriter::u64(std::uint64_t v)
{
    u32(static_cast<std::uint32_t>(v & 0xFFFFFFFFu));
    u32(static_cast<std::uint32_t>(v >> 32));
}

void ByteWriter::text(const std::string& s)
{
    const std::size_t n = std::min<std::size_t>(s.size(), 0xFFFFu);
    u16(static_cast<std::uint16_t>(n));
    bytes_.append(s, 0, n);
}

std::string ByteWriter::finish()
{
    std::string out = bytes_;
    const std::uint32_t crc = Crc32(out);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
    return out;
}

ByteReader::ByteReader(std::string_view bytes, std::string_view mark, std::uint16_t version) : bytes_(bytes)
{
    if (bytes.size() < HeaderSize + CrcSize || bytes.substr(0, MarkSize) != mark) {
        fault_ = ReadFault::Damaged;
        return;
    }
    end_ = bytes.size() - CrcSize;
    if (Crc32(bytes.substr(0, end_)) != readLe(bytes, end_, 4)) {
        fault_ = ReadFault::Damaged;
        return;
    }
    at_ = MarkSize;
    version_ = u16();
    // A newer file is only told apart from a damaged one once its checksum
    // holds: a damaged version field is damage.
    if (version_ == 0)
        fault_ = ReadFault::Damaged;
    else if (version_ > version)
        fault_ = ReadFault::Newer;
}

bool ByteReader::take(std::size_t n)
{
    if (fault_ != ReadFault::None || end_ - at_ < n) {
        if (fault_ == ReadFault::None)
            fault_ = ReadFault::Damaged;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8()
{
    if (!take(1))
        return 0;
    return static_cast<std::uint8_t>(bytes_[at_++]);
}

std::uint16_t ByteReader::u16()
{
    if (!take(2))
        return 0;
    const auto v = static_cast<std::uint16_t>(readLe(bytes_, at_, 2));
    at_ += 2;
    return v;
}

std::uint32_t ByteReader::u32()
{
    if (!take(4))
        return 0;
    const std::uint32_t v = readLe(bytes_, at_, 4);
    at_ += 4;
    return v;
}

std::uint64_t ByteReader::u64()
{
    const std::uint64_t low = u32();
    const std::uint64_t high = u32();
    return low | (high << 32);
}

std::string ByteReader::text(std::size_t maxLength)
{
    const std::size_t n = u16();
    if (n > maxLength)
        require(false);
    if (!take(n))
        return {};
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
}

void ByteReader::require(bool good)
{
    if (!good && fault_ == ReadFault::None)
        fault_ = ReadFault::Damaged;
}

}  // namespace tiraluk::keep
