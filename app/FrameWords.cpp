#include "FrameWords.h"

#include "Reading.h"
#include "TextBatch.h"
#include "lum.h"

#include <cmath>
#include <cstdio>
#include <string>

const char* FrameWords::lines() {
    static std::string text;
    text.clear();
    const float height = static_cast<float>(lumWindowHeight);
    for (const TextBatch::Shown& shown : TextBatch::shownTexts()) {
        if (!Reading::offers(shown) || shown.quads->text == nullptr) continue;
        float b[4];
        TextBatch::shownBounds(shown, b);
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "\t%.0f\t%.0f\t%.0f\t%.0f\n", b[0], height - b[3],
                      b[2] - b[0], b[3] - b[1]);
        text += shown.quads->text;
        text += numbers;
    }
    return text.c_str();
}
