#include "platform/AtomicFile.h"

#include "platform/IoError.h"

#include <cerrno>
#include <cstdint>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tiraluk {

namespace {

constexpr std::string_view TempMarker = ".tmp-";
constexpr std::string_view TempLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t TempSuffixLength = 6;

// Owns a descriptor; a failing close on the success path is checked through
// closeChecked(), the destructor only cleans up after errors.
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

// Returns 0 or an errno; a write that stops short without an error (the
// filesystem ran out of room) counts as ENOSPC.
int writeAll(int fd, const char* data, std::size_t size)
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
    // Only names need to differ here, not be secret (O_EXCL settles any
    // clash): the process id will do where the system has no entropy to give.
    std::uint32_t seed = 0;
    if (::getentropy(&seed, sizeof seed) != 0)
        seed = static_cast<std::uint32_t>(::getpid());
    std::mt19937 random(seed);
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

}  // namespace

bool IsTempName(std::string_view entry, const std::string& fileName)
{
    if (entry.size() != fileName.size() + TempMarker.size() + TempSuffixLength ||
        entry.substr(0, fileName.size()) != fileName || entry.substr(fileName.size(), TempMarker.size()) != TempMarker)
        return false;
    const std::string_view suffix = entry.substr(fileName.size() + TempMarker.size());
    return suffix.find_first_not_of(TempLetters) == std::string_view::npos;
}

FolderLock::FolderLock(const std::string& folder, int operation)
{
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void RemoveTempLeftovers(const std::string& folder, const std::string& fileName)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTempName(entry->d_name, fileName))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

void ThrowFileError(int err, const std::string& dir)
{
    if (err == ENOENT) {
        struct stat st {};
        if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw IoError(3);
    }
    throw IoError(IoErrorCodeFromErrno(err));
}

void ReplaceFile(const std::string& folder, const std::string& path, std::string_view data, const std::string& codeDir)
{
    // rename() would replace a read-only file without asking, so the right
    // to write the existing file is checked first. O_WRONLY without O_TRUNC
    // changes nothing.
    bool exists = false;
    mode_t mode = 0;
    {
        // Only a file is replaced: a FIFO, a directory or a device in its
        // place is refused as a file that cannot be opened (and opening a
        // FIFO for writing could wait for a reader).
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw IoError(5);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            Fd existing(fd);
            struct stat st {};
            if (::fstat(fd, &st) != 0)
                ThrowFileError(errno, codeDir);
            exists = true;
            mode = st.st_mode & 07777;
            if (const int err = existing.closeChecked())
                ThrowFileError(err, codeDir);
        } else if (errno != ENOENT) {
            ThrowFileError(errno, codeDir);
        }
    }

    std::string tempPath;
    const int tempFd = createTemp(path, tempPath);
    if (tempFd < 0)
        ThrowFileError(errno, codeDir);
    Fd temp(tempFd);
    auto failAndRemove = [&](int err) {
        ::unlink(tempPath.c_str());
        ThrowFileError(err, codeDir);
    };

    if (exists && ::fchmod(temp.get(), mode) != 0)
        failAndRemove(errno);
    if (const int err = writeAll(temp.get(), data.data(), data.size()))
        failAndRemove(err);
    if (::fsync(temp.get()) != 0)
        failAndRemove(errno);
    if (const int err = temp.closeChecked())
        failAndRemove(err);
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
        failAndRemove(errno);
    if (const int err = syncDirectory(folder))
        ThrowFileError(err, codeDir);
}

}  // namespace tiraluk
