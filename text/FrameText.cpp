#include "FrameText.h"

#include "lum.h"

#include <algorithm>
#include <cmath>

namespace {

// The length in window pixels of 80 units from a text's origin along the
// column `axis` of its matrix m (0: x, 4: y); 0 where it lies behind the eye.
float pixelsAlong(const float* m, int axis) {
    const float w0 = m[11], w1 = m[axis + 3] * 80 + m[11];
    if (!(w0 > 0) || !(w1 > 0)) return 0;
    const float dx = ((m[axis] * 80 + m[8]) / w1 - m[8] / w0) * lumWindowWidth * 0.5f;
    const float dy = ((m[axis + 1] * 80 + m[9]) / w1 - m[9] / w0) * lumWindowHeight * 0.5f;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

float FrameText::emPixels() const {
    return pixelsAlong(m, 4);
}

float FrameText::baselinePixels() const {
    return pixelsAlong(m, 0);
}

void FrameText::eraseFont(std::vector<FrameText>& texts, const GlyphFont* font) {
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [font](const FrameText& e) { return e.font == font; }),
                texts.end());
}
