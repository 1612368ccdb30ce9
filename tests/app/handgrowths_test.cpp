// The words grown by hand as the page's shared address carries them.
#include "HandGrowths.h"

#include "helloApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each accepted row is read by parse and written back by text, and the result must equal the row's
// own text. An accepted row therefore has to be spelled exactly as text writes it.
TEST(HandGrowths, TextOfStepDotWordJoinedByDashesReadsBackAndNothingElseDoes) {
    const struct {
        std::string text;
        bool taken;
        std::vector<HandGrowths::Growth> growths;
    } cases[] = {{"", true, {}},
                 {"40.0", true, {{40, 0}}},
                 {"40.0-133.2", true, {{40, 0}, {133, 2}}},
                 {"0.9998", true, {{0, 9998}}},
                 {"999999999.12", true, {{999999999, 12}}},
                 {"1.10000", false, {}}, // beyond the registry
                 {"1234567890.1", false, {}},
                 {"1.12345", false, {}},
                 {"40", false, {}},
                 {"40.", false, {}},
                 {".3", false, {}},
                 {"40.0-", false, {}},
                 {"-40.0", false, {}},
                 {"40.0--41.1", false, {}},
                 {"40.0_41.1", false, {}},
                 {"40.0 ", false, {}},
                 {"4a.0", false, {}},
                 {"+4.0", false, {}}};
    for (const auto& c : cases) {
        // Starting from one made-up growth shows both outcomes: a refusal must leave it in place,
        // while an accepted text must replace it, so "" takes the size from 1 to 0.
        std::vector<HandGrowths::Growth> growths = {{7, 7}};
        EXPECT_EQ(HandGrowths::parse(c.text, growths), c.taken) << '"' << c.text << '"';
        if (!c.taken) {
            ASSERT_EQ(growths.size(), 1u) << "a refused text changed the growths: " << c.text;
            continue;
        }
        // The loop below indexes the expected growths by the parsed size, so a mismatch has to end
        // the test here.
        ASSERT_EQ(growths.size(), c.growths.size()) << c.text;
        for (size_t i = 0; i < growths.size(); i++) {
            EXPECT_EQ(growths[i].step, c.growths[i].step) << c.text;
            EXPECT_EQ(growths[i].word, c.growths[i].word) << c.text;
        }
        EXPECT_EQ(HandGrowths::text(growths), c.text);
    }
}

TEST(HandGrowths, AGrowthOfAnEmptySlotOrOfAStepGoneByIsNotRecorded) {
    HandGrowths::treeBegins(100);
    // Pairs are step and word, the later step given first. By counter 105 the pair for step 2 is
    // already three steps late.
    HandGrowths::replay({{5, 3}, {2, 1}});
    // Step 5 of the tree is the counter at 105; the slot is empty (no tree).
    HandGrowths::due(105);
    EXPECT_TRUE(HandGrowths::record().empty());
    // Steps still count from 100, as no new tree has begun.
    HandGrowths::replay({{1, 0}});
    HandGrowths::due(110); // step 10: step 1 has gone by
    EXPECT_TRUE(HandGrowths::record().empty());
}

} // namespace
