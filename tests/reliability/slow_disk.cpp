// A slow disk and a kill between two writes, for a test of the files the
// game keeps; preloaded (LD_PRELOAD) into the process under test.
//   TIRALUK_SLOW_FSYNC_MS  every fsync and fdatasync first waits this long,
//                          as on a slow disk, so writes queue up behind it
//   TIRALUK_KILL_AT        the process kills itself (SIGKILL) right after
//                          its n-th change of a kept file: a rename onto
//                          one, or its removal
//   TIRALUK_CHANGES_LOG    each such change is appended there, one line
#include <algorithm>
#include <cstddef>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

namespace {

int changes = 0;

void slow()
{
    const char* ms = getenv("TIRALUK_SLOW_FSYNC_MS");
    if (!ms)
        return;
    const long n = atol(ms);
    timespec t{n / 1000, (n % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

bool isKept(const char* path)
{
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    static const char* const kept[] = {"Spielstand.tlk", "Statistik.tlk", "Ergebnisse.tlk", "Sicherung.tlk"};
    for (std::size_t i = 0; i < sizeof kept / sizeof kept[0]; ++i)
        if (strcmp(name, kept[i]) == 0)
            return true;
    return false;
}

void changed(const char* path)
{
    ++changes;
    const char* log = getenv("TIRALUK_CHANGES_LOG");
    if (log) {
        const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char line[4200];
            const int n = snprintf(line, sizeof line, "%d %s\n", changes, path);
            if (n > 0) [[maybe_unused]]
                const ssize_t w = ::write(fd, line, std::min(std::size_t(n), sizeof line - 1));
            close(fd);
        }
    }
    const char* at = getenv("TIRALUK_KILL_AT");
    if (at && atoi(at) == changes)
        raise(SIGKILL);
}

}  // namespace

extern "C" {

int fsync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    slow();
    return real(fd);
}

int fdatasync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    slow();
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    if (result == 0 && isKept(to))
        changed(to);
    return result;
}

int unlink(const char* path)
{
    static int (*real)(const char*);
    if (!real)
        real = reinterpret_cast<int (*)(const char*)>(dlsym(RTLD_NEXT, "unlink"));
    const int result = real(path);
    if (result == 0 && isKept(path))
        changed(path);
    return result;
}

}  // extern "C"
