// What the page's tests and benchmarks read of the application: the view that
// the pointer and the buttons set, and the number of registered words.
//
// LIMITATIONS: read only.
// DEPENDENCIES: emscripten (exported functions).
#include "helloApp.h"

#include <emscripten.h>

extern "C" {

EMSCRIPTEN_KEEPALIVE float wordsnake_turn() {
    return viewRotY;
}

EMSCRIPTEN_KEEPALIVE float wordsnake_zoom() {
    return zoomDepth;
}

EMSCRIPTEN_KEEPALIVE int wordsnake_words() {
    return helloApp::newWordPtr;
}

} // extern "C"
