// Wandering trees: which words of a tree may start the next one, and the
// random pick among them, on real rings of a small dictionary.
#include "Wander.h"
#include "helloApp.h"
#include "lum.h"
#include "words_support.h"

#include <cstdlib>
#include <map>
#include <string>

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

} // namespace
