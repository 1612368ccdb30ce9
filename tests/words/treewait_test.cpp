// A step waits only for a word that divides at the next draw and whose
// definition has not arrived in a dictionary that comes in parts; a
// dictionary that came whole never makes a step wait.
#include "DictReader.h"
#include "Dictionary.h"
#include "TreeWait.h"
#include "helloApp.h"
#include "test_dict.h"
#include "words_support.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A dictionary loaded from the given definitions, in a scratch folder.
Dictionary* dictionaryOf(const std::vector<std::pair<std::string, std::string>>& definitions) {
    char pattern[] = "/tmp/treewait-test-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    char here[4096];
    const std::string previous = getcwd(here, sizeof here);
    if (chdir(dir.c_str()) != 0) std::abort();
    writeDictionaryFiles(definitions);
    auto* d = new Dictionary();
    if (chdir(previous.c_str()) != 0) std::abort();
    std::system(("rm -rf '" + dir + "'").c_str());
    return d;
}

// A part holding one term, as Dictionary::merge takes it.
std::string partOf(const std::string& term, const std::string& definition) {
    std::string index = term + "\t\n";
    for (int i = 0; i < 4; i++)
        index += '\0';
    std::string part;
    for (int i = 0; i < 4; i++)
        part += static_cast<char>(index.size() >> (8 * i) & 0xFF);
    return part + index + definition + '\0';
}

class TreeWaitTest : public WordsTest {
  protected:
    void TearDown() override {
        helloApp::wordPtr = helloApp::newWordPtr = helloApp::definedPtr = 0;
    }
    // Marks the word for death, deathCount draws into its death phase.
    static void dying(Word* word, int deathCount) {
        word->mMarkedForDeath = true;
        word->mDeathCount = deathCount;
    }
};

TEST_F(TreeWaitTest, WaitsOnlyForADivisionDueAtTheNextDrawWhoseDefinitionHasNotArrived) {
    std::unique_ptr<Dictionary> parts(dictionaryOf({{"cat", "a small feline"}}));
    parts->expectMore();
    const struct {
        const char* how;
        int word;       // 0 cat (arrived), 1 small (not arrived)
        int deathCount; // draws of the death phase so far; -1: not marked
        bool waits;
    } cases[] = {
        {"an arrived word dividing at the next draw", 0, 20, false},
        {"a missing word dividing at the next draw", 1, 20, true},
        {"a missing word a draw earlier", 1, 19, false},
        {"a missing word just marked", 1, 0, false},
        {"a missing word not marked", 1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        resetRegistries();
        Snake* s = own(new Snake("cat small word", nullptr, 0, 0, 0, parts.get()));
        helloApp::wordPtr = helloApp::newWordPtr;
        if (c.deathCount >= 0) dying(wordAt(s, c.word), c.deathCount);
        const char* missing = TreeWait::missing(*parts);
        EXPECT_EQ(missing != nullptr, c.waits);
        if (c.waits) {
            EXPECT_STREQ(missing, "small");
        }
    }
    // The part that brings the definition ends the wait; so does the end of
    // the stream, for a word that never comes.
    resetRegistries();
    Snake* s = own(new Snake("cat small word", nullptr, 0, 0, 0, parts.get()));
    helloApp::wordPtr = helloApp::newWordPtr;
    dying(wordAt(s, 1), 20);
    dying(wordAt(s, 2), 20);
    const std::string small = partOf("small", "little");
    ASSERT_TRUE(parts->merge(small.data(), small.size()));
    EXPECT_STREQ(TreeWait::missing(*parts), "word");
    parts->completed();
    EXPECT_EQ(TreeWait::missing(*parts), nullptr);
}

TEST_F(TreeWaitTest, WordsDividingSoonAreTheMarkedOnesWhoseDefinitionsHaveNotArrived) {
    std::unique_ptr<Dictionary> parts(dictionaryOf({{"cat", "a small feline"}}));
    parts->expectMore();
    resetRegistries();
    Snake* s = own(new Snake("cat small word feline tiny", nullptr, 0, 0, 0, parts.get()));
    helloApp::wordPtr = helloApp::newWordPtr;
    dying(wordAt(s, 0), 3);  // arrived: nothing to fetch
    dying(wordAt(s, 1), 0);  // just marked
    dying(wordAt(s, 3), 20); // at its division
    // "word" and "tiny" are not marked: they may never divide.
    const auto texts = [](const std::vector<const char*>& words) {
        std::string joined;
        for (const char* w : words)
            joined += std::string(w) + ' ';
        return joined;
    };
    EXPECT_EQ(texts(TreeWait::dividingSoon(*parts, 8)), "small feline ");
    EXPECT_EQ(texts(TreeWait::dividingSoon(*parts, 1)), "small ");
    const std::string small = partOf("small", "little");
    ASSERT_TRUE(parts->merge(small.data(), small.size()));
    EXPECT_EQ(texts(TreeWait::dividingSoon(*parts, 8)), "feline ");
    parts->completed();
    EXPECT_TRUE(TreeWait::dividingSoon(*parts, 8).empty());
}

TEST_F(TreeWaitTest, ADictionaryThatCameWholeNeverWaits) {
    Snake* s = ring("zebra quagga okapi");
    helloApp::wordPtr = helloApp::newWordPtr;
    for (int i = 0; i < 3; i++)
        dying(wordAt(s, i), 20);
    EXPECT_EQ(TreeWait::missing(*dict), nullptr);
}

} // namespace
