/*
 * Checks how a definition becomes a ring of words and how the ring behaves as it is drawn.
 * Building a ring already lays out its words, so the layout tests work out arcs, weights and radii
 * from the definition and the font's advances and compare them with the fields of the ring and its
 * words. The drawing tests run a draw inside captureFeedback and examine the polygons it returns.
 * Tests that go through several definitions reset the global registries before each one, as every
 * ring adds its words to them.
 */
#include "words_support.h"

#include "TextBatch.h"
#include "helloApp.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using SnakeTest = WordsTest;

// The words of a definition cut at spaces, as the ring should show them.
std::vector<std::string> spaceSeparated(const std::string& definition) {
    std::vector<std::string> words;
    std::string current;
    // The added space closes the last word. Only spaces cut, so "cat\tdog mouse\nrat" gives two
    // words.
    for (const char c : definition + " ") {
        if (c != ' ') {
            current += c;
        } else if (!current.empty()) {
            words.push_back(current);
            current.clear();
        }
    }
    return words;
}

// Checks that the ring's arcs tile 360 down to 20 degrees, each in proportion
// to its width, and that the radius follows the total width.
void expectArcsInProportion(Snake* snake, const std::vector<float>& widths) {
    float total = 0;
    for (const float w : widths)
        total += w;
    ASSERT_EQ(snake->mWords->size(), static_cast<int>(widths.size()));
    float previousEnd = 360.0f;
    for (size_t i = 0; i < widths.size(); i++) {
        const Word* word = static_cast<Word*>(snake->mWords->elementAt(static_cast<int>(i)));
        EXPECT_FLOAT_EQ(word->mStartTheta, previousEnd) << i;
        // The words share 360 - 20 = 340 degrees. Widths of 3 and 1 would give arcs of 255 and 85
        // degrees: 360 to 105, then 105 to 20.
        EXPECT_NEAR(word->mStartTheta - word->mEndTheta, 340.0f * widths[i] / total, 2e-3) << i;
        // The middle of the arc as a fraction of a full turn, hence 2 * 360; it falls from word to
        // word along the ring.
        EXPECT_FLOAT_EQ(word->mAround, (word->mStartTheta + word->mEndTheta) / 720.0f) << i;
        EXPECT_FLOAT_EQ(word->mPhase, word->mStartTheta * 1.8f) << i;
        EXPECT_EQ(word->mParent, snake);
        EXPECT_TRUE(std::isfinite(word->mAround));
        previousEnd = word->mEndTheta;
    }
    EXPECT_NEAR(previousEnd, 20.0f, 1e-3);
    // The total width is taken as the circumference and the radius is cut to a whole number. A new
    // ring starts at four times that and contracts as it is drawn.
    EXPECT_EQ(snake->mFinalRadius, static_cast<int>(total / (2 * M_PI)));
    EXPECT_EQ(snake->mRadius, 4 * snake->mFinalRadius);
}

TEST_F(SnakeTest, ArcsFollowTheWeightedWidthsOfTheWords) {
    // Extra spaces make no words but count in the length, raising every weight.
    for (const std::string definition :
         {"a statement of the meaning of a word", "  a statement   of the meaning of a word ",
          "cat\tdog mouse\nrat"}) {
        SCOPED_TRACE(definition);
        resetRegistries();
        Snake* snake = ring(definition.c_str());
        const std::vector<std::string> words = spaceSeparated(definition);
        EXPECT_EQ(snake->mDefLen, static_cast<int>(definition.size()));
        std::vector<float> widths;
        size_t accumulated = 0;
        for (size_t i = 0; i < words.size(); i++) {
            // A word's own letters count before its weight is taken, but the spaces passed do not.
            // In "a statement of the meaning of a word", 36 bytes with 29 letters, the weight
            // falls from 1 - 1/36 = 0.97 to 1 - 29/36 = 0.19, so the spaces are what keeps the
            // last word's weight above zero.
            accumulated += words[i].size();
            const float weight = 1.0f - float(accumulated) / float(definition.size());
            widths.push_back(testFont()->Advance(words[i].c_str()) * weight);
            EXPECT_STREQ(wordAt(snake, static_cast<int>(i))->mText, words[i].c_str());
        }
        expectArcsInProportion(snake, widths);
        EXPECT_EQ(helloApp::newWordPtr, static_cast<int>(words.size()));
    }
}

TEST_F(SnakeTest, EmptyDefinitionGivesTheEmptyRing) {
    for (const char* definition : {"", " ", "     "}) {
        resetRegistries();
        Snake* snake = ring(definition);
        ASSERT_EQ(snake->mWords->size(), 1) << '"' << definition << '"';
        const Word* word = wordAt(snake, 0);
        EXPECT_STREQ(word->mText, "Empty");
        EXPECT_FLOAT_EQ(word->mStartTheta, 360.0f);
        EXPECT_FLOAT_EQ(word->mEndTheta, 20.0f);
        EXPECT_FLOAT_EQ(word->mAround, 380.0f / 720.0f);
        EXPECT_EQ(snake->mFinalRadius, 36); // 226.719 / 2 pi
        EXPECT_EQ(snake->mRadius, 144);
        EXPECT_EQ(helloApp::newWordPtr, 1);
    }
}

TEST_F(SnakeTest, ContractsOverTwentyOneDrawsThenSettles) {
    Snake* snake = ring("a small feline");
    // Set by hand, in the usual ratio of four, so that the radii below do not depend on the font.
    snake->mFinalRadius = 100;
    snake->mRadius = 400;
    // Each draw takes off two fifths of the distance left and cuts the result to a whole number:
    // 400 - 0.4 * 300 = 280, then 280 - 0.4 * 180 = 208, then 208 - 0.4 * 108 = 164.8, kept as
    // 164.
    const int radii[] = {280, 208, 164, 138, 122, 113, 107, 104, 102, 101, 100};
    GLfloat before[16], after[16];
    GLint depthBefore, depthAfter;
    for (int draw = 1; draw <= 30; draw++) {
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        snake->draw();
        TextBatch::flush();
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        // Compared bit for bit: turning back by opposite rotations could leave rounding errors
        // that build up over the frames.
        EXPECT_EQ(0, std::memcmp(before, after, sizeof before)) << draw;
        EXPECT_EQ(depthBefore, depthAfter) << draw;
        EXPECT_EQ(snake->mRadius, draw <= 11 ? radii[draw - 1] : 100) << draw;
        // The radius arrives at draw 11, but the ring counts as developing through draw 21; draw
        // 22 clears the flag and leaves the counter at 21.
        EXPECT_EQ(snake->mDeveloping, draw <= 21) << draw;
        EXPECT_EQ(snake->mDevelopCounter, draw <= 21 ? draw : 21) << draw;
        EXPECT_FLOAT_EQ(snake->mCircleOffset, static_cast<float>(draw));
    }
}

TEST_F(SnakeTest, RingsNestFiveDeepAndFadeWithDepth) {
    Snake* parent = nullptr;
    for (int depth = 1; depth <= 5; depth++) {
        Snake* snake = own(new Snake("a small feline", parent, 0.5f, 10.0f * depth, 0, dict));
        EXPECT_EQ(snake->mDepth, depth);
        EXPECT_EQ(snake->mParent, parent);
        EXPECT_FLOAT_EQ(snake->mXRot, 10.0f * depth);
        EXPECT_EQ(snake->mText, nullptr);
        const auto polygons = captureFeedback([snake] { snake->draw(); });
        ASSERT_FALSE(polygons.empty());
        // Opacity drops by 0.15 a level, from 1 at depth 1 to 0.4 at depth 5. Naming a parent does
        // not hang the ring on one of its words, so each draw shows a single depth.
        const auto expected = hsbColour(0.6f, 0.7f, 0.7f, 1.0f - (depth - 1) * 0.15f);
        for (int i = 0; i < snake->mWords->size(); i++)
            EXPECT_EQ(wordAt(snake, i)->mDepth, depth);
        for (const Polygon& p : polygons) {
            EXPECT_NEAR(p[0].b, expected[2], 1e-3);
            EXPECT_NEAR(p[0].a, expected[3], 1e-3) << "depth " << depth;
        }
        parent = snake;
    }
}

TEST_F(SnakeTest, ReplaceAttachesOnlyToItsOwnWords) {
    Snake* snake = ring("a small feline");
    Snake* other = ring("a small feline");
    Snake* child = new Snake("of cats", snake, 0.5f, 0, 0, dict);
    // This word has the same text and position as the one in snake, so only a match on the word
    // object itself can turn it down.
    snake->replace(wordAt(other, 1), child);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(wordAt(snake, i)->mChild, nullptr);
        EXPECT_EQ(wordAt(other, i)->mChild, nullptr);
    }
    snake->replace(wordAt(snake, 1), child);
    EXPECT_EQ(wordAt(snake, 0)->mChild, nullptr);
    EXPECT_EQ(wordAt(snake, 1)->mChild, child);
    EXPECT_EQ(wordAt(snake, 2)->mChild, nullptr);
}

// A plain word's text lands on its ring: turned to the middle of its arc, out
// at the radius, wobbling along z, scaled and centred on its place.
TEST_F(SnakeTest, WordsAreDrawnOnTheirArc) {
    Snake* snake = ring("a statement of the meaning of a word");
    Word* word = wordAt(snake, 1);
    const auto reference = captureFeedback([] { testFont()->Render("statement"); });
    // Drawn without its ring, so the ring's contraction does not move it. The expected place is
    // computed after the draw, from the fields as the draw left them.
    const auto polygons = captureFeedback([word] { word->draw(); });
    ASSERT_EQ(polygons.size(), reference.size());
    const double angle = (word->mStartTheta + word->mEndTheta) * 0.5 * M_PI / 180;
    const double radius = snake->mRadius;
    // At most a tenth of the radius, and less for words early in the ring, where mAround is nearer
    // 1.
    const double wobble =
        std::sin(2 * word->mPhase * M_PI / 180) * radius * 0.1 * (1 - word->mAround);
    const double scale = word->mAround;
    const double length = testFont()->Advance("statement");
    for (size_t i = 0; i < polygons.size(); i++) {
        for (size_t k = 0; k < polygons[i].size(); k++) {
            const double x = (reference[i][k].x - length / 2) * scale;
            const double y = reference[i][k].y * scale + radius;
            EXPECT_NEAR(polygons[i][k].x, x * std::cos(angle) - y * std::sin(angle), 0.05);
            EXPECT_NEAR(polygons[i][k].y, x * std::sin(angle) + y * std::cos(angle), 0.05);
            EXPECT_NEAR(polygons[i][k].z, wobble, 0.05);
        }
    }
}

// ---------------------------------------------------------------------------
// Definitions that the layout has to survive.

bool allFinite(const std::vector<Polygon>& polygons) {
    // An empty list passes too, so this does not show that anything was drawn.
    for (const Polygon& p : polygons) {
        for (const Vertex& v : p) {
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
        }
    }
    return true;
}

// The usual weight of a lone word would be 1 - 3/3 = 0 for "cat", leaving a total width of zero to
// divide by; the plain width avoids that.
TEST_F(SnakeTest, ASingleWordIsLaidOutByItsPlainWidth) {
    // A tab stays inside its word and has no glyph of its own in the font.
    for (const char* definition : {"cat", "\t"}) {
        SCOPED_TRACE(definition);
        resetRegistries();
        Snake* snake = ring(definition);
        ASSERT_EQ(snake->mWords->size(), 1);
        const Word* word = wordAt(snake, 0);
        EXPECT_FLOAT_EQ(word->mStartTheta, 360.0f);
        EXPECT_FLOAT_EQ(word->mEndTheta, 20.0f);
        EXPECT_FLOAT_EQ(word->mAround, 380.0f / 720.0f);
        EXPECT_EQ(snake->mFinalRadius,
                  static_cast<int>(testFont()->Advance(word->mText) / (2 * M_PI)));
        for (int frame = 0; frame < 25; frame++) {
            EXPECT_TRUE(allFinite(captureFeedback([snake] { snake->draw(); })));
        }
    }
    // The equality above would also hold with both sides at zero.
    EXPECT_GT(ring("cat")->mFinalRadius, 0);
}

TEST_F(SnakeTest, KeepsTheFirstFourThousandWords) {
    std::string definition;
    for (int i = 0; i < 5000; i++)
        definition += "w" + std::to_string(i) + " ";
    Snake* snake = ring(definition.c_str());
    ASSERT_EQ(snake->mWords->size(), 4000);
    EXPECT_STREQ(wordAt(snake, 0)->mText, "w0");
    EXPECT_STREQ(wordAt(snake, 3999)->mText, "w3999");
    EXPECT_FLOAT_EQ(wordAt(snake, 0)->mStartTheta, 360.0f);
    // The 340 degrees are shared among the kept words only, so the last of them still closes the
    // ring.
    EXPECT_NEAR(wordAt(snake, 3999)->mEndTheta, 20.0f, 1e-3);
    EXPECT_EQ(helloApp::newWordPtr, 4000);
    EXPECT_GT(snake->mFinalRadius, 0);
}

TEST_F(SnakeTest, LongWordsAreCutToSeventyNineBytes) {
    const std::string ascii(200, 'x');
    std::string accented;
    for (int i = 0; i < 100; i++)
        accented += "\xc3\xa9";
    const std::string definition = "a " + ascii + " " + accented + " b";
    Snake* snake = ring(definition.c_str());
    ASSERT_EQ(snake->mWords->size(), 4);
    EXPECT_EQ(std::string(wordAt(snake, 1)->mText), ascii.substr(0, 79));
    // The 79th byte would be the first half of a two-byte letter, so the cut falls back to 78
    // bytes, 39 whole letters.
    EXPECT_EQ(std::string(wordAt(snake, 2)->mText), accented.substr(0, 78));
    // The weights still count the whole words of the definition.
    EXPECT_EQ(snake->mDefLen, static_cast<int>(definition.size()));
    const float weight = 1.0f - 1.0f / float(definition.size());
    // Advances come from the cut texts, weights from the full lengths. The definition has 405
    // bytes and the letters add up to 1, 201, 401 and 402, so the last word still weighs 3/405.
    EXPECT_NEAR(360.0f - wordAt(snake, 0)->mEndTheta,
                340.0f * testFont()->Advance("a") * weight /
                    (testFont()->Advance("a") * weight +
                     testFont()->Advance(wordAt(snake, 1)->mText) *
                         (1.0f - 201.0f / float(definition.size())) +
                     testFont()->Advance(wordAt(snake, 2)->mText) *
                         (1.0f - 401.0f / float(definition.size())) +
                     testFont()->Advance("b") * (1.0f - 402.0f / float(definition.size()))),
                1e-3);
    EXPECT_TRUE(allFinite(captureFeedback([snake] { snake->draw(); })));
}

TEST_F(SnakeTest, InvalidUtf8IsReplacedBeforeItReachesTheFont) {
    Snake* snake = ring("caf\xe9 \xff\xfe \xe6\x97 ok \xe6\x97\xa5");
    ASSERT_EQ(snake->mWords->size(), 5);
    // Each bad byte becomes one question mark, so a three-byte character missing its last byte
    // gives two. The complete one at the end passes unchanged.
    const char* expected[] = {"caf?", "??", "??", "ok", "\xe6\x97\xa5"};
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(wordAt(snake, i)->mText, expected[i]);
    // Each word draws exactly the glyphs of its repaired text.
    for (int i = 0; i < 5; i++) {
        Word* word = wordAt(snake, i);
        const auto drawn = captureFeedback([word] { word->draw(); });
        const auto reference = captureFeedback([i, &expected] { testFont()->Render(expected[i]); });
        EXPECT_EQ(drawn.size(), reference.size()) << i;
        EXPECT_TRUE(allFinite(drawn));
    }
}

} // namespace
