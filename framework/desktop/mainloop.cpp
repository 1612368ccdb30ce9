// The desktop's main loop: GLUT's, which runs the idle step and then the
// draw, again and again. The idle step sleeps until the next frame is due, so
// that the program uses a few percent of a core between frames rather than a
// whole one.
//
// With display motion (lumSetDisplayMotion) the loop draws at the display's
// refresh instead: the idle step runs only when a step of the application is
// due (a period after the last, without drift; at most one a frame, so that
// a machine too slow for the display still draws a picture for each step),
// and the draw at every refresh. The refresh is the driver's when it holds
// the swaps to it (the GLX swap interval) and frames do come at its rate;
// else the loop sleeps from one refresh to the next at the screen's rate.
//
// The loop also keeps the frame probe (lumFrameProbe): when it is on, the
// count of frames drawn is written to a file after each frame, so that a test
// can wait for frames rather than for seconds; lines of the application's
// may follow the count (the words drawn, lumFrameProbeLines).
//
// A run in another program's window runs the GLX seam's loop instead
// (glxloop.cpp), with the same display callback and pacing.
//
// LIMITATIONS: none.
// DEPENDENCIES: freeglut, POSIX clock_nanosleep on CLOCK_MONOTONIC, open,
// write and rename.
#include "glxwindow.h"
#include "lum.h"
#include "refresh.h"

#include <GL/freeglut.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

int exitStatus = 0; // what lumEndMainLoop asked for

// The frame probe: the file it writes (empty: off), the temporary file
// beside it that is renamed over it, and the frames drawn so far.
std::string probePath, probeScratch;
long framesDrawn = 0;
const char* (*probeLines)() = nullptr; // what follows the count, if anything

// Writes count to the probe's file: into the scratch file first, then
// renamed over it, so that a reader finds the old count or the new one,
// never a part of either. False, with errno set, when it could not.
bool writeCount(long count) {
    char number[24];
    std::snprintf(number, sizeof number, "%ld\n", count);
    std::string text = number;
    if (probeLines != nullptr && count > 0) text += probeLines();
    const int fd = open(probeScratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const ssize_t length = static_cast<ssize_t>(text.size());
    const bool written = write(fd, text.data(), text.size()) == length;
    const int writeError = errno;
    if (close(fd) != 0 || !written) {
        if (!written) errno = writeError;
        unlink(probeScratch.c_str());
        return false;
    }
    return rename(probeScratch.c_str(), probePath.c_str()) == 0;
}

// Reports why the probe's file could not be written.
void reportProbeFailure() {
    std::fprintf(stderr, "can't write the frame file %s: %s\n", probePath.c_str(),
                 std::strerror(errno));
}

// The display callback with the probe: counts a frame when display_cb drew
// one (it draws nothing until the window has a size). A probe whose file
// can no longer be written says so once and stops; the program goes on.
void displayAndCount() {
    display_cb();
    if (!apValidWindowSize || lumReceiver() == nullptr) return;
    lumCountFrame();
    if (probePath.empty()) return;
    if (writeCount(++framesDrawn)) return;
    reportProbeFailure();
    probePath.clear();
}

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

// ---- Display motion ------------------------------------------------------

bool displayMotion = false;
int64_t stepNs = 40000000; // the application's step, from its last wait
int64_t stepDueNs = -1;    // when the next step is due; -1 before the first
int64_t lastStepNs = 0;    // when the last step was due
int64_t refreshNs = 0;     // the display's refresh period; 0 until the first frame
int64_t nextRefreshNs = 0; // when the next frame is due, pacing by sleep
bool swapsPaced = false;   // the driver's swaps hold the frames to the refresh
int64_t swapTrialStartNs = 0;
int swapTrialFrames = -1; // frames since the swap interval was set; -1: done

// Frames drawn without pacing while the loop finds out whether the driver's
// swaps keep to the refresh.
constexpr int kSwapTrialFrames = 30;
// Refreshes that a frame late by as many may make up.
constexpr int kCatchUpRefreshes = 2;

void sleepUntilNs(int64_t due) {
    const timespec until = toTimespec(due);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// On the first frame: the display's rate, and the driver's swap interval
// when it has one (tried for kSwapTrialFrames frames).
void startRefresh() {
    refreshNs = static_cast<int64_t>(1e9 / lumRefreshRate());
    swapsPaced = lumSyncSwapsToRefresh();
    swapTrialFrames = swapsPaced ? 0 : -1;
    swapTrialStartNs = monotonicNs();
    nextRefreshNs = swapTrialStartNs;
}

// Whether the swaps of the trial came no faster than the display's rate
// allows (a virtual screen's swap returns at once).
void judgeSwapTrial(int64_t now) {
    if (swapTrialFrames < 0 || ++swapTrialFrames < kSwapTrialFrames) return;
    const int64_t least = refreshNs * kSwapTrialFrames * 8 / 10;
    swapsPaced = now - swapTrialStartNs >= least;
    swapTrialFrames = -1;
    nextRefreshNs = now;
}

// Waits for the next refresh, unless the driver's swaps do.
void paceToRefresh() {
    if (refreshNs == 0) startRefresh();
    const int64_t now = monotonicNs();
    judgeSwapTrial(now);
    if (swapsPaced) return;
    nextRefreshNs += refreshNs;
    if (nextRefreshNs > now) {
        sleepUntilNs(nextRefreshNs);
        return;
    }
    // Behind: a frame at once. A refresh or two lost to a busy machine are
    // made up; more start the count of refreshes afresh from now.
    if (nextRefreshNs < now - kCatchUpRefreshes * refreshNs) nextRefreshNs = now;
}

// The idle callback with display motion: a frame each refresh, a step of the
// application when one is due.
void idleAtRefresh() {
    paceToRefresh();
    const int64_t now = monotonicNs();
    if (stepDueNs < 0) stepDueNs = now;
    if (now < stepDueNs) {
        lumPostRedisplay();
        return;
    }
    lastStepNs = stepDueNs;
    stepDueNs += stepNs;
    if (stepDueNs < now) stepDueNs = now; // behind: a step each frame, no burst
    idle_cb();
}

} // namespace

void lumRegisterLoopCallbacks() {
    glutDisplayFunc(displayAndCount);
    glutIdleFunc(lumIdleCallback);
}

void lumIdleCallback() {
    if (displayMotion)
        idleAtRefresh();
    else
        idle_cb();
}

void lumSetDisplayMotion(bool on) {
    displayMotion = on;
}

bool lumDisplayMotion() {
    return displayMotion;
}

float lumMotionShare() {
    if (!displayMotion || stepDueNs < 0) return 1;
    const double share =
        static_cast<double>(monotonicNs() - lastStepNs) / static_cast<double>(stepNs);
    return static_cast<float>(share < 0 ? 0 : share > 1 ? 1 : share);
}

void lumRunMainLoop() {
    // In another program's window the loop is the GLX seam's; kiosk mode
    // has no say there (the keys and the screen are the owner's).
    if (lumSaverWindowChosen()) {
        lumRunSaverLoop(displayAndCount);
        return;
    }
    // Kiosk mode, when set, takes the input and idle callbacks over here.
    lumKioskStart();
    // lumEndMainLoop returns here rather than ending the process in GLUT.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutMainLoop();
}

void lumEndMainLoop(int status) {
    exitStatus = status;
    if (lumSaverWindowChosen())
        lumLeaveSaverLoop();
    else
        glutLeaveMainLoop();
}

int lumExitStatus() {
    return exitStatus;
}

float lumWaitForFrame(float drawTime, int delay) {
    if (displayMotion) {
        // The loop paces the steps itself.
        stepNs = static_cast<int64_t>(delay > 0 ? delay : 1) * 1000000;
        return now();
    }
    float time = now();
    while (static_cast<float>(delay) > std::fabs(drawTime - time)) {
        sleepUntil(drawTime + static_cast<float>(delay));
        time = now();
    }
    return time;
}

void lumFrameProbeLines(const char* (*lines)()) {
    probeLines = lines;
}

bool lumFrameProbe(const char* path) {
    probePath = path != nullptr ? path : "";
    probeScratch = probePath + ".new";
    framesDrawn = 0;
    if (probePath.empty() || writeCount(0)) return true;
    reportProbeFailure();
    probePath.clear();
    return false;
}
