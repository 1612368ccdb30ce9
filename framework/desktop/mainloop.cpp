// The desktop's main loop: GLUT's, which runs the idle step and then the
// draw, again and again. The idle step sleeps until the next frame is due, so
// that the program uses a few percent of a core between frames rather than a
// whole one.
//
// LIMITATIONS: none.
// DEPENDENCIES: freeglut, POSIX clock_nanosleep on CLOCK_MONOTONIC.
#include "lum.h"

#include <GL/freeglut.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace {

int exitStatus = 0; // what lumEndMainLoop asked for

float now() {
    return static_cast<float>(lumCurrentTimeMillis());
}

int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

timespec toTimespec(int64_t ns) {
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// Sleeps until the framework clock reads due. The clock counts the
// milliseconds since GLUT started (lumTimeStep of them a tick), ticking at a
// phase of its own within the monotonic clock's milliseconds. So the step
// sleeps to the earliest moment at which the due tick can begin (an absolute
// point on the monotonic clock: a late wake-up does not move it, and an
// interrupted sleep sleeps on to the same point), then naps a tenth of a
// millisecond at a time until the clock shows it. The next draw then starts
// within a fraction of a millisecond of its time.
void sleepUntil(float due) {
    const double tickMs = lumTimeStep >= 1 ? lumTimeStep : 1;
    const int64_t start = monotonicNs();
    const double ms = (due - now()) * tickMs;
    if (!(ms > 0)) return;
    const timespec earliest = toTimespec(start + static_cast<int64_t>((ms - tickMs) * 1e6));
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &earliest, nullptr) == EINTR) {
    }
    const timespec nap = toTimespec(100000);
    while (now() < due)
        clock_nanosleep(CLOCK_MONOTONIC, 0, &nap, nullptr);
}

} // namespace

void lumRegisterLoopCallbacks() {
    glutDisplayFunc(display_cb);
    glutIdleFunc(idle_cb);
}

void lumRunMainLoop() {
    // Kiosk mode, when set, takes the input and idle callbacks over here.
    lumKioskStart();
    // lumEndMainLoop returns here rather than ending the process in GLUT.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutMainLoop();
}

void lumEndMainLoop(int status) {
    exitStatus = status;
    glutLeaveMainLoop();
}

int lumExitStatus() {
    return exitStatus;
}

float lumWaitForFrame(float drawTime, int delay) {
    float time = now();
    while (static_cast<float>(delay) > std::fabs(drawTime - time)) {
        sleepUntil(drawTime + static_cast<float>(delay));
        time = now();
    }
    return time;
}
