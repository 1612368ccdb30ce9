// The tree's life over a long run: the regrow time as the environment gives
// it, the line that tells of a full registry, and the wind-down.
#include "TreeCycle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

TEST(TreeCycle, ReadsMinutesAsPlainDecimalNumbersAboveZero) {
    const struct {
        const char* text;
        bool accepted;
        double minutes;
    } cases[] = {{"30", true, 30},
                 {"0.05", true, 0.05},
                 {".5", true, 0.5},
                 {"2.", true, 2},
                 {"1000000", true, 1e6},
                 {"0", false, 0},
                 {"0.000", false, 0},
                 {"", false, 0},
                 {".", false, 0},
                 {"-1", false, 0},
                 {"+1", false, 0},
                 {"1e3", false, 0},
                 {"0x10", false, 0},
                 {"inf", false, 0},
                 {"nan", false, 0},
                 {"1.2.3", false, 0},
                 {" 5", false, 0},
                 {"5 ", false, 0},
                 {"5min", false, 0},
                 {"1000001", false, 0},
                 {"000000000000000000000000000000001", false, 0}};
    for (const auto& c : cases) {
        double minutes = -1;
        EXPECT_EQ(TreeCycle::parseMinutes(c.text, minutes), c.accepted) << '"' << c.text << '"';
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(minutes, c.minutes) << c.text;
        }
    }
}

// By default a full tree stays: the line comes once, and nothing winds down.
TEST(TreeCycle, WithoutARegrowTimeTheFullTreeStays) {
    TreeCycle cycle(0);
    cycle.begin(5000);
    CaptureStdout();
    cycle.step(6000, false, false, 100);
    EXPECT_EQ(cycle.state(), TreeCycle::State::Growing);
    cycle.step(5000 + 77000, true, false, 9999);
    cycle.step(5000 + 78000, true, false, 9999);
    cycle.step(1e12, true, false, 9999);
    EXPECT_EQ(GetCapturedStdout(), "word registry full: 9999 words after 1:17\n");
    EXPECT_EQ(cycle.state(), TreeCycle::State::Complete);
    EXPECT_EQ(cycle.fade(), 0);
    EXPECT_FALSE(cycle.regrowDue());
}

// Full for the regrow time, the tree fades over the wind-down; then a new
// tree grows, whose own filling is told again, timed from its beginning.
TEST(TreeCycle, AFullTreeWindsDownAfterTheRegrowTimeAndANewOneBegins) {
    TreeCycle cycle(0.5); // 30 s
    cycle.begin(1000);
    CaptureStdout();
    cycle.step(1000 + 3661000, true, false, 9999);
    EXPECT_EQ(GetCapturedStdout(), "word registry full: 9999 words after 61:01\n");
    const double full = 1000 + 3661000;
    // The tree goes only once a frame has shown it faded completely.
    const struct {
        double after; // ms since the registry filled
        TreeCycle::State state;
        float fade;
        bool dueBeforeTheFrame, dueAfterIt;
    } steps[] = {
        {29999, TreeCycle::State::Complete, 0, false, false},
        {30000, TreeCycle::State::WindingDown, 0, false, false},
        {30000 + TreeCycle::kWindDownMs / 2, TreeCycle::State::WindingDown, 0.5f, false, false},
        {30000 + TreeCycle::kWindDownMs, TreeCycle::State::WindingDown, 1, false, true},
        {90000, TreeCycle::State::WindingDown, 1, true, true}};
    for (const auto& s : steps) {
        cycle.step(full + s.after, true, false, 9999);
        EXPECT_EQ(cycle.state(), s.state) << s.after;
        EXPECT_FLOAT_EQ(cycle.fade(), s.fade) << s.after;
        EXPECT_EQ(cycle.regrowDue(), s.dueBeforeTheFrame) << s.after;
        cycle.frameDrawn();
        EXPECT_EQ(cycle.regrowDue(), s.dueAfterIt) << s.after;
    }
    cycle.begin(full + 90000);
    EXPECT_EQ(cycle.state(), TreeCycle::State::Growing);
    EXPECT_EQ(cycle.fade(), 0);
    EXPECT_FALSE(cycle.regrowDue());
    CaptureStdout();
    cycle.step(full + 90000 + 4400, false, false, 20);
    cycle.step(full + 90000 + 4600, true, false, 9999);
    EXPECT_EQ(GetCapturedStdout(), "word registry full: 9999 words after 0:05\n");
}

// A tree that can no longer grow, its registry not full, is told as
// complete; installation mode counts its minutes from then. A full registry
// keeps its own line, even when the tree is complete at the same step.
TEST(TreeCycle, ACompleteTreeIsToldOnceAndWindsDownAfterTheRegrowTime) {
    const struct {
        bool full;
        const char* line;
    } cases[] = {{false, "tree complete: 9427 words after 2:05\n"},
                 {true, "word registry full: 9427 words after 2:05\n"}};
    for (const auto& c : cases) {
        TreeCycle cycle(0.5);
        cycle.begin(10000);
        CaptureStdout();
        cycle.step(20000, false, false, 500);
        EXPECT_EQ(cycle.state(), TreeCycle::State::Growing);
        const double done = 10000 + 125000;
        cycle.step(done, c.full, true, 9427);
        cycle.step(done + 1000, c.full, true, 9427);
        EXPECT_EQ(GetCapturedStdout(), c.line);
        EXPECT_EQ(cycle.state(), TreeCycle::State::Complete);
        cycle.step(done + 29999, c.full, true, 9427);
        EXPECT_EQ(cycle.state(), TreeCycle::State::Complete);
        cycle.step(done + 30000, c.full, true, 9427);
        EXPECT_EQ(cycle.state(), TreeCycle::State::WindingDown);
        EXPECT_TRUE(cycle.regrows());
    }
    EXPECT_FALSE(TreeCycle(0).regrows());
}

} // namespace
