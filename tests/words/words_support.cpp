/*
 * Gives tests a real font, a dictionary loaded from disk and a record of what drawing code sends
 * to OpenGL. The font, the glyph font over it and the dictionary are built on first use and kept
 * for the whole process, so tests share them, while resetRegistries puts the helloApp globals back
 * before each WordsTest. captureFeedback turns OpenGL's feedback values into polygons in model
 * units, which perimeter and normal can then measure.
 */
#include "words_support.h"

#include "FtglGlyphFont.h"
#include "TextBatch.h"
#include "Vector.h"
#include "helloApp.h"
#include "lum.h"
#include "test_dict.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

const float half = 50000; // half the edge of the orthographic view box

} // namespace

FTFont* testFont() {
    static FTFont* font = [] {
        auto* f = new FTTextureFont(WS_FONT);
        if (f->Error() != 0 || !f->FaceSize(80, 72)) {
            ADD_FAILURE() << "cannot open " << WS_FONT;
            std::abort();
        }
        return static_cast<FTFont*>(f);
    }();
    return font;
}

GlyphFont* testGlyphFont() {
    static GlyphFont* font = new FtglGlyphFont(testFont());
    return font;
}

const std::vector<std::pair<std::string, std::string>>& testDefinitions() {
    static const std::vector<std::pair<std::string, std::string>> definitions = {
        {"cat", "a small feline"},
        {"feline", "of cats"},
        {"definition", "a statement of the meaning of a word"},
        {"word", "a unit of language"},
        {"small", "little"},
        {"of", "from"},
        {"a", "the first letter"},
    };
    return definitions;
}

Dictionary* testDictionary() {
    static Dictionary* dictionary = [] {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/words-test-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        char here[4096];
        const std::string previous = getcwd(here, sizeof here);
        // Neither the writer nor the Dictionary constructor is given a path, so both run with the
        // scratch directory as the current one.
        if (chdir(dir.c_str()) != 0) std::abort();
        writeDictionaryFiles(testDefinitions());
        auto* d = new Dictionary();
        // Going back comes before the removal, so the process is never left in a deleted
        // directory.
        if (chdir(previous.c_str()) != 0) std::abort();
        std::system(("rm -rf '" + dir + "'").c_str());
        return d;
    }();
    return dictionary;
}

void resetRegistries() {
    helloApp::wordPtr = 0;
    helloApp::newWordPtr = 0;
    helloApp::definedPtr = 0;
    helloApp::divideChance = 0.001f;
    helloApp::appFont = testGlyphFont();
}

void WordsTest::SetUp() {
    resetRegistries();
    dict = testDictionary();
}

std::vector<Polygon> captureFeedback(const std::function<void()>& drawing) {
    static std::vector<GLfloat> buffer(4 << 20);
    glViewport(0, 0, 1024, 768);
    lumMatrixMode(GL_PROJECTION);
    lumPushMatrix();
    lumLoadIdentity();
    lumOrtho(-half, half, -half, half, -half, half);
    lumMatrixMode(GL_MODELVIEW);
    lumPushMatrix();
    lumLoadIdentity();
    // Without lighting the captured colours are those the drawing set. The viewport and these
    // three switches stay changed after the call; only the matrices are restored.
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // OpenGL refuses a new feedback buffer once feedback mode is on, so this comes before
    // glRenderMode.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawing();
    TextBatch::flush(); // the words' glyphs of the drawing
    // Leaving feedback mode returns the number of values written, or a negative number on
    // overflow; the loop below then does not run and the result is empty.
    const GLint count = glRenderMode(GL_RENDER);
    lumMatrixMode(GL_PROJECTION);
    lumPopMatrix();
    lumMatrixMode(GL_MODELVIEW);
    lumPopMatrix();
    EXPECT_GE(count, 0) << "feedback buffer overflow";

    std::vector<Polygon> polygons;
    for (GLint i = 0; i < count;) {
        const auto token = static_cast<GLint>(buffer[i++]);
        if (token != GL_POLYGON_TOKEN) {
            // Other tokens have records of other lengths, so the position of the next record would
            // be unknown.
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        // A polygon is its token, its vertex count and seven values a vertex (x, y, z, r, g, b,
        // a): 23 values for a triangle.
        const auto n = static_cast<int>(buffer[i++]);
        Polygon polygon;
        for (int k = 0; k < n; k++, i += 7) {
            const GLfloat* v = &buffer[i];
            // Undoes the viewport and lumOrtho above, so 1024, 768 and half must agree with them.
            // Window x 768 gives 768 / 1024 * 100000 - 50000 = 25000; depth is negated because it
            // grows away from the viewer, so 0.25 gives z 25000.
            polygon.push_back({v[0] / 1024 * 2 * half - half, v[1] / 768 * 2 * half - half,
                               -(2 * v[2] - 1) * half, v[3], v[4], v[5], v[6]});
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

float perimeter(const Polygon& polygon) {
    float total = 0;
    for (size_t i = 0; i < polygon.size(); i++) {
        const Vertex& a = polygon[i];
        // The modulo joins the last vertex to the first, closing the outline.
        const Vertex& b = polygon[(i + 1) % polygon.size()];
        total += std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                           (a.z - b.z) * (a.z - b.z));
    }
    return total;
}

// Normalised cross product of the two edges leaving p[0]. It needs three vertices that are not in
// line, or the length is zero; (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
void normal(const Polygon& p, float out[3]) {
    const float u[3] = {p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
    const float v[3] = {p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
    const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    for (int i = 0; i < 3; i++)
        out[i] /= length;
}

std::vector<float> hsbColour(float hue, float saturation, float brightness, float alpha) {
    lumColorHsb(hue, saturation, brightness, alpha);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    std::vector<float> clamped;
    for (const float c : colour)
        clamped.push_back(std::fmin(1.0f, std::fmax(0.0f, c)));
    return clamped;
}
