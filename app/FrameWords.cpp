#include "FrameWords.h"

#include "TextPicking.h"
#include "lum.h"

#include <cmath>
#include <cstdio>
#include <string>

const char* FrameWords::lines() {
    static std::string text;
    text.clear();
    const float width = static_cast<float>(lumWindowWidth);
    const float height = static_cast<float>(lumWindowHeight);
    for (const TextPicking::Shown& shown : TextPicking::shownTexts()) {
        if (!(shown.em >= kLeastEm) || shown.quads->text == nullptr) continue;
        float b[4];
        TextPicking::shownBounds(shown, b);
        if (!std::isfinite(b[0] + b[1] + b[2] + b[3])) continue;
        if (b[2] < 0 || b[3] < 0 || b[0] >= width || b[1] >= height) continue;
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "\t%.0f\t%.0f\t%.0f\t%.0f\n", b[0], height - b[3],
                      b[2] - b[0], b[3] - b[1]);
        text += shown.quads->text;
        text += numbers;
    }
    return text.c_str();
}
