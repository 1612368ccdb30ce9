#include "FrameText.h"

#include "lum.h"

#include <algorithm>
#include <cmath>

float FrameText::emPixels() const {
    const float w0 = m[11], w1 = m[7] * 80 + m[11];
    if (!(w0 > 0) || !(w1 > 0)) return 0;
    const float dx = ((m[4] * 80 + m[8]) / w1 - m[8] / w0) * lumWindowWidth * 0.5f;
    const float dy = ((m[5] * 80 + m[9]) / w1 - m[9] / w0) * lumWindowHeight * 0.5f;
    return std::sqrt(dx * dx + dy * dy);
}

void FrameText::eraseFont(std::vector<FrameText>& texts, const GlyphFont* font) {
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [font](const FrameText& e) { return e.font == font; }),
                texts.end());
}
