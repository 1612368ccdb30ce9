// The main loop of a run in another program's window (glxwindow.cpp): the
// idle step (lumIdleCallback, which paces the frames as GLUT's loop does),
// then the draw it asked for, then the window's events, again and again.
// The window's owner (a screensaver) ends the run with SIGTERM: the loop
// ends with status 0 before the next frame, as it does on SIGINT and when
// the window goes away.
//
// LIMITATIONS: no key, button or pointer event is read; the view drifts by
// itself (installation mode).
// DEPENDENCIES: POSIX sigaction.
#include "glxwindow.h"

#include "lum.h"

#include <unistd.h>

#include <csignal>

namespace {

volatile sig_atomic_t endSignal = 0;
bool leave = false;
bool redisplay = false;

void noteEndSignal(int signal) {
    endSignal = signal;
}

void endAtOnce(int) {
    _exit(0);
}

void catchEndSignals(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool running() {
    return !leave && endSignal == 0;
}

} // namespace

void lumRunSaverLoop(void (*draw)()) {
    // From here on the loop ends itself, after the frame under way.
    catchEndSignals(noteEndSignal);
    leave = false;
    // The application hears of the window's size as of a reshaped window.
    reshape_cb(lumWindowWidth, lumWindowHeight);
    while (running() && lumReadSaverEvents()) {
        lumIdleCallback();
        if (!running()) break;
        if (redisplay) {
            redisplay = false;
            draw();
        }
    }
}

void lumEndSaverAtOnceOnSignal() {
    catchEndSignals(endAtOnce);
}

void lumLeaveSaverLoop() {
    leave = true;
}

void lumPostSaverRedisplay() {
    redisplay = true;
}
