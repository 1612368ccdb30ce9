// What the page's Share control asks of the program: the seed of the run, the
// words grown by hand so far (HandGrowths) and what held the rings for their
// readers (HoldRecord), which the shared address carries; and, for a page
// opened at such an address, the growths and holds to replay before the first
// step. wordsnake_word_spots is a probe for the page's
// tests: where the largest words of the picture are.
//
// LIMITATIONS: for the one application of the page.
// DEPENDENCIES: emscripten (exported functions).
#include "FrameWords.h"
#include "HandGrowths.h"
#include "HoldRecord.h"
#include "lum.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

extern "C" {

// The seed of the random numbers (the address's, else the clock's).
EMSCRIPTEN_KEEPALIVE unsigned wordsnake_seed() {
    return lumSeed();
}

// The words of this tree grown by hand, as "STEP.WORD-STEP.WORD".
EMSCRIPTEN_KEEPALIVE const char* wordsnake_hand_growths() {
    static std::string text;
    text = HandGrowths::text(HandGrowths::record());
    return text.c_str();
}

// Growths to replay, in the form above; 1 when taken, 0 for another form.
EMSCRIPTEN_KEEPALIVE int wordsnake_replay(const char* text) {
    std::vector<HandGrowths::Growth> growths;
    if (text == nullptr || !HandGrowths::parse(text, growths)) return 0;
    HandGrowths::replay(growths);
    return 1;
}

// What held the rings of this tree (HoldRecord), as "STEPc.SLOT-STEP_".
EMSCRIPTEN_KEEPALIVE const char* wordsnake_holds() {
    static std::string text;
    text = HoldRecord::text(HoldRecord::record());
    return text.c_str();
}

// Holds to replay, in the form above; 1 when taken, 0 for another form.
EMSCRIPTEN_KEEPALIVE int wordsnake_replay_holds(const char* text) {
    std::vector<HoldRecord::Change> changes;
    if (text == nullptr || !HoldRecord::parse(text, changes)) return 0;
    HoldRecord::replay(changes);
    return 1;
}

// "x y word" lines: the middles of the `most` largest words of the last
// frame that lie in the view, largest first, in the view's pixels from the
// top left.
EMSCRIPTEN_KEEPALIVE const char* wordsnake_word_spots(int most) {
    std::vector<FrameWords::Spot> spots = FrameWords::spots();
    std::stable_sort(
        spots.begin(), spots.end(),
        [](const FrameWords::Spot& a, const FrameWords::Spot& b) { return a.em > b.em; });
    static std::string text;
    text.clear();
    for (size_t i = 0; i < spots.size() && static_cast<int>(i) < most; i++)
        text += std::to_string(static_cast<int>(spots[i].x)) + " " +
                std::to_string(lumWindowHeight - 1 - static_cast<int>(spots[i].y)) + " " +
                spots[i].text + "\n";
    return text.c_str();
}

} // extern "C"
