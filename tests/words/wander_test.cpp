// Wandering trees: which words of a tree may start the next one, and the
// random pick among them, on real rings of a small dictionary.
#include "Wander.h"
#include "helloApp.h"
#include "lum.h"
#include "words_support.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using WanderTest = WordsTest;

TEST_F(WanderTest, AStartNeedsADefinitionOfItsOwnMoreThanThreeLettersAndANewWord) {
    const struct {
        const char* text;
        const char* lastStart;
        bool can;
    } cases[] = {{"feline", "Definition", true},
                 {"Feline", "Definition", true},
                 {"small", "Definition", true},
                 {"word", "Definition", true},
                 {"cat", "Definition", false},   // three letters
                 {"word,", "Definition", false}, // only "word" is known
                 {"words", "Definition", false}, // the same
                 {"felines", "Definition", false},
                 {"zebra", "Definition", false},
                 {"word", "Word", false}, // the last start, letter case aside
                 {"definition", "Definition", false},
                 {"Definition", "feline", true}};
    for (const auto& c : cases)
        EXPECT_EQ(Wander::canStart(c.text, c.lastStart, *dict), c.can)
            << c.text << " after " << c.lastStart;
}

// Every word that can start turns up, none that cannot, and never the last
// start word. Here no definition has six words ("of cats", "little", "a
// unit of language").
TEST_F(WanderTest, PicksAtRandomAmongTheWordsThatCanStart) {
    ring("the Feline cat word, of small small feline word");
    helloApp::wordPtr = helloApp::newWordPtr;
    std::map<std::string, int> picks;
    lumSrand(3);
    for (int i = 0; i < 600; i++)
        picks[Wander::pick("definition", *dict)]++;
    ASSERT_EQ(picks.size(), 3u) << "picked: " << testing::PrintToString(picks);
    for (const char* text : {"Feline", "small", "word"})
        EXPECT_GT(picks[text], 120) << text; // each about 200 of 600
}

// A word whose definition makes a ring of six words or more ("a statement of
// the meaning of a word") goes first: a new tree is never a small ring of two
// words while it could be a larger one.
TEST_F(WanderTest, AWordOfALongerDefinitionGoesFirst) {
    ring("the Feline cat word, of small small feline word definition");
    helloApp::wordPtr = helloApp::newWordPtr;
    lumSrand(3);
    for (int i = 0; i < 50; i++)
        EXPECT_EQ(Wander::pick("Word", *dict), "definition");
}

TEST_F(WanderTest, WithNoWordThatCanStartTheLastStartStays) {
    ring("the cat of a zebra word");
    helloApp::wordPtr = helloApp::newWordPtr;
    EXPECT_EQ(Wander::pick("word", *dict), "word");
}

// The words to try in turn when a new tree is too small for the screen:
// pick's word first, by the same draw, then the other longer definitions,
// then the rest, each once, none that cannot start, at most as many as
// asked for.
TEST_F(WanderTest, TheWordsToTryInTurnBeginWithPicksWord) {
    ring("the Feline cat word, of small small feline word definition");
    helloApp::wordPtr = helloApp::newWordPtr;
    for (unsigned seed = 1; seed < 20; seed++) {
        lumSrand(seed);
        const std::string picked = Wander::pick("Word", *dict);
        lumSrand(seed);
        const std::vector<std::string> order = Wander::picks("Word", *dict, 8);
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), picked) << seed;
        EXPECT_EQ(order.front(), "definition") << "the longer definition goes first";
        // Then the others that can start, each once ("word" is the last
        // start).
        EXPECT_EQ(std::set<std::string>(order.begin() + 1, order.end()),
                  (std::set<std::string>{"Feline", "small"}))
            << testing::PrintToString(order);
        EXPECT_EQ(order.size(), 3u);
        lumSrand(seed);
        EXPECT_EQ(Wander::picks("Word", *dict, 2).size(), 2u);
    }
}

TEST_F(WanderTest, WithNoWordThatCanStartThereAreNoWordsToTry) {
    ring("the cat of a zebra word");
    helloApp::wordPtr = helloApp::newWordPtr;
    EXPECT_EQ(Wander::picks("word", *dict, 8), std::vector<std::string>{});
}

} // namespace
