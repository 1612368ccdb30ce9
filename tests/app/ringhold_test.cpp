// A ring that holds its turn while its word is aimed at or read: it eases to
// rest rather than stopping dead, eases back to its turn once let go, holds
// the rings its word hangs from with it, knows a lingering pointer from a
// hand on its way elsewhere, and does nothing in the default run.
#include "GlyphFont.h"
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
        hold.step(holding ? held : std::vector<Snake*>{});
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
        hold.step(RingHold::ringsOf(wordOf(*third, 0)));
    ASSERT_EQ(third->mTurnShare, 0.0f);
    for (int i = 0; i < 60; i++)
        hold.step(RingHold::ringsOf(wordOf(*sibling, 0)));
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

} // namespace
