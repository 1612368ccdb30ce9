// What the page's script asks of the reading of words: the page shows the
// panel as an element of its own (#reading), so the program only marks the
// word read, and answers the word's page as text: "word\tfound\tnote\t
// definition" (found: "running → run" when the lookup shortened the word;
// note: why it can't grow), empty when there is no word there. Positions are
// in the view's pixels from the top left, as wordsnake_point takes them.
// wordsnake_word_spot, wordsnake_frame_words and wordsnake_read_definition
// are probes for the page's tests: where the largest word of the picture is,
// where every word is, and what the dictionary holds for a word.
//
// LIMITATIONS: for the one application of the page.
// DEPENDENCIES: emscripten (exported functions).
#include "Dictionary.h"
#include "FrameWords.h"
#include "Reading.h"
#include "TextPicking.h"
#include "helloApp.h"
#include "lum.h"

#include <emscripten.h>

#include <string>

namespace {

Reading* pageReading() {
    auto* app = static_cast<helloApp*>(lumReceiver());
    Reading* reading = app != nullptr ? app->reading() : nullptr;
    if (reading != nullptr) reading->setPanelInWindow(false);
    return reading;
}

double nowMs() {
    return lumCurrentTimeMillis();
}

float fromTop(int y) {
    return static_cast<float>(lumWindowHeight - 1 - y);
}

const char* pageText(const Reading* reading) {
    static std::string text;
    text.clear();
    const ReadingPanel::Page page = reading->page();
    if (page.word.empty()) return "";
    text = page.word + "\t" + page.found + "\t" + page.note + "\t" + page.definition;
    return text.c_str();
}

} // namespace

extern "C" {

// The program's own panel is off from now on.
EMSCRIPTEN_KEEPALIVE void wordsnake_reading_on_page() {
    pageReading();
}

// The view steered as a pointer at x, y (the view's pixels from the top
// left) steered it in the default run: a finger's drag, the return to the
// starting view. (The page reads, so its resting pointer only points.)
EMSCRIPTEN_KEEPALIVE void wordsnake_steer(int x, int y) {
    if (auto* app = static_cast<helloApp*>(lumReceiver()))
        app->steerTo(static_cast<float>(x), fromTop(y));
}

// "word\tx\ty\twidth\theight\n" for each word of the last frame with an em of
// at least 4 pixels, its box in the view's pixels from the top left (the
// desktop's --frame-words), for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_frame_words() {
    return FrameWords::lines();
}

EMSCRIPTEN_KEEPALIVE const char* wordsnake_read(int x, int y) {
    Reading* reading = pageReading();
    if (reading == nullptr || !reading->readAt(static_cast<float>(x), fromTop(y), nowMs()))
        return "";
    return pageText(reading);
}

// A finger on x, y: the word under it in the frame seen as it came there is
// the one its hold reads (wordsnake_read_aimed). The mouse's pointer comes to
// the reading through the program's own events.
EMSCRIPTEN_KEEPALIVE void wordsnake_read_aim(int x, int y) {
    pageReading();
    if (auto* app = static_cast<helloApp*>(lumReceiver()))
        app->pointTo(static_cast<float>(x), fromTop(y));
}

// The finger has lifted: it holds no ring any more (the word read still holds
// its own).
EMSCRIPTEN_KEEPALIVE void wordsnake_read_lift() {
    if (auto* app = static_cast<helloApp*>(lumReceiver())) app->fingerLifted();
}

// Reads the word the pointer or finger aimed at as it came to rest; its page,
// or empty.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_read_aimed() {
    Reading* reading = pageReading();
    if (reading == nullptr || !reading->readAimed(nowMs())) return "";
    return pageText(reading);
}

// A double tap: the word marked grows (a touch on it keeps it marked), else
// the word under x, y.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_grow_at(int x, int y) {
    Reading* reading = pageReading();
    if (reading == nullptr) return "";
    if (!reading->growMarked(nowMs()) &&
        !reading->growAt(static_cast<float>(x), fromTop(y), nowMs()))
        return "";
    return pageText(reading);
}

// The page of the word read last (after a double click of the mouse, which
// the program handles itself), or empty.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_reading_page() {
    Reading* reading = pageReading();
    return reading != nullptr ? pageText(reading) : "";
}

// The keys: the reading steps to the nearest word in the direction dx, dy
// (-1, 0 or 1 each; y downwards, as on the page), Enter grows the word
// marked, Escape ends the reading. Each answers the page shown, or empty.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_read_step(int dx, int dy) {
    Reading* reading = pageReading();
    if (reading == nullptr || !reading->step(dx, -dy, nowMs())) return "";
    return pageText(reading);
}

EMSCRIPTEN_KEEPALIVE const char* wordsnake_grow_marked() {
    Reading* reading = pageReading();
    if (reading == nullptr || !reading->growMarked(nowMs(), "Enter")) return "";
    return pageText(reading);
}

EMSCRIPTEN_KEEPALIVE void wordsnake_read_end() {
    if (Reading* reading = pageReading()) reading->end(nowMs());
}

// "x y width height": the box of the word marked in the last frame, in the
// view's pixels from the top left; empty when none is marked.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_reading_box() {
    static std::string box;
    box.clear();
    Reading* reading = pageReading();
    float b[4];
    if (reading == nullptr || !reading->markedBounds(b)) return "";
    box = std::to_string(static_cast<int>(b[0])) + " " +
          std::to_string(static_cast<int>(lumWindowHeight - b[3])) + " " +
          std::to_string(static_cast<int>(b[2] - b[0])) + " " +
          std::to_string(static_cast<int>(b[3] - b[1]));
    return box.c_str();
}

EMSCRIPTEN_KEEPALIVE void wordsnake_read_leave() {
    if (Reading* reading = pageReading()) reading->leave(nowMs());
}

// The definition of word as the dictionary holds it (for the page's tests,
// which hold the panel to it).
EMSCRIPTEN_KEEPALIVE const char* wordsnake_read_definition(const char* word) {
    auto* app = static_cast<helloApp*>(lumReceiver());
    return app != nullptr ? app->mDictionary->lookup(word) : "";
}

// The word of the last frame whose glyphs are seen at x, y (the view's
// pixels from the top left), in front of any other there, or empty; nothing
// is read or marked (for the page's tests: a word a visitor can see).
EMSCRIPTEN_KEEPALIVE const char* wordsnake_word_seen(int x, int y) {
    const GlyphQuads* quads =
        TextPicking::textAt(static_cast<float>(x), fromTop(y), Reading::kLeastEm);
    return quads != nullptr && quads->text != nullptr ? quads->text : "";
}

// "x y word": the middle of the largest word of the last frame, in the
// view's pixels from the top left; empty before the first frame.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_word_spot() {
    static std::string spot;
    spot.clear();
    FrameWords::Spot largest;
    if (FrameWords::largest(largest))
        spot = std::to_string(static_cast<int>(largest.x)) + " " +
               std::to_string(static_cast<int>(fromTop(static_cast<int>(largest.y)))) + " " +
               largest.text;
    return spot.c_str();
}

} // extern "C"
