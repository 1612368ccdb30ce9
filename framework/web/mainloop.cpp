// The web page's main loop. The page's main thread cannot sleep, so the loop
// runs on the browser's animation frames and draws only when a frame is due:
// on the first animation frame at or after each step of the application's
// pacing (40 ms), the idle step and then the draw, as the desktop's GLUT loop
// runs them. The steps follow each other without drift (at 60 animation
// frames a second, 25 frames a second fall on frames 50, 33, 50, 33 and 33 ms
// apart); a page that falls behind by more than a step (a hidden tab) starts
// the steps afresh rather than drawing the missed frames in a burst.
//
// The picture may also stand still after a given frame (the page's ?frames=N,
// through the settings, or the page's script through wordsnake_stop_after: a visitor who asks for
// reduced motion); a still picture is drawn again, without an idle step, when
// the canvas changes size, which clears it.
//
// With display motion (?motion=display) the loop draws at every animation
// frame instead, and runs the idle step only on those at or after a step's
// time; a draw between steps shows its moment between them (lumMotionShare).
//
// LIMITATIONS: a frame starts up to one animation frame (16.7 ms at 60 Hz)
// after it is due; the idle step never waits.
// DEPENDENCIES: emscripten_set_main_loop (requestAnimationFrame),
// emscripten_get_now.
#include "mainloop.h"

#include "luApp.h"
#include "lum.h"
#include "pointer.h"
#include "window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

namespace {

int exitStatus = 0; // what lumEndMainLoop asked for

float period = 0;       // the application's pacing, from its last wait
float due = 0;          // when the next frame is due, on the framework clock
long frames = 0;        // frames drawn
double busyMs = 0;      // main-thread time spent in the idle steps and draws
long lastFrame = 0;     // frames after which the loop stops drawing; 0: never
bool redrawDue = false; // a still picture is to be drawn again
bool displayMotion = false;
float lastStepDue = 0; // when the last step was due, with display motion

// Whether the steps wait, and the held picture's redraw (lumHoldStepsWhile).
bool (*waiting)() = nullptr;
void (*redrawHeld)() = nullptr;

bool still() {
    return lastFrame > 0 && frames >= lastFrame;
}

void frame() {
    if (lumReceiver() == nullptr) return;
    const auto now = static_cast<float>(lumCurrentTimeMillis());
    const bool holding = waiting && waiting();
    if (still() && redrawDue)
        display_cb();
    else if (holding && redrawDue)
        redrawHeld();
    redrawDue = false;
    // A held picture stands as it is, in either motion, until the wait ends.
    if (still() || holding) return;
    const bool stepDue = now >= due;
    if (!stepDue && !displayMotion) return;
    const double start = emscripten_get_now();
    if (stepDue) {
        idle_cb();
        lastStepDue = due > 0 && due + period > now ? due : now;
        due = due + period > now ? due + period : now + period;
    }
    display_cb();
    busyMs += emscripten_get_now() - start;
    frames++;
    lumCountFrame();
}

} // namespace

void lumRegisterLoopCallbacks() {}

void lumHoldStepsWhile(bool (*whether)(), void (*redraw)()) {
    waiting = whether;
    redrawHeld = redraw;
}

void lumRunMainLoop() {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    lumFitCanvas(width, height); // the page sized the canvas in CSS pixels
    lumTakePointer();
    lumRestPointer(width, height);
    emscripten_set_main_loop(frame, 0, 1);
}

// The page's main has long returned when the loop runs: ending the loop ends
// the program, so that the page's script hears of it and its status.
void lumEndMainLoop(int status) {
    exitStatus = status;
    emscripten_cancel_main_loop();
    std::exit(status);
}

int lumExitStatus() {
    return exitStatus;
}

float lumWaitForFrame(float, int delay) {
    period = static_cast<float>(delay);
    return static_cast<float>(lumCurrentTimeMillis());
}

void lumSetDisplayMotion(bool on) {
    displayMotion = on;
}

bool lumDisplayMotion() {
    return displayMotion;
}

float lumMotionShare() {
    if (!displayMotion || period <= 0) return 1;
    const float share = (static_cast<float>(lumCurrentTimeMillis()) - lastStepDue) / period;
    return share < 0 ? 0 : share > 1 ? 1 : share;
}

void lumIdleCallback() {
    idle_cb();
}

// The page has no frame file: its script reads wordsnake_frames instead (and
// wordsnake_frame_words for the words).
void lumFrameProbeLines(const char* (*)()) {}

// The page has no frame file: its script reads wordsnake_frames instead.
bool lumFrameProbe(const char* path) {
    if (path == nullptr || *path == '\0') return true;
    std::fprintf(stderr, "the page writes no frame file; its script reads wordsnake_frames\n");
    return false;
}

void lumRedrawWhenStill() {
    redrawDue = true;
}

// For the page's script: the picture stands still once `last` frames have
// been drawn (at once when as many have been); 0 lets it move on.
extern "C" EMSCRIPTEN_KEEPALIVE void wordsnake_stop_after(long last) {
    lastFrame = last;
    due = 0;
}

// For the page's script: frames drawn, and the main-thread milliseconds they
// took.
extern "C" EMSCRIPTEN_KEEPALIVE long wordsnake_frames() {
    return frames;
}

extern "C" EMSCRIPTEN_KEEPALIVE double wordsnake_busy_ms() {
    return busyMs;
}

// For the page's script: the steps the tree has taken (one a frame unless
// the picture moves at every animation frame).
extern "C" EMSCRIPTEN_KEEPALIVE long wordsnake_steps() {
    return lumRunStats().steps;
}
