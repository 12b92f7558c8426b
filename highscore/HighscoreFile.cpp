#include "highscore/HighscoreFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/IoError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tiraluk {

namespace {

constexpr int FileSize = HighscorePlaces * HighscoreRecordSize;  // 1300 bytes
constexpr int PointsOffset = 1 + HighscoreNameMax;               // 256

std::string joinPath(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + '/' + name;
}

// Where the table really is: Highscore.hsf in the game's folder or, when
// that name is a symbolic link (into a synced folder, say), the file the
// link leads to. A new table replaces that file by a rename inside its own
// folder, so the link itself stays as the player made it.
struct TableLocation {
    std::string folder;  // holds the file, its temporary file and the lock
    std::string path;
    std::string name;  // the file's own name in folder
    bool linked = false;
};

TableLocation locateTable(const std::string& dir)
{
    const TableLocation unlinked{dir.empty() ? "." : dir, joinPath(dir, HighscoreFileName), HighscoreFileName, false};
    TableLocation where = unlinked;
    // The kernel gives up on longer chains with ELOOP; so do we, and the
    // name is then used as it is, failing to open as it always did.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(where.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return where;
        std::string target(std::size_t(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t length = ::readlink(where.path.c_str(), target.data(), target.size());
        if (length <= 0 || std::size_t(length) > target.size())
            return unlinked;
        target.resize(std::size_t(length));
        if (target.front() != '/')
            target = joinPath(where.folder, target);
        const std::size_t slash = target.rfind('/');
        where.folder = slash == 0 ? "/" : target.substr(0, slash);
        where.name = target.substr(slash + 1);
        where.path = std::move(target);
        where.linked = true;
        if (where.name.empty())
            return unlinked;
    }
    return unlinked;
}

void encodeRecord(const HighscoreRecord& record, unsigned char* out)
{
    std::memset(out, 0, HighscoreRecordSize);
    const std::size_t length = std::min<std::size_t>(record.name.size(), HighscoreNameMax);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, record.name.data(), length);
    const auto points = static_cast<std::uint32_t>(record.points);
    out[PointsOffset + 0] = static_cast<unsigned char>(points & 0xFFu);
    out[PointsOffset + 1] = static_cast<unsigned char>((points >> 8) & 0xFFu);
    out[PointsOffset + 2] = static_cast<unsigned char>((points >> 16) & 0xFFu);
    out[PointsOffset + 3] = static_cast<unsigned char>((points >> 24) & 0xFFu);
}

HighscoreRecord decodeRecord(const unsigned char* in)
{
    HighscoreRecord record;
    record.name.assign(reinterpret_cast<const char*>(in + 1), in[0]);
    const std::uint32_t points = std::uint32_t(in[PointsOffset]) | (std::uint32_t(in[PointsOffset + 1]) << 8) |
                                 (std::uint32_t(in[PointsOffset + 2]) << 16) |
                                 (std::uint32_t(in[PointsOffset + 3]) << 24);
    record.points = static_cast<std::int32_t>(points);
    return record;
}

// The whole new contents go into a temporary file that replaces the old
// file only once it is complete and on disk: any failure leaves the old
// file byte for byte as it was and removes the temporary one. A writer
// killed at any instant leaves the old or the new file and at most its
// temporary one, which the next write under the lock removes. Errors are
// coded against the game's folder dir, as for a table without a link.
void writeTable(const HighscoreTable& table, const TableLocation& where, bool locked, const std::string& dir)
{
    unsigned char data[FileSize];
    for (int place = 1; place <= HighscorePlaces; ++place)
        encodeRecord(table[place], data + (place - 1) * HighscoreRecordSize);
    if (locked)
        RemoveTempLeftovers(where.folder, where.name);
    ReplaceFile(where.folder, where.path, std::string_view(reinterpret_cast<const char*>(data), sizeof data), dir);
}

// Reads the table from where it is; the caller holds whatever lock is due.
void readTable(HighscoreTable& table, const TableLocation& where, const std::string& dir)
{
    const int fd = ::open(where.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        ThrowFileError(errno, dir);
    try {
        // A FIFO, a directory or a device in the table's place is a file
        // that cannot be opened, as on the system the table comes from; a
        // FIFO would otherwise read as an empty file, a device never end.
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            ThrowFileError(errno, dir);
        if (!S_ISREG(st.st_mode))
            throw IoError(5);
        ReadHighscoreRecords(fd, table);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        ThrowFileError(errno, dir);
}

// A score equal to an entry's goes above it: the newer one ranks first.
// HighscorePlaces + 1 when the score makes none of the places.
int placeFor(std::int32_t points, const HighscoreTable& table)
{
    int place = 1;
    while (place <= HighscorePlaces && points < table[place].points)
        ++place;
    return place;
}

}  // namespace

HighscoreTable& SharedHighscoreTable()
{
    static HighscoreTable table;
    return table;
}

void ReadHighscoreRecords(int fd, HighscoreTable& table)
{
    // Only the first five records matter; whatever follows them is ignored.
    unsigned char buffer[FileSize];
    std::size_t got = 0;
    int readError = 0;
    while (got < sizeof buffer) {
        const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            readError = errno;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }

    // Records read before a failure stay in the table.
    const std::size_t whole = got / HighscoreRecordSize;
    for (std::size_t i = 0; i < whole; ++i)
        table[static_cast<int>(i) + 1] = decodeRecord(buffer + i * HighscoreRecordSize);

    if (readError != 0)
        throw IoError(IoErrorCodeFromErrno(readError));
    if (got == 0 || got % HighscoreRecordSize != 0)
        throw IoError(100);
}

void ReadHighscoreFile(HighscoreTable& table, const std::string& dir)
{
    const TableLocation where = locateTable(dir);
    const FolderLock lock(where.folder, LOCK_SH);
    readTable(table, where, dir);
}

void WriteHighscoreFile(const HighscoreTable& table, const std::string& dir)
{
    const TableLocation where = locateTable(dir);
    const FolderLock lock(where.folder, LOCK_EX);
    writeTable(table, where, lock.held(), dir);
}

void EnsureHighscoreFile(HighscoreTable& table, const std::string& dir)
{
    const TableLocation where = locateTable(dir);
    const FolderLock lock(where.folder, LOCK_EX);
    if (lock.held())
        RemoveTempLeftovers(where.folder, where.name);
    struct stat st {};
    // Anything at that name, even an empty file, a directory or a link
    // caught in a loop, is the player's and stays as it is.
    if (::lstat(where.path.c_str(), &st) == 0)
        return;
    if (errno != ENOENT)
        ThrowFileError(errno, dir);
    // A link to nowhere is a missing table, made where the link points; if
    // that folder is gone too, the link is left alone, and reading the table
    // reports it missing.
    if (where.linked && (::stat(where.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return;

    for (int place = 1; place <= HighscorePlaces; ++place)
        table[place] = HighscoreRecord{"leer", 0};
    writeTable(table, where, lock.held(), dir);
}

bool ScoreQualifies(std::int32_t points, HighscoreTable& table, const std::string& dir)
{
    if (points <= 0)
        return false;
    ReadHighscoreFile(table, dir);
    return placeFor(points, table) <= HighscorePlaces;
}

std::string NameAsStored(const std::string& nameUtf8)
{
    std::string name = Utf8ToCp1252(nameUtf8).value_or(std::string());
    if (name.size() > static_cast<std::size_t>(HighscoreNameMax))
        name.resize(HighscoreNameMax);
    return Cp1252ToUtf8(name);
}

void EnterScore(std::int32_t points, const std::string& nameUtf8, HighscoreTable& table, const std::string& dir)
{
    std::string name = Utf8ToCp1252(NameAsStored(nameUtf8)).value_or(std::string());
    const TableLocation where = locateTable(dir);
    const FolderLock lock(where.folder, LOCK_EX);
    readTable(table, where, dir);
    const int place = placeFor(points, table);
    if (points <= 0 || place > HighscorePlaces)
        return;
    for (int i = HighscorePlaces; i > place; --i)
        table[i] = table[i - 1];
    table[place] = HighscoreRecord{std::move(name), points};
    writeTable(table, where, lock.held(), dir);
}

bool FileHighscoreBook::qualifies(std::int32_t points)
{
    return ScoreQualifies(points, SharedHighscoreTable(), dir_);
}

std::string FileHighscoreBook::nameAsStored(const std::string& nameUtf8)
{
    return NameAsStored(nameUtf8);
}

void FileHighscoreBook::enter(std::int32_t points, const std::string& nameUtf8)
{
    EnterScore(points, nameUtf8, SharedHighscoreTable(), dir_);
}

}  // namespace tiraluk
