// Whether a tree can still grow: decided from the same tests as a division,
// on real rings of words from a small dictionary.
#include "TreeCompletion.h"
#include "helloApp.h"
#include "lum.h"
#include "words_support.h"

#include <cmath>

namespace {

class Completion : public WordsTest {
  protected:
    TreeCompletion completion;
    Snake* snake = nullptr;

    void SetUp() override {
        WordsTest::SetUp();
        helloApp::divideChance = 0.0005f; // a draw near 1 passes
        snake = ring("cat small word");
        helloApp::wordPtr = helloApp::newWordPtr;
        completion.begin();
    }
    void TearDown() override {
        helloApp::wordPtr = helloApp::newWordPtr = helloApp::definedPtr = 0;
    }
};

// Every word must fail a test of its own for good: a divided text, a child
// or a depth beyond 4. One word that could still divide keeps the tree
// growing, wherever it stands in the registry.
TEST_F(Completion, CompleteOnlyOnceNoWordCanDivide) {
    const struct {
        const char* how;
        bool defineCat, defineSmall, childWord, deepWord;
        bool complete;
    } cases[] = {
        {"all three may divide", false, false, false, false, false},
        {"two texts divided, the last word may", true, true, false, false, false},
        {"the last word has a child", true, true, true, false, true},
        {"the last word is too deep", true, true, false, true, true},
        {"the first word may divide", false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        resetRegistries();
        helloApp::divideChance = 0.0005f;
        Snake* s = ring("cat small word");
        helloApp::wordPtr = helloApp::newWordPtr;
        if (c.defineCat) helloApp::defined(wordAt(s, 0)->mText);
        if (c.defineSmall) helloApp::defined(wordAt(s, 1)->mText);
        Word* last = wordAt(s, 2);
        if (c.childWord) last->mChild = s; // any ring will do: it is never drawn here
        if (c.deepWord) last->mDepth = 5;
        TreeCompletion fresh;
        fresh.begin();
        EXPECT_EQ(fresh.complete(), c.complete);
        last->mChild = nullptr;
    }
}

// A word in its death phase brings a ring of new words: the tree is not
// complete until it has divided, and its new words may divide in turn.
TEST_F(Completion, ADivisionUnderWayKeepsTheTreeGrowing) {
    Word* cat = wordAt(snake, 0);
    lumSrand(7);
    while (!cat->mMarkedForDeath)
        cat->maybeDivide();
    helloApp::defined(wordAt(snake, 1)->mText);
    helloApp::defined(wordAt(snake, 2)->mText);
    EXPECT_FALSE(completion.complete()) << "cat is dying";
    for (int frame = 0; frame < 21; frame++)
        captureFeedback([cat] { cat->draw(); });
    ASSERT_NE(cat->mChild, nullptr);
    helloApp::wordPtr = helloApp::newWordPtr; // "a small feline"
    EXPECT_FALSE(completion.complete()) << "a and feline may divide";
    for (const char* text : {"a", "feline"}) {
        for (int i = 0; i < helloApp::wordPtr; i++) {
            if (std::string(helloApp::allWords[i]->mText) == text) {
                helloApp::defined(helloApp::allWords[i]->mText);
                break;
            }
        }
    }
    EXPECT_TRUE(completion.complete());
}

// When no draw of the generator can pass the chance figure, no word can
// divide whatever else holds; the figure that lets the largest draw through
// leaves the tree growing. The largest draw is 1 - 1/32768.
TEST_F(Completion, CompleteOnceNoDrawCanPassTheChance) {
    const float edge = 1.0f / 32768;
    const struct {
        float chance;
        bool complete;
    } cases[] = {{0.0005f, false},
                 {std::nextafter(edge, 1.0f), false},
                 {edge, true},
                 {edge / 2, true},
                 {0, true}};
    for (const auto& c : cases) {
        helloApp::divideChance = c.chance;
        TreeCompletion fresh;
        fresh.begin();
        EXPECT_EQ(fresh.complete(), c.complete) << c.chance;
        EXPECT_EQ(Word::drawPasses(lumRandomfMax()), !c.complete) << c.chance;
    }
}

// Once complete, a tree stays so (nothing can take a division back); a new
// tree starts afresh.
TEST_F(Completion, StaysCompleteUntilANewTreeBegins) {
    for (int i = 0; i < 3; i++)
        helloApp::defined(wordAt(snake, i)->mText);
    EXPECT_TRUE(completion.complete());
    helloApp::definedPtr = 0;
    EXPECT_TRUE(completion.complete());
    completion.begin();
    EXPECT_FALSE(completion.complete());
}

} // namespace
