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
    for (const char* name : {KeptGameFileName, StatisticsFileName, ResultsFileName, ReviewFileName, StepFileName})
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

namespace {

constexpr std::string_view StepMark = "TLSS";
constexpr std::uint16_t StepVersion = 1;
// The files a step may name, by their number in the step's file.
constexpr const char* StepFiles[] = {KeptGameFileName, StatisticsFileName, ResultsFileName};

int stepFileNumber(const char* name)
{
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(StepFiles[i], name) == 0)
            return i;
    return -1;
}

}  // namespace

void KeepFolder::writeStep(const KeptStep& given) const
{
    // A file that tells no story with the others (the review) is written on
    // its own, before them, even when the writer merged it into their step.
    KeptStep step;
    KeptStep alone;
    for (const KeptWrite& w : given)
        (stepFileNumber(w.name) < 0 && std::strcmp(w.name, ReviewFileName) == 0 ? alone : step).push_back(w);
    for (const KeptWrite& w : alone)
        write(w.name, w.bytes);
    if (step.empty())
        return;
    if (step.size() == 1) {
        write(step.front().name, step.front().bytes);
        return;
    }
    ByteWriter out(StepMark, StepVersion);
    out.u8(static_cast<std::uint8_t>(step.size()));
    for (const KeptWrite& w : step) {
        const int number = stepFileNumber(w.name);
        if (number < 0 || w.bytes.size() > 0xFFFFu)
            throw IoError(IoErrorCodeFromErrno(EINVAL));
        out.u8(static_cast<std::uint8_t>(number));
        out.u8(w.bytes.empty() ? 0 : 1);
        out.text(w.bytes);
    }
    write(StepFileName, out.finish());
    for (const KeptWrite& w : step)
        write(w.name, w.bytes);
    write(StepFileName, std::string());
}

ReadFault KeepFolder::finishStep() const
{
    std::optional<std::string> bytes;
    try {
        bytes = read(StepFileName);
    } catch (const IoError&) {
        return ReadFault::Damaged;
    }
    if (!bytes)
        return ReadFault::None;
    ByteReader in(*bytes, StepMark, StepVersion);
    if (in.fault() != ReadFault::None)
        return in.fault();
    KeptStep step;
    const int count = in.u8();
    in.require(count >= 2 && count <= 3);
    bool seen[3] = {false, false, false};
    for (int i = 0; i < count && in.fault() == ReadFault::None; ++i) {
        const int number = in.u8();
        in.require(number >= 0 && number < 3 && !seen[number]);
        const int present = in.u8();
        in.require(present <= 1);
        std::string data = in.text(0xFFFFu);
        in.require((present == 1) == !data.empty());
        if (in.fault() != ReadFault::None)
            break;
        seen[number] = true;
        step.push_back({StepFiles[number], std::move(data)});
    }
    if (!in.ok())
        return ReadFault::Damaged;
    for (const KeptWrite& w : step)
        write(w.name, w.bytes);
    write(StepFileName, std::string());
    return ReadFault::None;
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
    submit(KeptStep{{name, std::move(bytes)}});
}

void BackgroundWriter::submit(KeptStep step)
{
    if (step.empty())
        return;
    {
        const std::lock_guard lock(mutex_);
        // Steps not yet begun become one: written as one step, the newest
        // bytes of each file, the files still tell one story.
        if (queue_.empty()) {
            queue_.push_back(std::move(step));
        } else {
            KeptStep& queued = queue_.back();
            for (KeptWrite& w : step) {
                auto same = std::find_if(queued.begin(), queued.end(),
                                         [&](const KeptWrite& q) { return std::strcmp(q.name, w.name) == 0; });
                if (same != queued.end())
                    same->bytes = std::move(w.bytes);
                else
                    queued.push_back(std::move(w));
            }
        }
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
        KeptStep step = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        int code = 0;
        try {
            folder_.writeStep(step);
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
