// Shared by the word and ring tests: the real text font, a small dictionary
// built from files in a scratch directory, a clean registry, and a capture of
// what a drawing sends to OpenGL (through GL feedback, under an orthographic
// view in which feedback coordinates map back to model units).
#ifndef WORDS_SUPPORT_H
#define WORDS_SUPPORT_H

#include "Dictionary.h"
#include "Snake.h"
#include "Vector.h"
#include "Word.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FTFont;
class GlyphFont;

// The font at a face of 80 units, opened once (after the GL context exists).
FTFont* testFont();
// The same font as the words use it (helloApp::appFont).
GlyphFont* testGlyphFont();

// A dictionary loaded from "index.def"/"data.def" written for the given
// terms and definitions into a scratch directory. Built once per process.
Dictionary* testDictionary();

// The terms of testDictionary and their definitions.
const std::vector<std::pair<std::string, std::string>>& testDefinitions();

// Empties both registries and sets the font; what every word test starts from.
void resetRegistries();

struct Vertex {
    float x, y, z; // model units under an identity model-view matrix
    float r, g, b, a;
};
using Polygon = std::vector<Vertex>;

// Runs drawing under an orthographic view (identity model-view, wide enough
// that nothing is clipped) in feedback mode and returns the polygons drawn.
std::vector<Polygon> captureFeedback(const std::function<void()>& drawing);

// Sum of the edge lengths of a polygon, in model units.
float perimeter(const Polygon& polygon);
// Unit normal of a polygon (from its first three vertices).
void normal(const Polygon& polygon, float out[3]);

// The colour OpenGL makes current for an HSB colour, channels clamped to 0..1.
std::vector<float> hsbColour(float hue, float saturation, float brightness, float alpha);

// A fixture with clean registries, the font and the dictionary. The rings a
// test builds are its own: they go, with every ring grown from them, when the
// test ends.
class WordsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    Dictionary* dict = nullptr;

    // A ring that no word holds, freed with everything it grew at the end.
    Snake* own(Snake* snake) {
        mRings.emplace_back(snake);
        return snake;
    }
    // A first ring (no parent) of the given definition, owned by the test.
    Snake* ring(const char* definition) {
        return own(new Snake(definition, nullptr, 0, 0, 0, dict));
    }
    static Word* wordAt(Snake* snake, int i) {
        return static_cast<Word*>(snake->mWords->elementAt(i));
    }

  private:
    std::vector<std::unique_ptr<Snake>> mRings;
};

#endif
