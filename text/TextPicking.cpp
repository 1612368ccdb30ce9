#include "TextPicking.h"

#include "FrameText.h"
#include "PictureRecord.h"
#include "lum.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The box of a text's glyph quads in its own units: left, bottom, right, top;
// false when it has none.
bool glyphBox(const GlyphQuads& q, float box[4]) {
    if (q.count <= 0) return false;
    box[0] = box[2] = q.corners[0].x;
    box[1] = box[3] = q.corners[0].y;
    for (int i = 1; i < q.count * 4; i++) {
        box[0] = std::min(box[0], q.corners[i].x);
        box[2] = std::max(box[2], q.corners[i].x);
        box[1] = std::min(box[1], q.corners[i].y);
        box[3] = std::max(box[3], q.corners[i].y);
    }
    return true;
}

// The point of a text's plane that its matrix m takes to the normalised
// device point nx, ny (u, v in the text's units) and its depth there; false
// when the plane is seen edge on there or the point lies behind the eye.
bool planePoint(const float* m, float nx, float ny, float& u, float& v, float& depth) {
    const float a = m[0] - nx * m[3], b = m[4] - nx * m[7], e = nx * m[11] - m[8];
    const float c = m[1] - ny * m[3], d = m[5] - ny * m[7], f = ny * m[11] - m[9];
    const float det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    u = (e * d - b * f) / det;
    v = (a * f - e * c) / det;
    const float w = m[3] * u + m[7] * v + m[11];
    if (!(w > 0)) return false;
    depth = (m[2] * u + m[6] * v + m[10]) / w;
    return depth >= -1 && depth <= 1;
}

// A point of a text's plane in window pixels.
void windowPoint(const float* m, float u, float v, float* out) {
    const float w = m[3] * u + m[7] * v + m[11];
    out[0] = ((m[0] * u + m[4] * v + m[8]) / w + 1) * 0.5f * static_cast<float>(lumWindowWidth);
    out[1] = ((m[1] * u + m[5] * v + m[9]) / w + 1) * 0.5f * static_cast<float>(lumWindowHeight);
}

// The corners of a text's glyph box in window pixels: x, y four times,
// counter-clockwise from the bottom left.
void boxCorners(const float* m, const float* box, float* corners) {
    windowPoint(m, box[0], box[1], corners);
    windowPoint(m, box[2], box[1], corners + 2);
    windowPoint(m, box[2], box[3], corners + 4);
    windowPoint(m, box[0], box[3], corners + 6);
}

} // namespace

const GlyphQuads* TextPicking::textAt(float x, float y, float minEm) {
    const std::vector<FrameText>* shown = PictureRecord::shown();
    if (shown == nullptr || lumWindowWidth <= 0 || lumWindowHeight <= 0) return nullptr;
    const float nx = (x + 0.5f) * 2 / static_cast<float>(lumWindowWidth) - 1;
    const float ny = (y + 0.5f) * 2 / static_cast<float>(lumWindowHeight) - 1;
    const GlyphQuads* nearest = nullptr;
    float nearestDepth = 2;
    for (const FrameText& e : *shown) {
        float u, v, depth, box[4];
        if (!planePoint(e.m, nx, ny, u, v, depth) || !(depth < nearestDepth)) continue;
        if (!glyphBox(*e.quads, box)) continue;
        if (u < box[0] || u > box[2] || v < box[1] || v > box[3]) continue;
        if (!(e.emPixels() >= minEm)) continue;
        nearest = e.source;
        nearestDepth = depth;
    }
    return nearest;
}

const GlyphQuads* TextPicking::textAmong(const std::vector<Shown>& texts, float x, float y,
                                         float minEm, bool (*preferred)(const Shown&)) {
    if (lumWindowWidth <= 0 || lumWindowHeight <= 0) return nullptr;
    const float nx = (x + 0.5f) * 2 / static_cast<float>(lumWindowWidth) - 1;
    const float ny = (y + 0.5f) * 2 / static_cast<float>(lumWindowHeight) - 1;
    // The nearest of all there, and the nearest of the preferred.
    const GlyphQuads *nearest = nullptr, *nearestPreferred = nullptr;
    float nearestDepth = 2, preferredDepth = 2;
    for (const Shown& t : texts) {
        float u, v, depth;
        if (!(t.em >= minEm) || !planePoint(t.m, nx, ny, u, v, depth)) continue;
        if (u < t.box[0] || u > t.box[2] || v < t.box[1] || v > t.box[3]) continue;
        if (depth < nearestDepth) {
            nearest = t.quads;
            nearestDepth = depth;
        }
        if (preferred != nullptr && depth < preferredDepth && preferred(t)) {
            nearestPreferred = t.quads;
            preferredDepth = depth;
        }
    }
    return nearestPreferred != nullptr ? nearestPreferred : nearest;
}

std::vector<TextPicking::Shown> TextPicking::shownTexts() {
    std::vector<Shown> texts;
    const std::vector<FrameText>* shown = PictureRecord::shown();
    if (shown == nullptr) return texts;
    for (const FrameText& e : *shown) {
        Shown s{e.source, {}, {}, e.emPixels(), e.baselinePixels()};
        std::copy(e.m, e.m + 12, s.m);
        if (glyphBox(*e.quads, s.box)) texts.push_back(s);
    }
    return texts;
}

void TextPicking::shownBounds(const Shown& text, float bounds[4]) {
    float corners[8];
    boxCorners(text.m, text.box, corners);
    cornerBounds(corners, bounds);
}

void TextPicking::cornerBounds(const float corners[8], float bounds[4]) {
    bounds[0] = bounds[2] = corners[0];
    bounds[1] = bounds[3] = corners[1];
    for (int i = 2; i < 8; i += 2) {
        bounds[0] = std::min(bounds[0], corners[i]);
        bounds[2] = std::max(bounds[2], corners[i]);
        bounds[1] = std::min(bounds[1], corners[i + 1]);
        bounds[3] = std::max(bounds[3], corners[i + 1]);
    }
}

bool TextPicking::shownPlace(const GlyphQuads* quads, float corners[8], float* em) {
    const std::vector<FrameText>* shown = PictureRecord::shown();
    if (shown == nullptr) return false;
    for (const FrameText& e : *shown) {
        float box[4];
        if (e.source != quads || !glyphBox(*e.quads, box)) continue;
        boxCorners(e.m, box, corners);
        if (em != nullptr) *em = e.emPixels();
        return true;
    }
    return false;
}
