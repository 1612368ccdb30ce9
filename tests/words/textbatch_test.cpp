#include "GlyphFont.h"
#include "PictureRecord.h"
#include "TextBatch.h"
#include "words_support.h"

#include "lum.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

const float half = 50000; // half the edge of the orthographic view box

// Everything feedback tells of a vertex: position in model units, colour and
// texture coordinates.
struct Corner {
    float x, y, z, r, g, b, a, s, t;
};
using Polygons = std::vector<std::vector<Corner>>;

// Runs drawing in feedback mode (positions, colours and texture coordinates)
// under an identity model-view and an orthographic box that clips nothing,
// unlit, as the application draws its words.
Polygons feedbackOf(const std::function<void()>& drawing) {
    static std::vector<GLfloat> buffer(1 << 20);
    glViewport(0, 0, 1024, 768);
    lumMatrixMode(GL_PROJECTION);
    lumPushMatrix();
    lumLoadIdentity();
    lumOrtho(-half, half, -half, half, -half, half);
    lumMatrixMode(GL_MODELVIEW);
    lumPushMatrix();
    lumLoadIdentity();
    glDisable(GL_LIGHTING);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawing();
    const GLint count = glRenderMode(GL_RENDER);
    lumMatrixMode(GL_PROJECTION);
    lumPopMatrix();
    lumMatrixMode(GL_MODELVIEW);
    lumPopMatrix();
    EXPECT_GE(count, 0) << "feedback buffer overflow";
    Polygons polygons;
    for (GLint i = 0; i < count;) {
        if (static_cast<GLint>(buffer[i++]) != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "not a polygon";
            break;
        }
        const int n = static_cast<int>(buffer[i++]);
        std::vector<Corner> polygon;
        for (int k = 0; k < n; k++, i += 12) {
            const GLfloat* v = &buffer[i];
            polygon.push_back({v[0] / 1024 * 2 * half - half, v[1] / 768 * 2 * half - half,
                               -(2 * v[2] - 1) * half, v[4], v[5], v[6], v[7], v[8], v[9]});
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

// A placement with turn, tilt, scale and shift, as a word's matrix has.
void place(float turn, float scale) {
    lumTranslatef(120, -340, 25);
    lumRotatef(turn, 0.3f, 0.5f, 0.8f);
    lumScalef(scale, scale, scale);
}

void expectSame(const Polygons& drawn, const Polygons& reference, const std::string& what) {
    ASSERT_EQ(drawn.size(), reference.size()) << what;
    for (size_t p = 0; p < drawn.size(); p++) {
        ASSERT_EQ(drawn[p].size(), reference[p].size()) << what << " polygon " << p;
        for (size_t k = 0; k < drawn[p].size(); k++) {
            const Corner &d = drawn[p][k], &r = reference[p][k];
            const std::string where = what + " polygon " + std::to_string(p);
            EXPECT_NEAR(d.x, r.x, 0.05) << where;
            EXPECT_NEAR(d.y, r.y, 0.05) << where;
            EXPECT_NEAR(d.z, r.z, 0.05) << where;
            EXPECT_NEAR(d.s, r.s, 1e-6) << where;
            EXPECT_NEAR(d.t, r.t, 1e-6) << where;
            EXPECT_FLOAT_EQ(d.r, r.r) << where;
            EXPECT_FLOAT_EQ(d.g, r.g) << where;
            EXPECT_FLOAT_EQ(d.b, r.b) << where;
            EXPECT_FLOAT_EQ(d.a, r.a) << where;
        }
    }
}

// The batch draws each text as the font would, glyph for glyph: kerned pairs,
// characters of several bytes, glyphs without ink, a long text, a text the
// font has no glyphs for, and an empty one. The texts are captured while the
// caller itself records feedback.
TEST(TextBatch, DrawsEveryTextAsTheFontDoes) {
    FTFont* font = testFont();
    GlyphFont* glyphs = testGlyphFont();
    const std::vector<std::string> texts = {
        "cat", "AVATAR,WAVE;To",     "na\xc3\xafve-caf\xc3\xa9\xc3\x9f",
        "a b", std::string(79, 'W'), "\xe4\xb8\xad\xe6\x96\x87",
        ""};
    for (const std::string& text : texts) {
        GlyphQuads quads;
        quads.text = text.c_str();
        const auto draw = [&](bool batched) {
            return feedbackOf([&] {
                place(37, 0.6f);
                lumColor4f(0.2f, 0.45f, 0.7f, 0.55f);
                if (batched) {
                    TextBatch::add(quads, glyphs);
                    TextBatch::flush();
                } else {
                    font->Render(text.c_str());
                }
            });
        };
        const Polygons reference = draw(false);
        expectSame(draw(true), reference, "\"" + text + "\", first draw");
        EXPECT_GE(quads.count, 0);
        // Drawn again from the quads kept from the first capture.
        expectSame(draw(true), reference, "\"" + text + "\", later draw");
    }
}

// Texts come out in the order added, each with its own matrix and colour; a
// flush empties the batch and leaves the matrix, colour and enables as they
// were.
TEST(TextBatch, DrawsInOrderAddedAndLeavesTheStateAlone) {
    FTFont* font = testFont();
    GlyphFont* glyphs = testGlyphFont();
    GlyphQuads first, second;
    first.text = "of";
    second.text = "cats";
    const auto drawBoth = [&](bool batched) {
        return feedbackOf([&] {
            lumPushMatrix();
            place(10, 1.0f);
            lumColor4f(1, 0, 0, 1);
            batched ? TextBatch::add(first, glyphs) : (void)font->Render(first.text);
            lumPopMatrix();
            place(200, 2.5f);
            lumColor4f(0, 0, 1, 0.25f);
            batched ? TextBatch::add(second, glyphs) : (void)font->Render(second.text);
            if (batched) TextBatch::flush();
        });
    };
    const Polygons reference = drawBoth(false);
    ASSERT_FALSE(reference.empty());
    expectSame(drawBoth(true), reference, "two texts");

    GLfloat matrixBefore[16], matrixAfter[16], colourAfter[4], projectionBefore[16],
        projectionAfter[16];
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore);
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    const Polygons drawn = feedbackOf([&] {
        lumColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        TextBatch::add(first, glyphs);
        TextBatch::flush();
        TextBatch::flush(); // nothing left to draw
        glGetFloatv(GL_CURRENT_COLOR, colourAfter);
    });
    EXPECT_EQ(drawn.size(), feedbackOf([&] { font->Render(first.text); }).size());
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter);
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(matrixBefore[i], matrixAfter[i]);
        EXPECT_EQ(projectionBefore[i], projectionAfter[i]);
    }
    EXPECT_FLOAT_EQ(colourAfter[0], 0.1f);
    EXPECT_FLOAT_EQ(colourAfter[3], 0.4f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// The batch's picture is the font's own, pixel for pixel but for rounding,
// in the application's perspective view with its depth test: texts turned,
// tilted and scaled, overlapping, in the rings' colour (whose blue falls half
// way between two levels, so that any error in the colour a fragment gets
// shows) and in a fading one.
TEST(TextBatch, DrawsTheSamePixelsAsTheFont) {
    FTFont* font = testFont();
    GlyphFont* glyphs = testGlyphFont();
    const int width = 1024, height = 768;
    const char* texts[] = {"meaning", "of a word", "AVATAR,WAVE;To", "na\xc3\xafve"};
    GlyphQuads quads[4];
    const auto picture = [&](bool batched) {
        std::vector<unsigned char> pixels(width * height * 3);
        lumOpenOrvaFrame();
        glClearColor(1.0f, 0.89f, 0.69f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        lumTranslatef(width * 0.5f, height * 0.5f, 0);
        for (int i = 0; i < 4; i++) {
            lumPushMatrix();
            lumRotatef(40.0f * i - 50, 0, 0, 1);
            lumTranslatef(-150, 60.0f * i - 40, 30.0f * i);
            lumRotatef(25.0f * i - 30, 1, 0, 0);
            lumRotatef(20.0f * i + 10, 0, 1, 0);
            lumScalef(0.9f + 0.3f * i, 0.9f + 0.3f * i, 1);
            lumColorHsb(0.6f, 0.7f, 0.7f, i == 3 ? 0.55f : 1.0f);
            quads[i].text = texts[i];
            batched ? TextBatch::add(quads[i], glyphs) : (void)font->Render(texts[i]);
            lumPopMatrix();
        }
        if (batched) TextBatch::flush();
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        lumCloseOrvaFrame();
        return pixels;
    };
    const std::vector<unsigned char> reference = picture(false), drawn = picture(true);
    int covered = 0, differing = 0, most = 0;
    for (size_t i = 0; i < reference.size(); i += 3) {
        bool background = true;
        int difference = 0;
        for (int c = 0; c < 3; c++) {
            background = background && reference[i + c] == drawn[i + c] &&
                         std::abs(reference[i + c] - (c == 0   ? 255
                                                      : c == 1 ? 227
                                                               : 176)) <= 1;
            difference = std::max(difference, std::abs(reference[i + c] - drawn[i + c]));
        }
        covered += !background;
        differing += difference > 0;
        most = std::max(most, difference);
    }
    ASSERT_GT(covered, 5000);
    EXPECT_LE(differing, covered / 1000) << "of " << covered << " pixels of text";
    EXPECT_LE(most, 3);
}

// A clip matrix that leaves the frame's picture as it is.
const float kSameClip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The batch holds no text that has gone: quads freed after their flush are
// not drawn again by redraw, and quads freed before the flush are not drawn
// by it (in the sanitizer build either would be a use after free).
TEST(TextBatch, ForgetsTextsThatGo) {
    GlyphFont* glyphs = testGlyphFont();
    const auto addCat = [glyphs](GlyphQuads& quads) {
        quads.text = "cat";
        place(37, 0.6f);
        TextBatch::add(quads, glyphs);
    };
    auto kept = std::make_unique<GlyphQuads>();
    const size_t cat = feedbackOf([&] {
                           addCat(*kept);
                           TextBatch::flush();
                       }).size();
    ASSERT_GT(cat, 0u);
    EXPECT_EQ(feedbackOf([] { PictureRecord::redraw(nullptr, kSameClip); }).size(), cat);
    kept.reset();
    EXPECT_TRUE(feedbackOf([] { PictureRecord::redraw(nullptr, kSameClip); }).empty());

    EXPECT_TRUE(feedbackOf([&] {
                    {
                        GlyphQuads gone;
                        addCat(gone);
                    }
                    TextBatch::flush();
                }).empty());
}

// A font over the test font that counts the characters whose shapes it is
// asked for.
class CountingFont : public GlyphFont {
  public:
    size_t asked = 0;

    float advance(const char* text) override { return testGlyphFont()->advance(text); }
    float characterAdvance(const char* text) override {
        return testGlyphFont()->characterAdvance(text);
    }
    bool capture(const std::vector<std::string>& characters, std::vector<Shape>& shapes) override {
        asked += characters.size();
        return testGlyphFont()->capture(characters, shapes);
    }
};

// The batch asks a font for each shape once and keeps it; a font that goes
// takes its shapes along, so that a font made later at the same address asks
// for its own rather than drawing the glyphs of the one before.
TEST(TextBatch, ForgetsTheShapesOfAFontThatGoes) {
    alignas(CountingFont) unsigned char storage[sizeof(CountingFont)];
    for (int round = 0; round < 2; round++) {
        auto* font = new (storage) CountingFont();
        for (int text = 0; text < 2; text++) {
            GlyphQuads quads;
            quads.text = "cab";
            TextBatch::add(quads, font);
            TextBatch::flush();
            EXPECT_GT(quads.count, 0) << "round " << round;
        }
        EXPECT_EQ(font->asked, 3u) << "round " << round; // c, a and b, once each
        font->~CountingFont();
    }
}

} // namespace
