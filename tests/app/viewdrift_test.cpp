// The view that glides when the pointer is still: where it starts, how fast
// and how far it goes, when it waits, and how the pointer takes over.
#include "ViewDrift.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float W = 1024, H = 768;
const double frameMs = 40;
const float mostPerFrame = ViewDrift::kMaxSpeed * W * frameMs / 1000 * 1.0001f;

struct View {
    float x = 0.3f, y = 0.3f;
};

// Frames from fromMs to toMs; checks the pace and the reach of every step and
// returns how far the view went in all.
float glide(ViewDrift& drift, View& v, double fromMs, double toMs) {
    float travelled = 0;
    for (double t = fromMs; t <= toMs; t += frameMs) {
        const float x = v.x, y = v.y;
        drift.step(t, W, H, v.x, v.y);
        const float step = std::hypot(v.x - x, v.y - y);
        EXPECT_LE(step, mostPerFrame) << "at " << t << " ms";
        travelled += step;
    }
    return travelled;
}

TEST(ViewDrift, SwitchedOffTheViewIsThePointer) {
    ViewDrift drift(false);
    View v;
    drift.start(W, H, 0, v.x, v.y);
    EXPECT_FLOAT_EQ(v.x, 0.3f);
    EXPECT_EQ(glide(drift, v, 0, 60000), 0);
    drift.pointerMoved(100, 200, 60000, v.x, v.y);
    EXPECT_FLOAT_EQ(v.x, 100);
    EXPECT_FLOAT_EQ(v.y, 200);
    EXPECT_EQ(glide(drift, v, 60000, 200000), 0);
    EXPECT_FALSE(drift.drifting());
}

// Never moved, the view starts in the middle and glides at once, easing in,
// no faster than the most speed, within reach of the middle.
TEST(ViewDrift, WithoutAPointerTheViewStartsInTheMiddleAndGlides) {
    ViewDrift drift(true);
    View v;
    drift.start(W, H, 1000, v.x, v.y);
    EXPECT_FLOAT_EQ(v.x, W / 2);
    EXPECT_FLOAT_EQ(v.y, H / 2);
    EXPECT_TRUE(drift.drifting());
    View first = v;
    drift.step(1040, W, H, first.x, first.y);
    EXPECT_LT(std::hypot(first.x - W / 2, first.y - H / 2), mostPerFrame / 10) << "eases in";
    float farthestX = 0, farthestY = 0;
    float travelled = 0;
    for (double t = 1000; t < 121000; t += 1000) {
        travelled += glide(drift, v, t, t + 1000 - frameMs);
        farthestX = std::fmax(farthestX, std::fabs(v.x - W / 2));
        farthestY = std::fmax(farthestY, std::fabs(v.y - H / 2));
        // A young tree stays in the middle: the path widens as it grows.
        const double share = std::min(1.0, (t + 1000 - 1000) / ViewDrift::kWidenMs);
        EXPECT_LE(std::fabs(v.x - W / 2), ViewDrift::kReach * W * share + 0.5f) << t;
        EXPECT_LE(std::fabs(v.y - H / 2), ViewDrift::kReach * H * share + 0.5f) << t;
    }
    EXPECT_LE(farthestX, ViewDrift::kReach * W + 0.5f);
    EXPECT_LE(farthestY, ViewDrift::kReach * H + 0.5f);
    EXPECT_GT(farthestX, ViewDrift::kReach * W * 0.8f) << "goes around, not only near the middle";
    EXPECT_GT(farthestY, ViewDrift::kReach * H * 0.8f);
    EXPECT_GT(travelled, 500) << "two minutes of gliding";
}

// The first frames come before the window is full screen: the view keeps to
// the middle of the window as it grows.
TEST(ViewDrift, AGrowingWindowKeepsTheViewInItsMiddle) {
    ViewDrift drift(true);
    View v;
    drift.start(300, 300, 0, v.x, v.y);
    drift.step(40, 300, 300, v.x, v.y);
    drift.step(80, W, H, v.x, v.y);
    EXPECT_NEAR(v.x, W / 2, 1);
    EXPECT_NEAR(v.y, H / 2, 1);
}

// After a pointer move the view waits kStillMs, then glides from where the
// pointer left it, back towards the middle.
TEST(ViewDrift, GlidesOnlyOnceThePointerHasBeenStill) {
    ViewDrift drift(true);
    View v;
    drift.start(W, H, 0, v.x, v.y);
    // Back and forth, ending in the upper-left corner: the view with it.
    for (int i = 0; i < 21; i++)
        drift.pointerMoved(i % 2 ? 900.0f : 10.0f, 700, 500 + i * 20, v.x, v.y);
    EXPECT_FALSE(drift.drifting());
    const float x0 = v.x, y0 = v.y;
    EXPECT_NEAR(x0, 10, 2);
    EXPECT_NEAR(y0, 700, 2);
    const double lastMove = 500 + 20 * 20;
    EXPECT_EQ(glide(drift, v, lastMove, lastMove + ViewDrift::kStillMs - frameMs), 0);
    EXPECT_FLOAT_EQ(v.x, x0);
    glide(drift, v, lastMove + ViewDrift::kStillMs, lastMove + ViewDrift::kStillMs + 60000);
    EXPECT_TRUE(drift.drifting());
    EXPECT_LT(std::hypot(v.x - W / 2, v.y - H / 2), std::hypot(x0 - W / 2, y0 - H / 2) - 300)
        << "from (" << x0 << ", " << y0 << ") to (" << v.x << ", " << v.y << ")";
}

// A pointer move takes over at once and without a jump: the view goes on
// from where it is and follows the pointer's moves, and comes back to the
// pointer's own place as the pointer travels.
TEST(ViewDrift, APointerMoveTakesOverWithoutAJump) {
    ViewDrift drift(true);
    View v;
    drift.start(W, H, 0, v.x, v.y);
    glide(drift, v, 0, 30000);
    const View before = v;
    drift.pointerMoved(900, 100, 30000, v.x, v.y);
    EXPECT_FALSE(drift.drifting());
    EXPECT_FLOAT_EQ(v.x, before.x);
    EXPECT_FLOAT_EQ(v.y, before.y);
    // A move of 5 pixels moves the view by as much, give or take the share
    // of the difference to the pointer's place that 5 pixels of travel give
    // back.
    drift.pointerMoved(905, 100, 30040, v.x, v.y);
    const float giveBack = 5 / ViewDrift::kReturnPx;
    EXPECT_NEAR(v.x - before.x, 5 + (900 - before.x) * giveBack, 0.1f);
    EXPECT_NEAR(v.y - before.y, (100 - before.y) * giveBack, 0.1f);
    const View moved = v;
    glide(drift, v, 30040, 30040 + ViewDrift::kStillMs - frameMs); // still, not long enough
    EXPECT_FLOAT_EQ(v.x, moved.x);
    EXPECT_FLOAT_EQ(v.y, moved.y);
    // Back and forth across the window: the view ends on the pointer.
    for (int i = 0; i < 20; i++)
        drift.pointerMoved(i % 2 ? 905.0f : 105.0f, 100, 40000 + i * 40, v.x, v.y);
    drift.pointerMoved(500, 300, 41000, v.x, v.y);
    EXPECT_NEAR(v.x, 500, 1);
    EXPECT_NEAR(v.y, 300, 1);
}

// A late frame (the program stalled) moves the view no further than a frame
// of a fifth of a second.
TEST(ViewDrift, ALateFrameDoesNotLeap) {
    ViewDrift drift(true);
    View v;
    drift.start(W, H, 0, v.x, v.y);
    glide(drift, v, 0, 10000);
    const View before = v;
    drift.step(70000, W, H, v.x, v.y);
    EXPECT_LE(std::hypot(v.x - before.x, v.y - before.y), ViewDrift::kMaxSpeed * W * 0.2f + 0.01f);
}

// The zoom that a new tree of installation mode starts at: its first ring's
// radius shows as kFill of the window's smaller side, whatever the ring's
// size, within the limits near the eye and far from it.
TEST(ViewDrift, AFirstRingIsZoomedToFillTheScreen) {
    const float eye = 665.1f; // a 768-pixel-high window at 60 degrees
    const float shown = ViewDrift::kFill * H;
    for (const float radius : {400.0f, 700.0f, 1200.0f}) {
        const float zoom = ViewDrift::fittingZoom(radius, W, H, eye);
        EXPECT_NEAR(radius * eye / (eye - zoom), shown, 0.5f) << radius;
    }
    // A small ring is not brought nearer than where a unit is a pixel; a
    // huge one not farther than the scene reaches.
    EXPECT_FLOAT_EQ(ViewDrift::fittingZoom(2, W, H, eye), 0);
    EXPECT_FLOAT_EQ(ViewDrift::fittingZoom(1e6f, W, H, eye), -ViewDrift::kFarthest * eye);
    // Nothing to go by: no zoom.
    EXPECT_FLOAT_EQ(ViewDrift::fittingZoom(0, W, H, eye), 0);
    EXPECT_FLOAT_EQ(ViewDrift::fittingZoom(100, 0, 0, eye), 0);
}

} // namespace
