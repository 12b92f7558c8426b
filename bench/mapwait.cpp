// Start-up probe: starts a program and reports how long it took until a
// top-level window with the given title was mapped, then the program's peak
// resident memory a moment later.
//
//   mapwait [--settle MS] [--timeout MS] TITLE -- PROGRAM [ARGS...]
//
// Prints one line "map_ms=<ms> cpu_ms=<ms> hwm_kb=<kB>" (wall time to the map,
// CPU time of the program up to the map, peak memory) and ends the program
// with SIGTERM.
// The root window is watched for MapNotify before the program is started, so
// no map can be missed and no polling interval adds to the figure. Without a
// window manager top-level windows are children of the root; with one they
// are reparented first, which this probe does not follow.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string windowTitle(Display* dpy, Window w)
{
    const Atom netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(dpy, w, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data && type == utf8) {
        title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data)
        XFree(data);
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(dpy, w, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

long peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// CPU time of all threads so far, in ms, from the scheduler's nanosecond
// counters (finer than the clock ticks of /proc/<pid>/stat).
double cpuMs(pid_t pid)
{
    const std::string taskDir = "/proc/" + std::to_string(pid) + "/task";
    double ns = 0;
    if (DIR* dir = opendir(taskDir.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream stat(taskDir + "/" + e->d_name + "/schedstat");
            double onCpu = 0;
            if (stat >> onCpu)
                ns += onCpu;
        }
        closedir(dir);
    }
    return ns / 1e6;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;  // a window may be gone before its title is read
}

}  // namespace

int main(int argc, char* argv[])
{
    int settleMs = 1000;
    int timeoutMs = 20000;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
        if (std::strcmp(argv[i], "--settle") == 0)
            settleMs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--timeout") == 0)
            timeoutMs = std::atoi(argv[i + 1]);
        else
            break;
    }
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) {
        std::fprintf(stderr, "usage: %s [--settle MS] [--timeout MS] TITLE -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[i];
    char** command = argv + i + 2;

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "mapwait: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        execvp(command[0], command);
        std::fprintf(stderr, "mapwait: cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    double mapMs = -1;
    double mapCpuMs = -1;
    while (mapMs < 0) {
        while (mapMs < 0 && XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && windowTitle(dpy, ev.xmap.window) == wanted) {
                mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                mapCpuMs = cpuMs(pid);
            }
        }
        if (mapMs >= 0)
            break;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "mapwait: %s ended before mapping \"%s\"\n", command[0], wanted.c_str());
            return 1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            std::fprintf(stderr, "mapwait: no window \"%s\" within %d ms\n", wanted.c_str(), timeoutMs);
            stop(pid);
            return 1;
        }
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50)));
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long hwm = peakResidentKb(pid);
    stop(pid);
    XCloseDisplay(dpy);
    std::printf("map_ms=%.1f cpu_ms=%.1f hwm_kb=%ld\n", mapMs, mapCpuMs, hwm);
    return 0;
}
