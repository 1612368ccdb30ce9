// A ring that holds its turn while its word is aimed at or read: it eases to
// rest rather than stopping dead, eases back to its turn once let go, holds
// the rings its word hangs from with it, knows a lingering pointer from a
// hand on its way elsewhere, and does nothing in the default run.
#include "GlyphFont.h"
#include "HoldRecord.h"
#include "RingHold.h"
#include "Snake.h"
#include "Vector.h"
#include "helloApp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

// Advances enough to lay a ring out; no glyphs are drawn here.
class WidthsOnly : public GlyphFont {
  public:
    float advance(const char* text) override { return 40.0f * std::strlen(text); }
    float characterAdvance(const char*) override { return 40; }
    bool capture(const std::vector<std::string>&, std::vector<Shape>&) override { return false; }
};

class RingHoldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        helloApp::newWordPtr = helloApp::wordPtr = 0;
        saved = helloApp::appFont;
        helloApp::appFont = &font;
        first = std::make_unique<Snake>("a first ring of words", nullptr, 0, 0, 0, nullptr);
        second =
            std::make_unique<Snake>("grown from one of them", first.get(), 0.5f, 10, 20, nullptr);
        third = std::make_unique<Snake>("and deeper still", second.get(), 0.5f, 30, 40, nullptr);
        sibling = std::make_unique<Snake>("another ring beside", first.get(), 0.5f, 5, 5, nullptr);
    }
    void TearDown() override {
        Snake::sPace = 1;
        sibling.reset();
        third.reset();
        second.reset();
        first.reset();
        helloApp::appFont = saved;
        helloApp::newWordPtr = helloApp::wordPtr = 0;
    }
    Word* wordOf(Snake& ring, int i) { return static_cast<Word*>(ring.mWords->elementAt(i)); }

    WidthsOnly font;
    GlyphFont* saved = nullptr;
    std::unique_ptr<Snake> first, second, third, sibling;
};

TEST_F(RingHoldTest, AWordsRingAndTheRingsItHangsFromAreHeldTheFirstLast) {
    EXPECT_EQ(RingHold::ringsOf(wordOf(*third, 1)),
              (std::vector<Snake*>{third.get(), second.get(), first.get()}));
    EXPECT_EQ(RingHold::ringsOf(wordOf(*first, 0)), (std::vector<Snake*>{first.get()}));
    EXPECT_TRUE(RingHold::ringsOf(nullptr).empty());
}

// How the share of its turn a ring takes goes, step by step (25 a second),
// while it is held and once it is let go.
struct Easing {
    const char* what;
    int heldSteps;    // steps held
    int freeSteps;    // then steps let go
    bool on;          // the reading modes
    float lastShare;  // the share at the end
    float mostTurned; // the most degrees turned after the hold began, at most
};

class RingHoldEasing : public RingHoldTest, public ::testing::WithParamInterface<Easing> {};

TEST_P(RingHoldEasing, ShareGoesSmoothly) {
    const Easing& e = GetParam();
    RingHold hold(e.on);
    const std::vector<Snake*> held = RingHold::ringsOf(wordOf(*third, 0));
    float last = 1, turned = 0;
    for (int i = 0; i < e.heldSteps + e.freeSteps; i++) {
        const bool holding = i < e.heldSteps;
        hold.step(holding ? held : std::vector<Snake*>{}, false);
        const float share = third->mTurnShare;
        EXPECT_EQ(share, hold.share(third.get())) << e.what << ", step " << i;
        // The rings it hangs from go with it; the others go on.
        EXPECT_EQ(second->mTurnShare, share) << e.what << ", step " << i;
        EXPECT_EQ(first->mTurnShare, share) << e.what << ", step " << i;
        EXPECT_EQ(sibling->mTurnShare, 1.0f) << e.what << ", step " << i;
        if (!e.on) {
            EXPECT_EQ(share, 1.0f) << e.what << ": the default run's rings turn as ever";
        } else if (holding) {
            // Slowing, never stopping dead from full turn, nor going back.
            EXPECT_LE(share, last) << e.what << ", step " << i;
            if (i == 0) {
                EXPECT_GT(share, 0.5f) << e.what << ": it jumped to a stop";
            }
        } else {
            // Gaining, a little a step.
            EXPECT_GE(share, last) << e.what << ", step " << i;
            EXPECT_LE(share - last, RingHold::kResumeGains * 1.001f) << e.what << ", step " << i;
        }
        turned += share;
        last = share;
    }
    EXPECT_EQ(last, e.lastShare) << e.what;
    EXPECT_LE(turned, e.mostTurned) << e.what;
    if (last == 1.0f) {
        EXPECT_EQ(hold.share(third.get()), 1.0f) << e.what << ": still eased";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RingHoldEasing,
    ::testing::Values(
        // Half a second held: at rest, having turned under 3 degrees more.
        Easing{"eases to rest in half a second", 13, 0, true, 0.0f, 3.0f},
        // Held on, it stays at rest: nothing more turns.
        Easing{"stays at rest while held", 200, 0, true, 0.0f, 3.0f},
        // Let go, back to its full turn within two seconds and a bit (51 steps).
        Easing{"resumes within two seconds", 50, 51, true, 1.0f, 3.0f + 26.5f},
        // Let go before it came to rest, it eases back from where it was.
        Easing{"let go while slowing", 3, 60, true, 1.0f, 63.0f},
        // Off (the default run), a held ring turns a whole degree every step.
        Easing{"the default run holds nothing", 50, 10, false, 1.0f, 60.0f}));

TEST_F(RingHoldTest, HoldingAnotherWordLetsTheFirstRingsGoAndKeepsTheSharedOne) {
    RingHold hold(true);
    for (int i = 0; i < 30; i++)
        hold.step(RingHold::ringsOf(wordOf(*third, 0)), false);
    ASSERT_EQ(third->mTurnShare, 0.0f);
    for (int i = 0; i < 60; i++)
        hold.step(RingHold::ringsOf(wordOf(*sibling, 0)), false);
    EXPECT_EQ(third->mTurnShare, 1.0f);
    EXPECT_EQ(second->mTurnShare, 1.0f);
    EXPECT_EQ(sibling->mTurnShare, 0.0f);
    EXPECT_EQ(first->mTurnShare, 0.0f) << "the first ring holds both";
    hold.forget();
    EXPECT_EQ(hold.share(sibling.get()), 1.0f);
}

// Whether the pointer lingers near where it is: at rest, or slower than a
// hand on its way elsewhere.
struct Path {
    const char* what;
    std::vector<std::array<double, 3>> places; // x, y, ms
    double askedMs;
    bool lingers;
};

class RingHoldPointer : public ::testing::TestWithParam<Path> {};

TEST_P(RingHoldPointer, LingersOrNot) {
    const Path& p = GetParam();
    RingHold hold(true);
    for (const auto& at : p.places)
        hold.pointerAt(static_cast<float>(at[0]), static_cast<float>(at[1]), at[2]);
    float x = -1, y = -1;
    EXPECT_EQ(hold.lingers(p.askedMs, x, y), p.lingers) << p.what;
    if (p.lingers) {
        EXPECT_EQ(x, static_cast<float>(p.places.back()[0])) << p.what;
        EXPECT_EQ(y, static_cast<float>(p.places.back()[1])) << p.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, RingHoldPointer,
    ::testing::Values(
        Path{"never there", {}, 1000, false},
        // 1000 px in 200 ms, a step a frame, asked at the last step.
        Path{"a hand on its way",
             {{0, 0, 0}, {200, 0, 40}, {400, 0, 80}, {600, 0, 120}, {800, 0, 160}, {1000, 0, 200}},
             200,
             false},
        // The same hand 200 ms after it arrived.
        Path{"arrived and resting",
             {{0, 0, 0}, {200, 0, 40}, {400, 0, 80}, {600, 0, 120}, {800, 0, 160}, {1000, 0, 200}},
             400,
             true},
        // 100 px a second: a hand closing in on a word.
        Path{"slowing onto a word", {{0, 0, 0}, {4, 0, 40}, {8, 0, 80}, {12, 0, 120}}, 120, true},
        Path{"one place, long ago", {{50, 60, 0}}, 60000, true}));

// The whole picture calms while a visitor is there: every ring, held or
// not, eases to 3% of its turn within a second, stays there while the
// visitor is, and eases back once nobody has come near for half a minute.
TEST_F(RingHoldTest, ThePictureCalmsWhileAVisitorIsThereAndGoesBackOnceNoneIs) {
    RingHold hold(true);
    EXPECT_FALSE(hold.visitorThere()) << "nobody has come yet";
    hold.pointerAt(500, 400, 1000);
    float last = 1;
    // 25 steps a second.
    for (int steps = 0; steps < 25; steps++) {
        ASSERT_TRUE(hold.visitorThere());
        hold.step({}, hold.visitorThere());
        EXPECT_LT(hold.pace(), last) << "step " << steps;
        EXPECT_GT(hold.pace(), RingHold::kCalmPace) << "step " << steps;
        if (steps == 0) {
            EXPECT_GT(hold.pace(), 0.8f) << "it jumped to calm";
        }
        last = hold.pace();
    }
    EXPECT_LT(hold.pace(), RingHold::kCalmPace + 0.05f) << "not calm within a second";
    EXPECT_EQ(Snake::sPace, hold.pace()) << "the rings do not take the pace";
    // A visitor who reads with the keys only, a key every 10 s, keeps it
    // calm; the visit ends 30 s (750 steps) after the last key.
    int sinceKey = 0;
    for (int steps = 0; steps < 1500; steps++, sinceKey++) {
        if (steps % 250 == 0) {
            hold.visitorActs();
            sinceKey = 0;
        }
        ASSERT_TRUE(hold.visitorThere()) << "step " << steps;
        hold.step({}, hold.visitorThere());
    }
    EXPECT_NEAR(hold.pace(), RingHold::kCalmPace, 0.001f);
    for (; sinceKey < RingHold::kPresentSteps; sinceKey++) {
        ASSERT_TRUE(hold.visitorThere()) << sinceKey << " steps after the last key";
        hold.step({}, hold.visitorThere());
    }
    EXPECT_FALSE(hold.visitorThere()) << sinceKey << " steps after the last key";
    last = hold.pace();
    int steps = 0;
    for (; hold.pace() < 1 && steps < 1000; steps++) {
        hold.step({}, hold.visitorThere());
        EXPECT_GT(hold.pace(), last);
        EXPECT_LE(hold.pace() - last, RingHold::kResumeGains * 1.001f);
        last = hold.pace();
    }
    EXPECT_EQ(hold.pace(), 1.0f);
    EXPECT_EQ(Snake::sPace, 1.0f);
    EXPECT_LE(steps, 50) << "back to its pace within two seconds";
}

TEST_F(RingHoldTest, APointerLeavingEndsTheVisitAFingerLiftedDoesNot) {
    RingHold hold(true);
    float x, y;
    hold.pointerAt(100, 100, 0);
    hold.pointerLifted();
    hold.step({}, hold.visitorThere());
    EXPECT_TRUE(hold.visitorThere()) << "a finger lifted sent the visitor away";
    EXPECT_FALSE(hold.lingers(1000, x, y)) << "a finger lifted still holds a ring";
    hold.pointerAt(100, 100, 2000);
    hold.pointerGone();
    EXPECT_FALSE(hold.visitorThere());
    EXPECT_FALSE(hold.lingers(2040, x, y));
}

TEST_F(RingHoldTest, TheDefaultRunNeverCalms) {
    RingHold hold(false);
    hold.pointerAt(100, 100, 0);
    for (int i = 0; i < 100; i++)
        hold.step(RingHold::ringsOf(wordOf(*third, 0)), true);
    EXPECT_EQ(hold.pace(), 1.0f);
    EXPECT_EQ(Snake::sPace, 1.0f);
    EXPECT_EQ(third->mTurnShare, 1.0f);
}

// The changes of what held the rings, as the page's shared address carries
// them.
TEST(HoldRecordText, StepCalmAndRingsJoinedByDashesReadBackAndNothingElseDoes) {
    const struct {
        std::string text;
        bool taken;
        std::vector<HoldRecord::Change> changes;
    } cases[] = {
        {"", true, {}},
        {"12", true, {{12, false, {}}}},
        {"12c", true, {{12, true, {}}}},
        // Steps after the last change; rings added with ".", let go with "_".
        {"12c.0.40-68_40-120u_", true, {{12, true, {0, 40}}, {80, true, {0}}, {200, false, {}}}},
        // Every ring let go at once.
        {"5.3.7.9-10_-2.3", true, {{5, false, {3, 7, 9}}, {15, false, {}}, {17, false, {3}}}},
        {"12_", false, {}}, // none was held
        {"5.3-1_-1_", false, {}},
        {"5.3-1__3", false, {}},
        {"0.9998", true, {{0, false, {9998}}}},
        {"3c-0u", true, {{3, true, {}}, {3, false, {}}}},
        {"999999999c.1", true, {{999999999, true, {1}}}},
        {"999999999-1", false, {}}, // past the last step written
        {"1.10000", false, {}},     // beyond the registry
        {"1234567890", false, {}},
        {"1.12345", false, {}},
        {"12u", false, {}},    // the visitor went who never came
        {"12c-3c", false, {}}, // came twice
        {"12.4.4", false, {}}, // held twice
        {"12_4", false, {}},   // let go, never held
        {"12.4-1.4", false, {}},
        {"12.", false, {}},
        {"12c_", false, {}},
        {"c.1", false, {}},
        {"12cc", false, {}},
        {"12.1c", false, {}},
        {"12-", false, {}},
        {"-12", false, {}},
        {"12--13", false, {}},
        {"12 ", false, {}},
        {"+12", false, {}}};
    for (const auto& c : cases) {
        std::vector<HoldRecord::Change> changes = {{7, true, {7}}};
        EXPECT_EQ(HoldRecord::parse(c.text, changes), c.taken) << '"' << c.text << '"';
        if (!c.taken) {
            ASSERT_EQ(changes.size(), 1u) << "a refused text changed the changes: " << c.text;
            continue;
        }
        ASSERT_EQ(changes.size(), c.changes.size()) << c.text;
        for (size_t i = 0; i < changes.size(); i++) {
            EXPECT_EQ(changes[i].step, c.changes[i].step) << c.text;
            EXPECT_EQ(changes[i].calm, c.changes[i].calm) << c.text;
            EXPECT_EQ(changes[i].rings, c.changes[i].rings) << c.text;
        }
        EXPECT_EQ(HoldRecord::text(changes), c.text);
    }
}

// A run that replays what another recorded turns its rings exactly as that
// one did, step for step: a visitor comes, holds one word's rings, then
// another's, lets go, and leaves.
TEST_F(RingHoldTest, AReplayOfTheRecordTurnsEveryRingAsTheRunRecordedDid) {
    const std::vector<Snake*> rings = {first.get(), second.get(), third.get(), sibling.get()};
    auto held = [&](int step) {
        if (step >= 30 && step < 90) return RingHold::ringsOf(wordOf(*third, 1));
        if (step >= 90 && step < 140) return RingHold::ringsOf(wordOf(*sibling, 0));
        return std::vector<Snake*>{};
    };
    auto run = [&](bool live) {
        for (Snake* ring : rings) {
            ring->mCircleOffset = 0;
            ring->mTurnShare = 1;
        }
        Snake::sPace = 1;
        RingHold hold(true);
        HoldRecord::treeBegins(1000);
        std::vector<std::vector<float>> turns;
        for (int step = 0; step < 400; step++) {
            std::vector<Snake*> holding = live ? held(step) : std::vector<Snake*>{};
            bool calm = live && step >= 10 && step < 250;
            HoldRecord::step(1000 + step, calm, holding);
            hold.step(holding, calm);
            std::vector<float> turn;
            for (Snake* ring : rings) {
                ring->mCircleOffset += ring->mTurnShare * Snake::sPace;
                turn.push_back(ring->mCircleOffset);
            }
            turns.push_back(turn);
        }
        return turns;
    };
    const std::vector<std::vector<float>> original = run(true);
    const std::string text = HoldRecord::text(HoldRecord::record());
    std::vector<HoldRecord::Change> changes;
    ASSERT_TRUE(HoldRecord::parse(text, changes)) << text;
    HoldRecord::replay(changes);
    const std::vector<std::vector<float>> replayed = run(false);
    EXPECT_EQ(HoldRecord::text(HoldRecord::record()), text) << "recorded again differently";
    ASSERT_EQ(replayed.size(), original.size());
    for (size_t step = 0; step < original.size(); step++)
        ASSERT_EQ(replayed[step], original[step]) << "step " << step << ", record " << text;
    // And the hold did turn them otherwise than an unheld run.
    HoldRecord::replay({});
    EXPECT_NE(run(false).back(), original.back());
    // A visitor who holds and lets go makes a few changes, not one a step.
    EXPECT_LE(changes.size(), 8u) << text;
}

} // namespace
