// What the page's tests and benchmarks read of the application (the view that
// the pointer and the buttons set, the number of registered words), and the
// benchmarks' growth of the tree to a given size, as the desktop's benchmark
// grows it.
//
// LIMITATIONS: for tests and benchmarks only.
// DEPENDENCIES: emscripten (exported functions).
#include "Word.h"
#include "helloApp.h"
#include "lum.h"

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

// Divides words in registry order, as the end of their death phase would,
// until the registry holds at least target words (or is full).
EMSCRIPTEN_KEEPALIVE int wordsnake_grow(int target) {
    static int next = 0;
    while (helloApp::newWordPtr < target && next < helloApp::newWordPtr) {
        Word* word = helloApp::allWords[next++];
        if (word->mChild != nullptr || word->mDepth > 4 || helloApp::alreadyDefined(word->mText))
            continue;
        helloApp::defined(word->mText);
        word->mNewSnakeRotX = lumRandomf() * 360.0f;
        word->mNewSnakeRotY = lumRandomf() * 360.0f;
        word->divide();
    }
    helloApp::wordPtr = helloApp::newWordPtr;
    return helloApp::wordPtr;
}

} // extern "C"
