#include "ReadingPanel.h"

#include "GlyphFont.h"
#include "TextBatch.h"
#include "lum.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFontUnits = 80; // the font's em in its own units

// Light on dark: cream type on a near-black backing (about 15:1), the
// lookup's line in gold (over 10:1), the note in a light orange (over 9:1).
const float kBacking[3] = {0.10f, 0.09f, 0.12f};
const float kType[3] = {1.0f, 0.95f, 0.85f};
const float kFound[3] = {1.0f, 0.82f, 0.45f};
const float kNote[3] = {1.0f, 0.70f, 0.50f};
const float kMark[3] = {0.75f, 0.10f, 0.05f};

// Loads a matrix taking window pixels to clip coordinates, and the identity
// model-view; lumPopClipSpace gives the old ones back.
void pushPixels(int width, int height) {
    lumPushClipSpace();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float pixels[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    lumMatrixMode(GL_PROJECTION);
    lumLoadMatrixf(pixels);
    lumMatrixMode(GL_MODELVIEW);
}

void fillQuad(const float corners[8]) {
    const float strip[8] = {corners[0], corners[1], corners[2], corners[3],
                            corners[6], corners[7], corners[4], corners[5]};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, strip);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void fillBox(float left, float bottom, float right, float top) {
    const float corners[8] = {left, bottom, right, bottom, right, top, left, top};
    fillQuad(corners);
}

// The colour before the flat drawing, which glPopAttrib gives GL back: the
// CPU's copy is given it too.
float colourBefore[4];

// Draws in window pixels without depth, texture or lighting, blended.
void beginFlat(int width, int height) {
    lumCurrentColor(colourBefore);
    pushPixels(width, height);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void endFlat() {
    glPopAttrib();
    lumColor4fv(colourBefore);
    lumPopClipSpace();
}

} // namespace

std::vector<std::string> ReadingPanel::texts(const Page& page) {
    std::vector<std::string> shown{page.word};
    if (!page.found.empty()) shown.push_back(page.found);
    if (!page.note.empty()) shown.push_back(page.note);
    shown.push_back(page.definition.empty() ? "not in the dictionary" : page.definition);
    return shown;
}

void ReadingPanel::show(const Page& page) {
    mCorner = -1;
    mPage = page;
    mLines.clear();
    mLaidFont = nullptr;
}

void ReadingPanel::addLine(const std::string& text, float px, const float* ink, float x, float& y) {
    auto line = std::make_unique<Line>();
    line->text = text;
    line->px = px;
    line->ink = ink;
    line->x = x;
    y += px;
    line->baseline = y;
    y += px * 0.35f;
    mLines.push_back(std::move(line));
    mLines.back()->quads.text = mLines.back()->text.c_str();
}

// Lays text out in lines of at most inner pixels, broken at spaces, while
// they fit above bottom; the last one that fits ends in an ellipsis when text
// goes on.
void ReadingPanel::wrap(GlyphFont* font, const std::string& text, float px, const float* ink,
                        float inner, float& y, float bottom) {
    const float scale = px / kFontUnits;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (line.empty() || font->advance(longer.c_str()) * scale <= inner) {
            line = longer;
            continue;
        }
        if (y + px * 2.7f > bottom) {
            addLine(line + " …", px, ink, 0, y);
            return;
        }
        addLine(line, px, ink, 0, y);
        line = word;
    }
    if (!line.empty()) addLine(line, px, ink, 0, y);
}

void ReadingPanel::layOut(GlyphFont* font, int width, int height) {
    mLines.clear();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float title = std::clamp(h / 16, 28.0f, 64.0f);
    const float body = std::clamp(h / 44, 18.0f, 28.0f);
    const float pad = body;
    mWidth = std::min(w - 2 * pad, std::clamp(w * 0.38f, 320.0f, 760.0f));
    const float inner = mWidth - 2 * pad;
    // At most under half the window's height: a word the panel would cover
    // in the corners of one edge is clear of those of the other (a word held
    // still, its ring holding its turn, never turns out from under it).
    const float bottom = h * 0.45f - pad;
    float y = pad * 0.6f;
    const std::vector<std::string> shown = texts(mPage);
    addLine(shown.front(), title, kType, 0, y);
    size_t next = 1;
    if (!mPage.found.empty()) addLine(shown[next++], body, kFound, 0, y);
    if (!mPage.note.empty()) addLine(shown[next++], body, kNote, 0, y);
    wrap(font, shown.back(), body, kType, inner, y, bottom);
    // A title wider than the panel widens it, as far as the window lets it.
    for (const auto& line : mLines)
        mWidth = std::max(
            mWidth, std::min(w - 2 * pad,
                             font->advance(line->text.c_str()) * line->px / kFontUnits + 2 * pad));
    mHeight = y + pad * 0.6f;
    mLaidWidth = width;
    mLaidHeight = height;
    mLaidFont = font;
}

void ReadingPanel::draw(GlyphFont* font, float alpha, float awayX, float awayY, int width,
                        int height, const float* word) {
    if (font == nullptr || !(alpha > 0) || width <= 0 || height <= 0) return;
    if (mLaidFont != font || mLaidWidth != width || mLaidHeight != height)
        layOut(font, width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float margin = std::clamp(std::min(w, h) / 40, 8.0f, 32.0f);
    // The corners: 0 bottom left, 1 bottom right, 2 top left, 3 top right.
    const auto boxAt = [&](int corner, float box[4]) {
        box[0] = corner % 2 == 1 ? w - margin - mWidth : margin;
        box[3] = corner >= 2 ? h - margin : margin + mHeight;
        box[1] = box[3] - mHeight;
        box[2] = box[0] + mWidth;
    };
    // How much of the word's box (left, bottom, right, top) a panel there
    // would cover.
    const auto covers = [&](int corner) {
        float b[4];
        boxAt(corner, b);
        if (word == nullptr) return 0.0f;
        const float x = std::min(b[2], word[2]) - std::max(b[0], word[0]);
        const float y = std::min(b[3], word[3]) - std::max(b[1], word[1]);
        return x > 0 && y > 0 ? x * y : 0.0f;
    };
    // The corner farthest from the word, unless the panel would cover it
    // there; the corner it stands in stays while it covers nothing.
    const int farthest = (awayX < w / 2 ? 1 : 0) + (awayY < h / 2 ? 2 : 0);
    if (mCorner < 0 || covers(mCorner) > 0) {
        int best = farthest;
        for (int corner : {farthest, farthest ^ 1, farthest ^ 2, farthest ^ 3})
            if (covers(corner) < covers(best)) best = corner;
        mCorner = best;
    }
    boxAt(mCorner, mBox);
    const float left = mBox[0], top = mBox[3];

    beginFlat(width, height);
    lumColor4f(kBacking[0], kBacking[1], kBacking[2], alpha);
    fillBox(mBox[0], mBox[1], mBox[2], mBox[3]);
    glEnable(GL_TEXTURE_2D);
    const float pad = mLines.empty() ? 0 : mLines.back()->px;
    for (const auto& line : mLines) {
        lumColor4f(line->ink[0], line->ink[1], line->ink[2], alpha);
        lumLoadIdentity();
        // Whole pixels: the glyphs' texels then fall on the same pixels at
        // every place of the panel.
        lumTranslatef(std::round(left + pad + line->x), std::round(top - line->baseline), 0);
        const float scale = line->px / kFontUnits;
        lumScalef(scale, scale, 1);
        TextBatch::drawAlone(line->quads, font);
    }
    endFlat();
}

void ReadingPanel::drawMark(const float corners[8], float alpha, int width, int height) {
    if (!(alpha > 0)) return;
    beginFlat(width, height);
    // A band a few pixels wide around the quadrilateral, outside it: the
    // word itself stays as it is drawn. Each corner moves out along both of
    // its sides, so that the band is as wide along every side.
    float outer[8], inner[8];
    for (int i = 0; i < 4; i++) {
        float out[2] = {0, 0};
        for (const int j : {(i + 1) % 4, (i + 3) % 4}) {
            const float dx = corners[2 * i] - corners[2 * j],
                        dy = corners[2 * i + 1] - corners[2 * j + 1];
            const float length = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
            out[0] += dx / length;
            out[1] += dy / length;
        }
        inner[2 * i] = corners[2 * i] + out[0] * 2;
        inner[2 * i + 1] = corners[2 * i + 1] + out[1] * 2;
        outer[2 * i] = corners[2 * i] + out[0] * 5;
        outer[2 * i + 1] = corners[2 * i + 1] + out[1] * 5;
    }
    lumColor4f(kMark[0], kMark[1], kMark[2], alpha);
    for (int i = 0; i < 4; i++) {
        const int j = (i + 1) % 4;
        const float side[8] = {inner[2 * i], inner[2 * i + 1], inner[2 * j], inner[2 * j + 1],
                               outer[2 * j], outer[2 * j + 1], outer[2 * i], outer[2 * i + 1]};
        fillQuad(side);
    }
    endFlat();
}
