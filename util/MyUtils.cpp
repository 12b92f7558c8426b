#include "util/MyUtils.h"

#include "platform/Cp1252.h"
#include "platform/IoError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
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
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, 'x');
        for (char& c : suffix)
            c = Letters[random() % (sizeof Letters - 1)];
        tempPath = finalPath + ".tmp-" + suffix;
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
// file byte for byte as it was and removes the temporary one.
void writeFileSafely(const std::string& dir, const unsigned char* data, std::size_t size)
{
    const std::string path = joinPath(dir, HighscoreFileName);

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
    if (const int err = writeAll(temp.get(), data, size))
        failAndRemove(err);
    if (::fsync(temp.get()) != 0)
        failAndRemove(errno);
    if (const int err = temp.closeChecked())
        failAndRemove(err);
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
        failAndRemove(errno);
    if (const int err = syncDirectory(dir))
        fail(err, dir);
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
    const std::string path = joinPath(dir, HighscoreFileName);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        fail(errno, dir);
    Fd file(fd);
    ReadHighscoreRecords(fd, table);
    if (const int err = file.closeChecked())
        fail(err, dir);
}

void WriteHighscoreFile(const HighscoreTable& table, const std::string& dir)
{
    unsigned char buffer[FileSize];
    for (int place = 1; place <= HighscorePlaces; ++place)
        encodeRecord(table[place], buffer + (place - 1) * HighscoreRecordSize);
    writeFileSafely(dir, buffer, sizeof buffer);
}

void EnsureHighscoreFile(HighscoreTable& table, const std::string& dir)
{
    const std::string path = joinPath(dir, HighscoreFileName);
    struct stat st {};
    // Anything at that name, even an empty file, a directory or a dangling
    // link, is the player's and stays as it is.
    if (::lstat(path.c_str(), &st) == 0)
        return;
    if (errno != ENOENT)
        fail(errno, dir);

    for (int place = 1; place <= HighscorePlaces; ++place)
        table[place] = HighscoreRecord{"leer", 0};
    WriteHighscoreFile(table, dir);
}

void EnterHighscore(std::int32_t points, HighscorePrompts& prompts, HighscoreTable& table, const std::string& dir)
{
    if (points <= 0)
        return;
    ReadHighscoreFile(table, dir);

    // A score equal to an entry's goes above it: the newer one ranks first.
    int place = 1;
    while (place <= HighscorePlaces && points < table[place].points)
        ++place;
    if (place > HighscorePlaces)
        return;

    std::string name;
    for (;;) {
        // The prompt only gives text Windows-1252 can hold; should anything
        // else slip through, the name is empty rather than garbled, and the
        // question shows exactly what would be stored.
        name = Utf8ToCp1252(prompts.AskName()).value_or(std::string());
        if (name.size() > static_cast<std::size_t>(HighscoreNameMax))
            name.resize(HighscoreNameMax);
        if (prompts.Confirm("\"" + Cp1252ToUtf8(name) + "\" übernehmen?"))
            break;
    }

    for (int i = HighscorePlaces; i > place; --i)
        table[i] = table[i - 1];
    table[place] = HighscoreRecord{name, points};

    WriteHighscoreFile(table, dir);
}

bool ScreenLargeEnough(int width, int height)
{
    return width >= 800 && height >= 600;
}

const char* const ScreenTooSmallText =
    "Dieses Programm benötigt zur Ausführung eine Bildschirmauflösung von mindestens "
    "800 x 600 Pixel. Bitte ändern Sie zuvor die entsprechenden Einstellungen in der "
    "Systemsteuerung.";

}  // namespace tiraluk
