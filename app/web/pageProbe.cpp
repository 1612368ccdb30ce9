// What the page's tests and benchmarks read of the application (the view that
// the pointer and the buttons set, the number of registered words), and the
// benchmarks' growth of the tree to a given size, as the desktop's benchmark
// grows it.
//
// LIMITATIONS: for tests and benchmarks only.
// DEPENDENCIES: emscripten (exported functions).
#include "TreeGrowth.h"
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

EMSCRIPTEN_KEEPALIVE int wordsnake_grow(int target) {
    return growTreeTo(target);
}

} // extern "C"
