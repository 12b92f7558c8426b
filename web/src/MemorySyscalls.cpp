// The C library's file system calls, answered by the page's MemoryFolder
// instead of the emscripten runtime's JavaScript filesystem. The linker
// takes these definitions over the runtime's imports of the same names, so
// the runtime is built without a filesystem (-sFILESYSTEM=0 in
// web/CMakeLists.txt). Only the calls the game's file code makes are here;
// another one would show as a link error.
#include "web/src/MemoryFolder.h"

#include <wasi/api.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>

#include <fcntl.h>

using tiraluk::page::PageFolder;

namespace {

// The C library hands pointers over as plain longs. The cast goes through uintptr_t so that the
// number has a pointer's width first. Nothing is copied here: the callers' std::string parameters
// take the copy, so the address must be that of a zero-terminated string and not null.
const char* text(long address)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address));
}

// The caller's own buffer, which MemoryFolder fills in place.
struct stat* statBuffer(long address)
{
    return reinterpret_cast<struct stat*>(static_cast<std::uintptr_t>(address));
}

// WASI reports errors as a positive code; emscripten's errno values are
// the same numbers.
__wasi_errno_t wasiResult(long result)
{
    // Only the failure survives: -8 becomes 8, while a count such as 512 becomes 0. A count
    // therefore has to reach the caller another way, as through done below.
    return static_cast<__wasi_errno_t>(result < 0 ? -result : 0);
}

}  // namespace

extern "C" {

long __syscall_open(long path, long flags, ...)
{
    unsigned mode = 0;
    // The C library passes a mode only along with O_CREAT, and reading an argument that was not
    // passed is undefined, so the flag is tested before va_arg.
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, unsigned);
        va_end(args);
    }
    // Unlike the WASI calls below, these return -errno as it is; the C library's wrapper turns it
    // into errno and -1.
    return PageFolder().open(text(path), static_cast<int>(flags), mode);
}

// A relative path is resolved against the path kept with the open descriptor dirfd.
long __syscall_openat(long dirfd, long path, long flags, ...)
{
    unsigned mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, unsigned);
        va_end(args);
    }
    return PageFolder().openAt(static_cast<int>(dirfd), text(path), static_cast<int>(flags), mode);
}

long __syscall_stat64(long path, long buf)
{
    return PageFolder().statPath(text(path), statBuffer(buf));
}

// The same answer as stat: without links there is none to stop at.
long __syscall_lstat64(long path, long buf)
{
    return PageFolder().statPath(text(path), statBuffer(buf));
}

long __syscall_fstat64(long fd, long buf)
{
    return PageFolder().statFd(static_cast<int>(fd), statBuffer(buf));
}

long __syscall_fstatat64(long dirfd, long path, long buf, long flags)
{
    // An empty path with AT_EMPTY_PATH asks about the descriptor itself. The other flags are not
    // looked at.
    if ((flags & AT_EMPTY_PATH) && text(path)[0] == '\0')
        return PageFolder().statFd(static_cast<int>(dirfd), statBuffer(buf));
    return PageFolder().statAt(static_cast<int>(dirfd), text(path), statBuffer(buf));
}

long __syscall_mkdir(long path, long mode)
{
    return PageFolder().makeFolder(text(path), static_cast<unsigned>(mode));
}

long __syscall_rename(long oldPath, long newPath)
{
    return PageFolder().rename(text(oldPath), text(newPath));
}

long __syscall_unlink(long path)
{
    return PageFolder().unlink(text(path));
}

// AT_REMOVEDIR makes this an rmdir instead of the removal of a file.
long __syscall_unlinkat(long dirfd, long path, long flags)
{
    return PageFolder().unlinkAt(static_cast<int>(dirfd), text(path), (flags & AT_REMOVEDIR) != 0);
}

// The buffer and its size stay unnamed because no link target is ever written; the result is an
// error in either case.
long __syscall_readlink(long path, long, long)
{
    return PageFolder().readLink(text(path));
}

long __syscall_chmod(long path, long mode)
{
    return PageFolder().changeMode(text(path), static_cast<unsigned>(mode));
}

long __syscall_fchmod(long fd, long mode)
{
    return PageFolder().changeModeFd(static_cast<int>(fd), static_cast<unsigned>(mode));
}

// The descriptor remembers how many entries it has given, so the caller repeats the call until it
// returns 0.
long __syscall_getdents64(long fd, long dirp, long count)
{
    return PageFolder().listFolder(static_cast<int>(fd), reinterpret_cast<void*>(static_cast<std::uintptr_t>(dirp)),
                                   static_cast<std::size_t>(count));
}

__wasi_errno_t __wasi_fd_read(__wasi_fd_t fd, const __wasi_iovec_t* iovs, size_t count, __wasi_size_t* done)
{
    __wasi_size_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        const long n = PageFolder().read(static_cast<int>(fd), iovs[i].buf, iovs[i].buf_len);
        if (n < 0)
            return wasiResult(n);
        total += static_cast<__wasi_size_t>(n);
        // A short read means the end of the file. With 60 bytes left and buffers of 100 and 1024,
        // the first takes 60 and the second is not tried; done becomes 60.
        if (static_cast<size_t>(n) < iovs[i].buf_len)
            break;
    }
    *done = total;
    return 0;
}

__wasi_errno_t __wasi_fd_write(__wasi_fd_t fd, const __wasi_ciovec_t* iovs, size_t count, __wasi_size_t* done)
{
    // The buffers are written in order, each continuing where the last one ended, and done
    // receives their sum. On an error done is left unset.
    __wasi_size_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        const long n = PageFolder().write(static_cast<int>(fd), iovs[i].buf, iovs[i].buf_len);
        if (n < 0)
            return wasiResult(n);
        total += static_cast<__wasi_size_t>(n);
    }
    *done = total;
    return 0;
}

__wasi_errno_t __wasi_fd_close(__wasi_fd_t fd)
{
    return wasiResult(PageFolder().close(static_cast<int>(fd)));
}

__wasi_errno_t __wasi_fd_sync(__wasi_fd_t fd)
{
    return wasiResult(PageFolder().sync(static_cast<int>(fd)));
}

__wasi_errno_t __wasi_fd_fdstat_get(__wasi_fd_t fd, __wasi_fdstat_t* stat)
{
    const unsigned kind = PageFolder().kindOf(static_cast<int>(fd));
    // Already a positive WASI code, so it does not pass through wasiResult.
    if (kind == 0)
        return EBADF;
    *stat = __wasi_fdstat_t{};
    stat->fs_filetype = kind == S_IFDIR   ? __WASI_FILETYPE_DIRECTORY
                        : kind == S_IFCHR ? __WASI_FILETYPE_CHARACTER_DEVICE
                                          : __WASI_FILETYPE_REGULAR_FILE;
    // Append is the one flag reported; the others read as unset.
    stat->fs_flags = PageFolder().appends(static_cast<int>(fd)) ? __WASI_FDFLAGS_APPEND : 0;
    // All bits set: this folder keeps no rights per descriptor, so none is withheld.
    stat->fs_rights_base = ~__wasi_rights_t{0};
    stat->fs_rights_inheriting = ~__wasi_rights_t{0};
    return 0;
}

}  // extern "C"
