#include "highscore/HighscoreFile.h"

#include "platform/Cp1252.h"
#include "platform/IoError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

#include <dirent.h>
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

// Temporary files are "<table's name>.tmp-" and six of these characters.
constexpr std::string_view TempMarker = ".tmp-";
constexpr std::string_view TempLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t TempSuffixLength = 6;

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

// An flock on the table's folder, so that two games in one folder take turns:
// exclusive while a table is read, changed and replaced (and while the
// leftovers of killed writers are cleared), shared while it is only read.
// A lock on the folder leaves no lock file in it and is not disturbed by the
// rename that replaces the table. A folder that cannot be opened or locked
// (no right to list it, a filesystem without flock) is used unlocked, as
// before: the lock keeps games from overwriting each other, it must never
// keep a player from getting a score in.
class FolderLock {
public:
    FolderLock(const std::string& folder, int operation)
    {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        int result = 0;
        while ((result = ::flock(fd_, operation)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    // Closing the descriptor releases the lock.
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool isTempName(std::string_view entry, const std::string& tableName)
{
    if (entry.size() != tableName.size() + TempMarker.size() + TempSuffixLength ||
        entry.substr(0, tableName.size()) != tableName ||
        entry.substr(tableName.size(), TempMarker.size()) != TempMarker)
        return false;
    const std::string_view suffix = entry.substr(tableName.size() + TempMarker.size());
    return suffix.find_first_not_of(TempLetters) == std::string_view::npos;
}

// A writer killed between creating its temporary file and the rename leaves
// that file behind. Only while the exclusive lock is held is no other writer
// between those two steps, so only then is every such file a leftover; at
// most the one of the last killed writer can exist. Best effort: a folder
// that cannot be listed or changed keeps it, and the table is unaffected.
void removeLeftovers(const TableLocation& where)
{
    DIR* folder = ::opendir(where.folder.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        if (isTempName(entry->d_name, where.name))
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// ENOENT for a file whose directory is itself missing means a bad path (3),
// not a missing file (2).
int codeFor(int err, const std::string& dir)
{
    if (err == ENOENT) {
        struct stat st {};
        if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return 3;
    }
    return IoErrorCodeFromErrno(err);
}

[[noreturn]] void fail(int err, const std::string& dir)
{
    throw IoError(codeFor(err, dir));
}

// Owns a descriptor; a failing close on the success path is checked by the
// caller through closeChecked(), the destructor only cleans up after errors.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Returns 0 or the errno of close().
    int closeChecked()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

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

// Returns 0 or an errno; a write that stops short without an error (the
// filesystem ran out of room) counts as ENOSPC.
int writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Creates a fresh file beside the target (O_EXCL, so never an existing one).
// Mode 0666 lets the umask decide, as for any newly created file.
int createTemp(const std::string& finalPath, std::string& tempPath)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(TempSuffixLength, 'x');
        for (char& c : suffix)
            c = TempLetters[random() % TempLetters.size()];
        tempPath = finalPath + std::string(TempMarker) + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Best effort: makes the rename itself durable. Filesystems that cannot sync
// a directory (EINVAL) and directories we may not open for reading are
// passed over, as the new contents are in place by then.
int syncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    ::close(fd);
    return err;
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
    const std::string& path = where.path;
    if (locked)
        removeLeftovers(where);

    // rename() would replace a read-only file without asking, so the right
    // to write the existing file is checked first. O_WRONLY without O_TRUNC
    // changes nothing.
    bool exists = false;
    mode_t mode = 0;
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            Fd existing(fd);
            struct stat st {};
            if (::fstat(fd, &st) != 0)
                fail(errno, dir);
            exists = true;
            mode = st.st_mode & 07777;
            if (const int err = existing.closeChecked())
                fail(err, dir);
        } else if (errno != ENOENT) {
            fail(errno, dir);
        }
    }

    std::string tempPath;
    const int tempFd = createTemp(path, tempPath);
    if (tempFd < 0)
        fail(errno, dir);
    Fd temp(tempFd);
    auto failAndRemove = [&](int err) {
        ::unlink(tempPath.c_str());
        fail(err, dir);
    };

    if (exists && ::fchmod(temp.get(), mode) != 0)
        failAndRemove(errno);
    if (const int err = writeAll(temp.get(), data, sizeof data))
        failAndRemove(err);
    if (::fsync(temp.get()) != 0)
        failAndRemove(errno);
    if (const int err = temp.closeChecked())
        failAndRemove(err);
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
        failAndRemove(errno);
    if (const int err = syncDirectory(where.folder))
        fail(err, dir);
}

// Reads the table from where it is; the caller holds whatever lock is due.
void readTable(HighscoreTable& table, const TableLocation& where, const std::string& dir)
{
    const int fd = ::open(where.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        fail(errno, dir);
    Fd file(fd);
    ReadHighscoreRecords(fd, table);
    if (const int err = file.closeChecked())
        fail(err, dir);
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
        removeLeftovers(where);
    struct stat st {};
    // Anything at that name, even an empty file, a directory or a link
    // caught in a loop, is the player's and stays as it is.
    if (::lstat(where.path.c_str(), &st) == 0)
        return;
    if (errno != ENOENT)
        fail(errno, dir);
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
