// Files the game keeps, replaced whole: the new contents go into a
// temporary file beside the old one, are flushed to disk, and only then
// renamed over it, so a failure or a kill at any instant leaves the old file
// or the new one, never a short or mixed file. Plain C++ over POSIX; the
// highscore table and the kept game and statistics share it.
#pragma once

#include <string>
#include <string_view>

namespace tiraluk {

// Temporary files are "<file's name>.tmp-" and six letters or digits.
bool IsTempName(std::string_view entry, const std::string& fileName);

// An flock on a folder, so that programs sharing it take turns: exclusive
// while a file is read, changed and replaced (and while the leftovers of
// killed writers are cleared), shared while it is only read. A lock on the
// folder leaves no lock file in it and is not disturbed by the rename that
// replaces a file. A folder that cannot be opened or locked (no right to
// list it, a filesystem without flock) is used unlocked: the lock keeps
// writers from overwriting each other, it must never keep a player from
// saving.
class FolderLock {
public:
    FolderLock(const std::string& folder, int operation);
    ~FolderLock();  // closing the descriptor releases the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A writer killed between creating its temporary file and the rename leaves
// that file behind. Only while the folder's exclusive lock is held is no
// other writer between those two steps, so only then may this run. Best
// effort: a folder that cannot be listed or changed keeps the leftover.
void RemoveTempLeftovers(const std::string& folder, const std::string& fileName);

// Throws IoError for errno `err`; ENOENT where `dir` itself is missing is a
// bad path (3), not a missing file (2).
[[noreturn]] void ThrowFileError(int err, const std::string& dir);

// Replaces the file at `path` (which lies in `folder`) by `data`: a fresh
// temporary file, written, fsynced, closed, renamed over the old one, then
// the folder synced. An existing file keeps its mode, and one the caller may
// not write is refused as the write itself would be. Any failure leaves the
// old file as it was, removes the temporary one and throws IoError coded
// against `codeDir`.
void ReplaceFile(const std::string& folder, const std::string& path, std::string_view data, const std::string& codeDir);

}  // namespace tiraluk
