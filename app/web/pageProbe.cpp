// What the page's tests and benchmarks read of the application (the view that
// the pointer and the buttons set, the number of registered words), the
// benchmarks' growth of the tree to a given size, as the desktop's benchmark
// grows it, and their pacing: frames as fast as the browser's animation
// frames come, so that a frame's cost shows as a rate.
//
// LIMITATIONS: for tests and benchmarks only.
// DEPENDENCIES: emscripten (exported functions).
#include "AccentFold.h"
#include "TreeGrowth.h"
#include "helloApp.h"
#include "lum.h"

#include <emscripten.h>

#include <string>

namespace {

helloApp* runningApp() {
    return static_cast<helloApp*>(lumReceiver());
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE float wordsnake_turn() {
    const helloApp* app = runningApp();
    return app != nullptr ? app->turn() : 0;
}

EMSCRIPTEN_KEEPALIVE float wordsnake_zoom() {
    const helloApp* app = runningApp();
    return app != nullptr ? app->zoom() : kStartZoom;
}

EMSCRIPTEN_KEEPALIVE int wordsnake_words() {
    const helloApp* app = runningApp();
    return app != nullptr ? app->words() : 0;
}

EMSCRIPTEN_KEEPALIVE int wordsnake_grow(int target) {
    return growTreeTo(target);
}

// The least milliseconds between two frames from the next on (40 unless
// changed; 0: every animation frame).
EMSCRIPTEN_KEEPALIVE void wordsnake_frame_delay(int ms) {
    if (helloApp* app = runningApp()) app->setFrameDelay(ms);
}

// The other spellings the lookup tries for word (AccentFold), one a line, so
// that the checks hold the page's mirror of them (accent-fold.js) to them.
// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_other_spellings(const char* word) {
    static std::string spellings;
    spellings.clear();
    for (const std::string& other : AccentFold::alternatives(word))
        spellings += other + "\n";
    return spellings.c_str();
}

} // extern "C"
