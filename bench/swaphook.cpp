// Preloaded (LD_PRELOAD) into a GL program by the start-up benchmark to see
// its frames reach the screen. After each buffer swap it waits until the X
// server has taken the frame, then:
//   WS_FIRST_FRAME_FD=n      writes the time of the first swap to descriptor
//                            n (CLOCK_MONOTONIC, nanoseconds, 8 bytes);
//   WS_SWAP_TIMES_FD=n       appends the time of every swap (the same 8
//                            bytes) to the file open as descriptor n;
//   WS_EXIT_AFTER_FIRST=1    and ends the process right after it;
//   WS_SWAP_COUNT_FD=n       keeps the number of swaps so far (8 bytes) at
//                            the start of the file open as descriptor n.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

int descriptor(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : -1;
}

int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void noteFirstFrame() {
    const int fd = descriptor("WS_FIRST_FRAME_FD");
    if (fd < 0) return;
    const int64_t now = monotonicNs();
    if (write(fd, &now, sizeof now) != sizeof now) _exit(2);
    close(fd);
    if (std::getenv("WS_EXIT_AFTER_FIRST") != nullptr) _exit(0);
}

} // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static int64_t swaps = 0;
    real(display, drawable);
    XSync(display, False);
    if (++swaps == 1) noteFirstFrame();
    static const int timesFd = descriptor("WS_SWAP_TIMES_FD");
    const int64_t now = monotonicNs();
    if (timesFd >= 0 && write(timesFd, &now, sizeof now) != sizeof now) _exit(2);
    const int fd = descriptor("WS_SWAP_COUNT_FD");
    if (fd >= 0 && pwrite(fd, &swaps, sizeof swaps, 0) != sizeof swaps) _exit(2);
}
