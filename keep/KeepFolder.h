// The files of the game kept across restarts and of the statistics, in the
// game's folder beside Highscore.hsf. The byte formats are KeptGame.h and
// Statistics.h; this is only where the bytes go, and who may write them.
//
// One program per folder owns these files for its whole run, through an
// flock on a lock file of their own (not the folder's lock, which the
// highscore table takes briefly, so several games in one folder still enter
// their scores). Every write replaces a file whole (platform/AtomicFile.h).
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace tiraluk::keep {

constexpr const char* KeptGameFileName = "Spielstand.tlk";
constexpr const char* StatisticsFileName = "Statistik.tlk";
constexpr const char* ResultsFileName = "Ergebnisse.tlk";  // chosen and daily games
constexpr const char* OwnerLockFileName = "Tiraluk.lock";

// Why a folder could not be owned.
enum class OwnershipFault {
    None,
    HeldElsewhere,  // another program holds the lock
    NotAFile,       // the lock is a directory, a FIFO, a device
    LinkToNothing,  // the lock is a link to nothing
    Failed,         // it cannot be made, opened or locked: ownershipError() says why
};

// Kept files are at most a few kilobytes (a full results file 13,118
// bytes); anything past this is damage whatever it holds, and is not read
// further: read() gives at most this and one byte more.
inline constexpr std::size_t KeptFileLimit = 64 * 1024;

// The folder's kept files, owned or not.
class KeepFolder {
public:
    explicit KeepFolder(std::string dir = ".");
    ~KeepFolder();  // lets go of the ownership
    KeepFolder(const KeepFolder&) = delete;
    KeepFolder& operator=(const KeepFolder&) = delete;

    // Takes the ownership if no other program holds it; at that moment no
    // writer of ours is between its steps, so a killed one's temporary files
    // are cleared (of every kept file; the table's go at its next write).
    // False when another program holds it, or when
    // the lock file cannot be had (a folder we may not write keeps nothing
    // either): ownershipFault() tells which.
    bool takeOwnership();
    bool owned() const { return lockFd_ >= 0; }
    OwnershipFault ownershipFault() const { return fault_; }
    bool heldElsewhere() const { return fault_ == OwnershipFault::HeldElsewhere; }
    // The IoError code of a Failed ownership.
    int ownershipError() const { return error_; }

    const std::string& dir() const { return dir_; }
    std::string path(const char* name) const;

    // The file's bytes (cut at KeptFileLimit + 1), or nothing when there is
    // no such file. Throws IoError when it is there but cannot be read, or
    // is no regular file (a FIFO, a directory, a device: 5).
    std::optional<std::string> read(const char* name) const;
    // Replaces the file by `bytes`; empty bytes remove it. Throws IoError.
    void write(const char* name, const std::string& bytes) const;
    // Renames an unreadable file to "<name>.unlesbar" (or "-2", "-3", ...
    // after it, never over an earlier one) and returns the new file name.
    // Throws IoError when it cannot be moved.
    std::string moveAside(const char* name) const;

private:
    std::string dir_;
    int lockFd_ = -1;
    OwnershipFault fault_ = OwnershipFault::None;
    int error_ = 0;
};

// Writes files in a thread of its own, so play never waits for the disk.
// Only the newest bytes of each file matter: a write still queued is
// replaced by a newer one. Errors come back through takeError().
class BackgroundWriter {
public:
    explicit BackgroundWriter(const KeepFolder& folder);
    ~BackgroundWriter();  // finishes what is queued
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void submit(const char* name, std::string bytes);
    // Waits until everything submitted is on disk (or failed).
    void finish();
    // The code (IoError) of the oldest failure not yet taken.
    std::optional<int> takeError();

private:
    void run();

    const KeepFolder& folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<const char*, std::string>> queue_;
    std::deque<int> errors_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace tiraluk::keep
