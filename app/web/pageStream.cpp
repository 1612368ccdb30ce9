// The page's dictionary arrives in parts (cut by cutdict in the order a tree
// needs them): the program starts with the part of its start word, written
// as its dictionary files, and the page's script merges the others as they
// arrive. Until the last has come, a step whose division needs a definition
// that has not arrived waits (TreeWait), and the script reads which word it
// waits for, to fetch that word's part first and to say that the dictionary
// is still coming, and which words divide soon, to fetch their parts ahead.
//
// LIMITATIONS: a regrowth due to the regrow time looks its start word up as
// the dictionary stands then (the start word's part came first).
// DEPENDENCIES: emscripten (exported functions), the page's main loop
// (lumHoldStepsWhile), the last frame's texts (helloApp::drawStill).
#include "Dictionary.h"
#include "TreeWait.h"
#include "helloApp.h"
#include "lum.h"
#include "mainloop.h"

#include <GL/gl.h>
#include <emscripten.h>

#include <string>

namespace {

Dictionary* dictionary() {
    const helloApp* app = static_cast<helloApp*>(lumReceiver());
    return app != nullptr ? app->mDictionary : nullptr;
}

bool waiting() {
    Dictionary* dict = dictionary();
    return dict != nullptr && TreeWait::missing(*dict) != nullptr;
}

const float kSameClip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The held picture again (the canvas changed size or came back): the last
// frame's texts, as a poster draws them, nothing moving.
void redrawHeld() {
    auto* app = static_cast<helloApp*>(lumReceiver());
    if (app == nullptr) return;
    glViewport(0, 0, lumWindowWidth, lumWindowHeight);
    app->drawStill(1, kSameClip);
    glFlush();
}

} // namespace

extern "C" {

// The dictionary holds only its first part: the rest comes through
// wordsnake_merge, then wordsnake_stream_end.
EMSCRIPTEN_KEEPALIVE void wordsnake_stream_begin() {
    if (Dictionary* dict = dictionary()) dict->expectMore();
    lumHoldStepsWhile(waiting, redrawHeld);
}

// Merges a part of length bytes; 0 when it is damaged or does not fit.
EMSCRIPTEN_KEEPALIVE int wordsnake_merge(const char* part, int length) {
    Dictionary* dict = dictionary();
    return dict != nullptr && length >= 0 && dict->merge(part, static_cast<size_t>(length));
}

// The script found that word's lookup finds no term in the whole dictionary.
EMSCRIPTEN_KEEPALIVE void wordsnake_settle(const char* word) {
    if (Dictionary* dict = dictionary()) dict->settle(word);
}

// Every part has arrived: no step waits again.
EMSCRIPTEN_KEEPALIVE void wordsnake_stream_end() {
    if (Dictionary* dict = dictionary()) dict->completed();
    lumHoldStepsWhile(nullptr, nullptr);
}

// The word whose definition the next step waits for, or "".
EMSCRIPTEN_KEEPALIVE const char* wordsnake_waiting_for() {
    Dictionary* dict = dictionary();
    const char* word = dict != nullptr ? TreeWait::missing(*dict) : nullptr;
    return word != nullptr ? word : "";
}

// The words that divide within the next frames and whose definitions have
// not arrived, one a line (at most 8), for the page to fetch their parts
// ahead.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_dividing_soon() {
    static std::string soon;
    soon.clear();
    if (Dictionary* dict = dictionary()) {
        for (const char* word : TreeWait::dividingSoon(*dict, 8)) {
            soon += word;
            soon += '\n';
        }
    }
    return soon.c_str();
}

} // extern "C"
