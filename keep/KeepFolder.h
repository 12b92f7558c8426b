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
#include <vector>

#include "keep/ByteFormat.h"

namespace tiraluk::keep {

constexpr const char* KeptGameFileName = "Spielstand.tlk";
constexpr const char* StatisticsFileName = "Statistik.tlk";
constexpr const char* ResultsFileName = "Ergebnisse.tlk";  // chosen and daily games
constexpr const char* ReviewFileName = "Rueckblick.tlk";   // the last finished puzzle (ReviewRecord.h)
constexpr const char* OwnerLockFileName = "Tiraluk.lock";
// A step that changes several kept files at once (a lost round changes the
// game and the statistics) is written here first, whole, then file by file;
// it is removed once all are in place. A kill between the files leaves it
// behind, and the next owner finishes the step before it reads anything:
// the files always tell one story. Layout (ByteFormat.h), version 1, after
// "TLSS" and the version: u8 count, then each: u8 file (0 the kept game,
// 1 the statistics, 2 the results), u8 present (0: the file is removed),
// u16 length and the bytes.
constexpr const char* StepFileName = "Sicherung.tlk";

// One file's new bytes; empty bytes remove it.
struct KeptWrite {
    const char* name;
    std::string bytes;
};
using KeptStep = std::vector<KeptWrite>;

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
    // Writes the files as one step: a kill at any instant leaves all of
    // them old or, once the next owner has finished the step, all new.
    // Throws IoError.
    void writeStep(const KeptStep& step) const;
    // At the start, owned, before anything is read: finishes a step a
    // killed program left behind. None when there was none or it is done;
    // Newer when it comes from a newer version (left untouched), Damaged
    // when it cannot be read (left for the caller to move aside). Throws
    // IoError when the step cannot be finished.
    ReadFault finishStep() const;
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
// Steps are written in the order they came, each whole; steps still queued
// are merged into one, so only the newest bytes of each file are written.
// Errors come back through takeError().
class BackgroundWriter {
public:
    explicit BackgroundWriter(const KeepFolder& folder);
    ~BackgroundWriter();  // finishes what is queued
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void submit(const char* name, std::string bytes);
    // The files of one step, written together (KeepFolder::writeStep).
    void submit(KeptStep step);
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
    std::deque<KeptStep> queue_;  // at most one step waits: later ones merge into it
    std::deque<int> errors_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace tiraluk::keep
