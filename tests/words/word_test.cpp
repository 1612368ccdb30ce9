#include "words_support.h"

#include "TextBatch.h"
#include "helloApp.h"
#include "lum.h"

#include <FTGL/ftgl.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

using WordTest = WordsTest;

// What one frame of a word looked like, from the first of its polygons.
struct Look {
    size_t polygons; // all polygons of the frame, the child's included
    float scale;     // size relative to the text drawn at scale 1
    float normalZ;   // |z| of the text's normal: 1 untilted
    Vertex colour;
};

class WordLife : public WordTest {
  protected:
    Snake* snake = nullptr;
    Word* word = nullptr;
    std::vector<Polygon> reference; // the word's text drawn at scale 1

    void SetUp() override {
        WordTest::SetUp();
        snake = ring("the cat sleeps");
        word = wordAt(snake, 1);
        reference = captureFeedback([this] { testFont()->Render(word->mText); });
        helloApp::wordPtr = helloApp::newWordPtr;
    }

    Look frame() {
        const auto polygons = captureFeedback([this] { word->draw(); });
        EXPECT_GE(polygons.size(), reference.size());
        if (polygons.empty()) return {0, 0, 0, {}};
        float n[3];
        normal(polygons[0], n);
        return {polygons.size(), perimeter(polygons[0]) / perimeter(reference[0]), std::fabs(n[2]),
                polygons[0][0]};
    }

    void expectLook(const Look& look, float hue, float alpha, float scale, float rotX, float rotY) {
        const auto rgba = hsbColour(hue, 0.7f, 0.7f, alpha);
        EXPECT_NEAR(look.colour.r, rgba[0], 2e-3);
        EXPECT_NEAR(look.colour.g, rgba[1], 2e-3);
        EXPECT_NEAR(look.colour.b, rgba[2], 2e-3);
        EXPECT_NEAR(look.colour.a, rgba[3], 2e-3);
        EXPECT_NEAR(look.scale, std::fabs(scale), 1e-3 * std::fabs(scale) + 1e-4);
        const double toRad = M_PI / 180;
        EXPECT_NEAR(look.normalZ, std::fabs(std::cos(rotX * toRad) * std::cos(rotY * toRad)), 2e-3);
    }
};

TEST_F(WordLife, PickDeathDivisionDevelopmentAndSettling) {
    const float base = word->mAround > 0.2f ? word->mAround : 0.2f;
    const size_t own = reference.size();
    expectLook(frame(), 0.6f, 1.0f, base, 0, 0);

    // Picking under the application's chance figure, with a fixed seed: the
    // number of offers and both tilts follow from the generator.
    const unsigned seed = 20240601;
    lumSrand(seed);
    int expectedOffers = 1;
    while (!(lumRandomf() > 1.0 - 0.0005))
        expectedOffers++;
    const float rotX = lumRandomf() * 360.0f;
    const float rotY = lumRandomf() * 360.0f;
    lumSrand(seed);
    helloApp::divideChance = 0.0005f;
    int offers = 0;
    while (!word->mMarkedForDeath && offers < 1000000) {
        word->maybeDivide();
        offers++;
    }
    EXPECT_EQ(offers, expectedOffers);
    EXPECT_FLOAT_EQ(word->mNewSnakeRotX, rotX);
    EXPECT_FLOAT_EQ(word->mNewSnakeRotY, rotY);
    EXPECT_EQ(word->mDeathCount, 0);
    ASSERT_EQ(helloApp::definedPtr, 1);
    EXPECT_EQ(helloApp::definedWords[0], word->mText);

    // Death phase: 21 frames, growing, fading, green, tilted; the last divides.
    for (int k = 0; k <= 20; k++) {
        SCOPED_TRACE("death frame " + std::to_string(k));
        EXPECT_EQ(word->mDeathCount, k);
        const Look look = frame();
        expectLook(look, 0.3f, std::fmax(1.0f - 0.05f * k, 0.2f), base + 0.5f * k, rotX, rotY);
        EXPECT_EQ(look.polygons, own); // the child, if any, is not drawn yet
        EXPECT_EQ(word->mChild == nullptr, k < 20);
    }
    Snake* child = word->mChild;
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(word->mMarkedForDeath);
    EXPECT_FLOAT_EQ(word->mNewHue, 0.3f);
    EXPECT_EQ(child->mParent, snake);
    EXPECT_EQ(child->mDepth, 2);
    EXPECT_FLOAT_EQ(child->mXRot, rotX);
    EXPECT_FLOAT_EQ(child->mYRot, rotY);
    EXPECT_FLOAT_EQ(child->mAround, word->mAround);
    EXPECT_TRUE(child->mDeveloping);
    EXPECT_EQ(child->mDevelopCounter, 0);
    ASSERT_EQ(child->mWords->size(), 3); // "a small feline"
    EXPECT_EQ(helloApp::newWordPtr, 6);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(helloApp::allWords[3 + i], wordAt(child, i));

    // Development: the child is drawn and contracts while the word shrinks
    // back, regains its opacity, straightens and flickers towards 0.2.
    float hue = 0.3f, tiltX = rotX, tiltY = rotY;
    const int startRadius = child->mRadius;
    for (int c = 0; c <= 21; c++) {
        SCOPED_TRACE("development frame " + std::to_string(c));
        tiltX *= 0.8f;
        tiltY *= 0.8f;
        const Look look = frame();
        expectLook(look, hue, std::fmax(0.05f * c, 0.2f), base + (20 - c) * 0.5f, tiltX, tiltY);
        EXPECT_GT(look.polygons, own);
        hue = (0.2f - hue) * 0.8f + 0.2f;
        EXPECT_EQ(child->mDevelopCounter, std::min(c + 1, 21));
        EXPECT_EQ(child->mDeveloping, c < 21);
        if (c == 0) {
            EXPECT_EQ(child->mRadius, static_cast<int>((startRadius - child->mFinalRadius) * 0.6 +
                                                       child->mFinalRadius));
        }
    }
    EXPECT_EQ(child->mRadius, child->mFinalRadius);

    // Settled for good.
    for (int f = 0; f < 3; f++) {
        const Look look = frame();
        expectLook(look, 0.2f, 1.0f, base, 0, 0);
        EXPECT_GT(look.polygons, own);
    }
    word->maybeDivide();
    EXPECT_EQ(helloApp::definedPtr, 1);
}

// Whether running f draws from the random generator.
bool drawsRandom(const std::function<void()>& f) {
    lumSrand(99);
    const int first = lumRand();
    lumSrand(99);
    f();
    return lumRand() != first;
}

TEST_F(WordTest, ATextDividesOnceInTheWholeRun) {
    static char startTerm[] = "definition";
    helloApp::defined(startTerm);
    helloApp::divideChance = 2.0f; // every random draw passes
    Snake* first = ring("definition Definition definition, cat");
    Snake* second = ring("cat feline");
    const bool picked[] = {false, true, true, true};
    for (int i = 0; i < 4; i++) {
        wordAt(first, i)->maybeDivide();
        EXPECT_EQ(wordAt(first, i)->mMarkedForDeath, picked[i]) << wordAt(first, i)->mText;
    }
    wordAt(second, 0)->maybeDivide();
    wordAt(second, 1)->maybeDivide();
    EXPECT_FALSE(wordAt(second, 0)->mMarkedForDeath); // "cat" has gone in the other ring
    EXPECT_TRUE(wordAt(second, 1)->mMarkedForDeath);
    EXPECT_EQ(helloApp::definedPtr, 5);

    // A picked word offered again keeps its death phase going.
    Word* cat = wordAt(first, 3);
    for (int i = 0; i < 3; i++)
        cat->draw();
    TextBatch::flush();
    const float tilt = cat->mNewSnakeRotX;
    cat->maybeDivide();
    EXPECT_EQ(cat->mDeathCount, 3);
    EXPECT_FLOAT_EQ(cat->mNewSnakeRotX, tilt);

    // A word with a child is refused before any random number is drawn.
    for (int i = 0; i < 18; i++)
        cat->draw();
    TextBatch::flush();
    ASSERT_NE(cat->mChild, nullptr);
    EXPECT_FALSE(drawsRandom([cat] { cat->maybeDivide(); }));
    EXPECT_FALSE(cat->mMarkedForDeath);
    EXPECT_EQ(helloApp::definedPtr, 5);
}

TEST_F(WordTest, WordsOfTheFifthRingNeverDivide) {
    helloApp::divideChance = 2.0f;
    std::vector<Snake*> rings;
    Snake* parent = nullptr;
    for (int depth = 1; depth <= 5; depth++) {
        const std::string definition = "a" + std::to_string(depth) + " b" + std::to_string(depth);
        parent = own(new Snake(definition.c_str(), parent, 0.5f, 0, 0, dict));
        rings.push_back(parent);
    }
    Word* deepest = wordAt(rings[4], 0);
    EXPECT_EQ(deepest->mDepth, 5);
    EXPECT_FALSE(drawsRandom([deepest] {
        for (int i = 0; i < 100; i++)
            deepest->maybeDivide();
    }));
    EXPECT_FALSE(deepest->mMarkedForDeath);
    EXPECT_EQ(helloApp::definedPtr, 0);
    for (int depth = 1; depth <= 4; depth++) {
        Word* w = wordAt(rings[depth - 1], 0);
        EXPECT_TRUE(drawsRandom([w] { w->maybeDivide(); }));
        EXPECT_TRUE(w->mMarkedForDeath) << "depth " << depth;
    }

    // A word of a depth-4 ring divides into a ring of depth 5.
    Word* w = wordAt(rings[3], 0);
    for (int i = 0; i < 21; i++)
        w->draw();
    TextBatch::flush();
    ASSERT_NE(w->mChild, nullptr);
    EXPECT_EQ(w->mChild->mDepth, 5);
    EXPECT_EQ(wordAt(w->mChild, 0)->mDepth, 5);
}

// ---------------------------------------------------------------------------
// The registry holds at most 9999 words.

// Builds rings of numbered words until count words have been built; the
// caller owns them.
std::vector<Snake*> buildWords(int count, Dictionary* dict) {
    std::vector<Snake*> rings;
    for (int built = 0; built < count;) {
        std::string definition;
        const int n = std::min(Snake::maxWords, count - built);
        for (int i = 0; i < n; i++)
            definition += "n" + std::to_string(built + i) + " ";
        rings.push_back(new Snake(definition.c_str(), nullptr, 0, 0, 0, dict));
        built += n;
    }
    return rings;
}

TEST_F(WordTest, RegistryTakesTheFirst9999Words) {
    const std::vector<Snake*> rings = buildWords(10000, dict);
    for (Snake* s : rings)
        own(s);
    EXPECT_EQ(helloApp::newWordPtr, 9999);
    int index = 0;
    for (Snake* s : rings) {
        for (int i = 0; i < s->mWords->size() && index < 9999; i++, index++) {
            ASSERT_EQ(helloApp::allWords[index], wordAt(s, i)) << index;
        }
    }
    // The 10000th word is built and drawn like any other, just not registered.
    Snake* last = rings.back();
    Word* unregistered = wordAt(last, last->mWords->size() - 1);
    EXPECT_STREQ(unregistered->mText, "n9999");
    for (int i = 0; i < 9999; i++)
        ASSERT_NE(helloApp::allWords[i], unregistered);
    last->mRadius = 100; // within the captured view
    EXPECT_EQ(captureFeedback([unregistered] { unregistered->draw(); }).size(),
              captureFeedback([] { testFont()->Render("n9999"); }).size());

    // Once full, every offer is refused before a random number is drawn.
    helloApp::wordPtr = helloApp::newWordPtr;
    helloApp::divideChance = 2.0f;
    EXPECT_FALSE(drawsRandom([] {
        for (int i = 0; i < helloApp::wordPtr; i++)
            helloApp::allWords[i]->maybeDivide();
    }));
    EXPECT_EQ(helloApp::definedPtr, 0);
    for (int i = 0; i < 9999; i++)
        ASSERT_FALSE(helloApp::allWords[i]->mMarkedForDeath);
}

TEST_F(WordTest, AWordPickedBeforeTheRegistryFillsStillDivides) {
    Snake* snake = ring("cat feline");
    Word* cat = wordAt(snake, 0);
    helloApp::divideChance = 2.0f;
    cat->maybeDivide();
    ASSERT_TRUE(cat->mMarkedForDeath);
    for (Snake* s : buildWords(9999 - helloApp::newWordPtr, dict))
        own(s);
    ASSERT_EQ(helloApp::newWordPtr, 9999);

    const size_t own = captureFeedback([] { testFont()->Render("cat"); }).size();
    for (int k = 0; k < 21; k++)
        EXPECT_EQ(captureFeedback([cat] { cat->draw(); }).size(), own);
    ASSERT_NE(cat->mChild, nullptr);
    ASSERT_EQ(cat->mChild->mWords->size(), 3);
    EXPECT_EQ(helloApp::newWordPtr, 9999);
    for (int i = 0; i < 9999; i++)
        ASSERT_NE(helloApp::allWords[i], wordAt(cat->mChild, 0));
    EXPECT_GT(captureFeedback([cat] { cat->draw(); }).size(), own); // the child is drawn
}

// The frame after a child's development ends shrinks the word by 0.5: a word
// whose arc middle is at 180 degrees has a scale of exactly 0 then, and its
// child must still land at a finite place.
TEST_F(WordTest, ChildOfAWordAtScaleZeroIsPlacedFinitely) {
    Snake* snake = ring("cat feline");
    char* text = new char[Snake::wordBufferSize]; // the ring's, as its words' texts are
    std::strcpy(text, "half");
    Word* half = new Word(text, snake, 200, 160, dict, 0);
    snake->mWords->addElement(half);
    ASSERT_FLOAT_EQ(half->mAround, 0.5f);
    Snake* child = new Snake("of cats", snake, half->mAround, 30, 40, dict);
    snake->replace(half, child);
    child->mDevelopCounter = 21; // as its 21st draw leaves it
    half->mNewHue = 0.3f;
    const auto polygons = captureFeedback([half] { half->draw(); });
    const size_t own = captureFeedback([] { testFont()->Render("half"); }).size();
    const size_t childOwn = captureFeedback([] { testFont()->Render("ofcats"); }).size();
    ASSERT_GE(polygons.size(), own + childOwn);
    for (const Polygon& p : polygons) {
        for (const Vertex& v : p) {
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
    }
    // The child hangs from the word's place on the ring: (0, -R) after the
    // turn by 180 degrees, as the text has no extent at scale 0.
    float cx = 0, cy = 0;
    size_t n = 0;
    for (size_t i = own; i < polygons.size(); i++) {
        for (const Vertex& v : polygons[i])
            cx += v.x, cy += v.y, n++;
    }
    EXPECT_NEAR(cx / n, 0, child->mRadius + 200);
    EXPECT_NEAR(cy / n, -snake->mRadius, child->mRadius + 200);
}

} // namespace
