// The page's files: a small tree of folders and whole files in memory, with
// the POSIX calls the highscore file code makes (open, read, write, rename,
// unlink, stat, directory listing, ...). The page's build routes the C
// library's system calls here (MemorySyscalls.cpp), so the desktop's own
// file routines run unchanged on it, without the emscripten runtime's
// general filesystem, whose start-up and code the page would otherwise pay
// before the board shows.
//
// Plain C++: it builds natively too, where its tests drive it directly.
// Results follow the system calls: a count or 0 on success, -errno on a
// failure (EBADF, ENOENT, EEXIST, EISDIR, ENOTDIR, ENOTEMPTY, EINVAL).
// Paths are absolute or relative to "/"; "." and ".." are resolved, links
// do not exist. Descriptors 0..2 are the standard streams: reads see
// nothing, writes are taken and dropped. A file removed while open stays
// readable and writable through that descriptor, as on a real disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace tiraluk::page {

class MemoryFolder {
public:
    MemoryFolder();  // holds "/" and "/tmp"

    // --- what the system calls need -------------------------------------------
    // flags as open(2): the access mode, O_CREAT, O_EXCL, O_TRUNC, O_APPEND,
    // O_DIRECTORY (others are taken and ignored). mode: the new file's
    // permission bits.
    int open(const std::string& path, int flags, unsigned mode);
    int openAt(int dirFd, const std::string& path, int flags, unsigned mode);
    long read(int fd, void* buffer, std::size_t size);
    long write(int fd, const void* buffer, std::size_t size);
    int close(int fd);
    int sync(int fd) const;
    int statPath(const std::string& path, struct stat* st) const;
    int statAt(int dirFd, const std::string& path, struct stat* st) const;
    int statFd(int fd, struct stat* st) const;
    int makeFolder(const std::string& path, unsigned mode);
    int rename(const std::string& from, const std::string& to);
    int unlink(const std::string& path);
    int unlinkAt(int dirFd, const std::string& path, bool folder);
    int readLink(const std::string& path) const;  // -EINVAL or -ENOENT: there are no links
    int changeMode(const std::string& path, unsigned mode);
    int changeModeFd(int fd, unsigned mode);
    // Fills whole struct dirent records ("." and ".." first); 0 at the end.
    long listFolder(int fd, void* buffer, std::size_t size);
    // 0 not open, else S_IFREG or S_IFDIR; 0..2 are S_IFCHR.
    unsigned kindOf(int fd) const;
    bool appends(int fd) const;

    // --- whole files, for the page --------------------------------------------
    std::optional<std::string> bytes(const std::string& path) const;
    // Creates or replaces the file; false when its folder is missing.
    bool put(const std::string& path, std::string bytes);

private:
    struct Node {
        bool folder = false;
        unsigned mode = 0;
        std::uint64_t inode = 0;
        std::string bytes;
    };
    struct Open {
        std::shared_ptr<Node> node;
        int flags = 0;
        std::size_t position = 0;
        std::size_t listed = 0;            // entries listFolder has handed out
        std::vector<std::string> listing;  // a folder's names at the first listFolder
        std::string path;                  // what openAt resolves against
    };

    std::optional<std::string> resolve(int dirFd, const std::string& path) const;
    int resolveFault(int dirFd, const std::string& path) const;
    std::shared_ptr<Node> find(const std::string& path) const;
    int parentCheck(const std::string& path) const;
    std::shared_ptr<Node> makeNode(bool folder, unsigned mode);
    bool hasChildren(const std::string& path) const;
    const Open* opened(int fd) const;
    std::vector<std::string> childNames(const std::string& path) const;
    static void fill(const Node& node, struct stat* st);

    std::map<std::string, std::shared_ptr<Node>> nodes_;  // by normalised absolute path
    std::map<int, Open> open_;
    int nextFd_ = 3;
    std::uint64_t nextInode_ = 1;
};

// The one folder the page's build runs on.
MemoryFolder& PageFolder();

}  // namespace tiraluk::page
