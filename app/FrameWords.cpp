/*
 * Reports where the texts of the last drawn frame lie, walking TextPicking's shown texts afresh on
 * each call. The lines take what reading offers, while the spots ask only for a place whose middle
 * is in the window, so the two can list different words; the largest is picked from the spots.
 */
#include "FrameWords.h"

#include "Reading.h"
#include "TextPicking.h"
#include "lum.h"

#include <cmath>
#include <cstdio>
#include <string>

const char* FrameWords::lines() {
    static std::string text;
    text.clear();
    const float height = static_cast<float>(lumWindowHeight);
    for (const TextPicking::Shown& shown : TextPicking::shownTexts()) {
        if (!Reading::offers(shown) || shown.quads->text == nullptr) continue;
        float b[4];
        TextPicking::shownBounds(shown, b);
        char numbers[64];
        // Heights count from the bottom until here: in a window 600 high, a box top at 580 is
        // written as 20.
        std::snprintf(numbers, sizeof numbers, "\t%.0f\t%.0f\t%.0f\t%.0f\n", b[0], height - b[3],
                      b[2] - b[0], b[3] - b[1]);
        text += shown.quads->text;
        text += numbers;
    }
    return text.c_str();
}

std::vector<FrameWords::Spot> FrameWords::spots() {
    std::vector<Spot> found;
    for (const TextPicking::Shown& t : TextPicking::shownTexts()) {
        float corners[8];
        if (!TextPicking::shownPlace(t.quads, corners)) continue;
        const float x = (corners[0] + corners[4]) / 2, y = (corners[1] + corners[5]) / 2;
        if (x < 0 || y < 0 || x >= lumWindowWidth || y >= lumWindowHeight) continue;
        found.push_back({x, y, t.em, t.quads->text});
    }
    return found;
}

bool FrameWords::largest(Spot& spot) {
    const Spot* best = nullptr;
    const std::vector<Spot> found = spots();
    for (const Spot& s : found)
        if (s.em > (best != nullptr ? best->em : 0)) best = &s;
    if (best == nullptr) return false;
    spot = *best;
    return true;
}
