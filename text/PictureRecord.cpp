#include "PictureRecord.h"

#include "GlyphCache.h"
#include "GlyphQuads.h"
#include "TextBatch.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// The texts of the last flush, for redraw.
std::vector<FrameText> lastEntries;
// The texts of the flush before that: the picture of the step before, which
// a moment between two steps is drawn from together with the last.
std::vector<FrameText> previousEntries;

// Which texts the frame last drawn in the window was drawn from: none, the
// last flush's, the flush's before that (a flush that only kept its texts
// came since), or the window's own redraw (shownEntries).
enum class ShownFrom { None, Last, Previous, Own };
ShownFrom shownFrom = ShownFrom::None;
std::vector<FrameText> shownEntries;

float mix(float from, float to, float t) {
    return from + (to - from) * t;
}

// The texts of the moment t of the way from the flush before the last (0) to
// the last (1): each text of the last flush with its matrix and colour taken
// that far from where they were; a text new in the last flush as it is.
// Under a scene's matrix, each text's place within the scene is taken that
// far, and the scene's matrix takes it to clip coordinates; else the clip
// matrices of the two flushes are.
std::vector<FrameText> entriesBetween(float t, const float* scene) {
    std::vector<FrameText> between = lastEntries;
    if (t < 1 && !previousEntries.empty()) {
        std::unordered_map<const GlyphQuads*, const FrameText*> before;
        for (const FrameText& e : previousEntries)
            before[e.quads] = &e;
        for (FrameText& e : between) {
            const auto found = before.find(e.quads);
            if (found == before.end()) continue;
            const FrameText& from = *found->second;
            for (int i = 0; i < 12; i++) {
                e.m[i] = mix(from.m[i], e.m[i], t);
                e.local[i] = mix(from.local[i], e.local[i], t);
            }
            for (int i = 0; i < 4; i++)
                e.colour[i] = mix(from.colour[i], e.colour[i], t);
        }
    }
    if (scene != nullptr) {
        for (FrameText& e : between) {
            float local[16] = {e.local[0], e.local[1], e.local[2],  e.local[3],
                               e.local[4], e.local[5], e.local[6],  e.local[7],
                               0,          0,          1,           0,
                               e.local[8], e.local[9], e.local[10], e.local[11]};
            FrameText::timesColumns(scene, local, e.m);
        }
    }
    return between;
}

} // namespace

void PictureRecord::keep(std::vector<FrameText>& texts, bool shown) {
    if (shown)
        shownFrom = ShownFrom::Last;
    else if (shownFrom == ShownFrom::Last)
        shownFrom = ShownFrom::Previous;
    else if (shownFrom == ShownFrom::Previous)
        shownFrom = ShownFrom::None;
    previousEntries.swap(lastEntries);
    lastEntries.swap(texts);
}

void PictureRecord::redraw(GlyphFont* font, const float clip[16], float smallerThan) {
    redrawBetween(1, font, clip, smallerThan);
}

void PictureRecord::redrawBetween(float t, GlyphFont* font, const float clip[16], float smallerThan,
                                  const float scene[16], bool window) {
    if (lastEntries.empty()) return;
    std::vector<FrameText> again = entriesBetween(t, scene);
    if (smallerThan > 0)
        again.erase(
            std::remove_if(again.begin(), again.end(),
                           [&](const FrameText& e) { return !(e.emPixels() < smallerThan); }),
            again.end());
    if (font != nullptr) GlyphCache::useFont(font, again);
    GlyphCache::prepare(again);
    TextBatch::drawTexts(again, clip);
    // The window's frame is kept as drawn: the vector would be freed anyway.
    if (window) {
        shownEntries.swap(again);
        shownFrom = ShownFrom::Own;
    }
}

const std::vector<FrameText>* PictureRecord::shown() {
    switch (shownFrom) {
    case ShownFrom::Last:
        return &lastEntries;
    case ShownFrom::Previous:
        return &previousEntries;
    case ShownFrom::Own:
        return &shownEntries;
    case ShownFrom::None:
        break;
    }
    return nullptr;
}

void PictureRecord::forget() {
    shownFrom = ShownFrom::None;
    shownEntries.clear();
    lastEntries.clear();
    previousEntries.clear();
}

void PictureRecord::forgetFont(const GlyphFont* font) {
    FrameText::eraseFont(lastEntries, font);
    FrameText::eraseFont(previousEntries, font);
    FrameText::eraseFont(shownEntries, font);
}
