// What the page's script changes of the application beyond the pointer: the
// zoom of a pinch or of the mouse wheel, the return to the starting view (a
// double tap), and a new tree from a word typed on the page; and what it asks
// of the start word: whether the program takes it (the script checks an
// address's word by the same rule before it fetches anything, and the page's
// checks hold the two to each other), and which term the first ring shows
// for it, for the caption.
//
// A zoom is given as a scale of the picture: the distance from the eye to the
// scene's centre is divided by the factor, and kept between a tenth of the eye
// distance beyond the near plane and a tenth short of the far plane, so that
// neither a pinch nor the wheel ever leaves the picture empty (the mouse
// buttons still zoom without bound, as on the desktop).
//
// LIMITATIONS: for the one application of the page.
// DEPENDENCIES: emscripten (exported functions), the view constants of the
// framework (lum.h), the application's view (helloApp's zoom).
#include "Dictionary.h"
#include "StartWord.h"
#include "helloApp.h"
#include "lum.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

namespace {

helloApp* runningApp() {
    return static_cast<helloApp*>(lumReceiver());
}

// The scene's centre lies viewEyeDistance less the zoom depth from the eye;
// the eye distance is known from the first frame on.
float eyeDistance() {
    return viewEyeDistance > 0 ? viewEyeDistance : 1000.0f;
}

} // namespace

extern "C" {

// Scales the picture by factor (above 1: nearer) from zoom depth `from`, within
// the range above; returns the new zoom depth.
EMSCRIPTEN_KEEPALIVE float wordsnake_zoom_scaled(float from, float factor) {
    helloApp* app = runningApp();
    if (app == nullptr) return kStartZoom;
    if (!(factor > 0)) return app->zoom();
    const float eye = eyeDistance();
    const float distance = std::clamp((eye - from) / factor, eye * 0.55f, eye * 9.0f);
    app->setZoom(eye - distance);
    return app->zoom();
}

// The starting view's zoom, with no zoom of the buttons going on (the pointer
// is the script's to move).
EMSCRIPTEN_KEEPALIVE void wordsnake_zoom_reset() {
    if (helloApp* app = runningApp()) app->resetZoom();
}

// A new tree from word, the rules of the start word's variable applied;
// returns 0 (and changes nothing) for a word they refuse.
EMSCRIPTEN_KEEPALIVE int wordsnake_grow_from(const char* word) {
    helloApp* app = runningApp();
    if (app == nullptr || !StartWord::acceptable(word)) return 0;
    app->growFrom(word);
    return 1;
}

// Whether the program takes word as its start word (1) or refuses it (0).
EMSCRIPTEN_KEEPALIVE int wordsnake_start_acceptable(const char* word) {
    return StartWord::acceptable(word) ? 1 : 0;
}

// The term whose definition the first ring shows for the start word `word`:
// word itself when the dictionary holds it, else the longest beginning of it
// that the dictionary holds, in the dictionary's lower case ("z" for
// "zzzqqq"), or "Empty" when it holds none. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_shown_term(const char* word) {
    static std::string shown;
    const helloApp* app = runningApp();
    if (app == nullptr || app->mDictionary == nullptr) return word;
    std::string lower = word;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    shown = app->mDictionary->termFound(word);
    if (shown == lower) shown = word;
    if (shown.empty()) shown = "Empty";
    return shown.c_str();
}

} // extern "C"
