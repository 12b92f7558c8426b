#include "keep/KeepFolder.h"

#include "platform/AtomicFile.h"
#include "platform/IoError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tiraluk::keep {

KeepFolder::KeepFolder(std::string dir) : dir_(dir.empty() ? "." : std::move(dir))
{}

KeepFolder::~KeepFolder()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

std::string KeepFolder::path(const char* name) const
{
    return dir_.back() == '/' ? dir_ + name : dir_ + '/' + name;
}

bool KeepFolder::takeOwnership()
{
    if (owned())
        return true;
    const std::string lockPath = path(OwnerLockFileName);
    struct stat st {};
    if (::lstat(lockPath.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode) && ::stat(lockPath.c_str(), &st) != 0 && errno == ENOENT) {
            fault_ = OwnershipFault::LinkToNothing;
            return false;
        }
        // A FIFO opened here could wait; a directory or a device is no lock.
        if (::stat(lockPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            fault_ = OwnershipFault::NotAFile;
            return false;
        }
    }
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        fault_ = OwnershipFault::Failed;
        error_ = IoErrorCodeFromErrno(errno);
        return false;
    }
    int result = 0;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        fault_ = errno == EWOULDBLOCK ? OwnershipFault::HeldElsewhere : OwnershipFault::Failed;
        error_ = IoErrorCodeFromErrno(errno);
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    fault_ = OwnershipFault::None;
    for (const char* name : {KeptGameFileName, StatisticsFileName, ResultsFileName})
        RemoveTempLeftovers(dir_, name);
    return true;
}

std::optional<std::string> KeepFolder::read(const char* name) const
{
    const int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        ThrowFileError(errno, dir_);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        ThrowFileError(err, dir_);
    }
    // Nothing but a file is read: a FIFO would wait for a writer, a device
    // might never end.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError(5);
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const std::size_t room = KeptFileLimit + 1 - bytes.size();
        const ssize_t n = room == 0 ? 0 : ::read(fd, buffer, std::min(sizeof buffer, room));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            ThrowFileError(err, dir_);
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void KeepFolder::write(const char* name, const std::string& bytes) const
{
    if (bytes.empty()) {
        if (::unlink(path(name).c_str()) != 0 && errno != ENOENT)
            ThrowFileError(errno, dir_);
        return;
    }
    ReplaceFile(dir_, path(name), bytes, dir_);
}

std::string KeepFolder::moveAside(const char* name) const
{
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = std::string(name) + ".unlesbar" + (n == 1 ? "" : "-" + std::to_string(n));
        struct stat st {};
        if (::lstat(path(aside.c_str()).c_str(), &st) == 0)
            continue;
        if (::rename(path(name).c_str(), path(aside.c_str()).c_str()) != 0)
            ThrowFileError(errno, dir_);
        return aside;
    }
    throw IoError(IoErrorCodeFromErrno(EEXIST));
}

BackgroundWriter::BackgroundWriter(const KeepFolder& folder) : folder_(folder), thread_([this] { run(); })
{}

BackgroundWriter::~BackgroundWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundWriter::submit(const char* name, std::string bytes)
{
    {
        const std::lock_guard lock(mutex_);
        bool replaced = false;
        for (auto& queued : queue_) {
            if (std::strcmp(queued.first, name) == 0) {
                queued.second = std::move(bytes);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            queue_.emplace_back(name, std::move(bytes));
    }
    wake_.notify_all();
}

void BackgroundWriter::finish()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::optional<int> BackgroundWriter::takeError()
{
    const std::lock_guard lock(mutex_);
    if (errors_.empty())
        return std::nullopt;
    const int code = errors_.front();
    errors_.pop_front();
    return code;
}

// Everything queued is written before the thread ends, so the last save of
// a quitting program is never dropped.
void BackgroundWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) {
            idle_.notify_all();
            return;
        }
        auto [name, bytes] = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        int code = 0;
        try {
            folder_.write(name, bytes);
        } catch (const IoError& error) {
            code = error.code();
        } catch (...) {
            code = IoErrorCodeFromErrno(EIO);
        }
        lock.lock();
        busy_ = false;
        if (code != 0)
            errors_.push_back(code);
        if (queue_.empty())
            idle_.notify_all();
    }
}

}  // namespace tiraluk::keep
