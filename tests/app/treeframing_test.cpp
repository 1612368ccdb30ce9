// The framing of a tree too small for the screen: nearer step by step while
// its words cover too little and span little of the window, back out once it
// outgrows the window, never farther than its own framing nor nearer than
// the nearest; and the glide's bound, which keeps the tree's middle on the
// screen however near the framing has come.
#include "TreeFraming.h"
#include "ViewDrift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const float D = 1000; // eye distance: one unit a pixel at z = 0

// A ring of n word boxes of w x h pixels around a circle of radius r in the
// middle of a width x height window, scaled by s about the middle.
std::vector<TreeFraming::Box> ring(int n, float w, float h, float r, float s, float width,
                                   float height) {
    std::vector<TreeFraming::Box> boxes;
    for (int i = 0; i < n; i++) {
        const float a = 2 * static_cast<float>(M_PI) * i / n;
        const float cx = width / 2 + s * r * std::cos(a), cy = height / 2 + s * r * std::sin(a);
        boxes.push_back({cx - s * w / 2, cy - s * h / 2, cx + s * w / 2, cy + s * h / 2});
    }
    return boxes;
}

TEST(TreeFraming, ShareClipsEachBoxToTheWindow) {
    EXPECT_FLOAT_EQ(TreeFraming::share({{0, 0, 100, 100}}, 1000, 1000), 0.01f);
    EXPECT_FLOAT_EQ(TreeFraming::share({{-50, -50, 50, 50}}, 1000, 1000), 0.0025f);
    EXPECT_FLOAT_EQ(TreeFraming::share({{2000, 0, 2100, 100}}, 1000, 1000), 0);
    EXPECT_FLOAT_EQ(TreeFraming::share({}, 1000, 1000), 0);
}

// A five-word ring of 175 x 200 pixels, as a regrowth left on a 1920 x 1080
// screen, is framed nearer look by look, each look a small step, until its
// words cover their share; then the zoom holds. The same on a 4K screen.
TEST(TreeFraming, ASmallTreeIsFramedNearerUntilItCoversItsShare) {
    const struct { float width, height; } screens[] = {{1024, 768}, {1920, 1080}, {3840, 2160}};
    const float look = std::pow(TreeFraming::kPerSecond, 0.2f); // the most a look of 0.2 s may
    for (const auto& screen : screens) {
        const float start = 0;
        float zoom = start;
        int looks = 0;
        for (; looks < 500; looks++) {
            const float s = TreeFraming::scaleAt(zoom, D);
            const auto boxes = ring(5, 60, 16, 80, s, screen.width, screen.height);
            const float next =
                TreeFraming::nextZoom(zoom, start, boxes, screen.width, screen.height, D, 0.2f);
            EXPECT_LE(TreeFraming::scaleAt(next, D) / s, look * 1.0001f);
            if (next == zoom) {
                // It covers its share, or spans most of the window, or is
                // as near as the framing goes.
                float span = 0;
                for (const auto& a : boxes)
                    for (const auto& b : boxes)
                        span = std::max(
                            {span, (b.x1 - a.x0) / screen.width, (b.y1 - a.y0) / screen.height});
                EXPECT_TRUE(TreeFraming::share(boxes, screen.width, screen.height) >=
                                TreeFraming::kLeastShare ||
                            span >= TreeFraming::kNearSpan * 0.95f ||
                            s * look > TreeFraming::kMostScale)
                    << screen.width << " after " << looks << " looks";
                EXPECT_GE(TreeFraming::share(boxes, screen.width, screen.height), 0.03f)
                    << screen.width << ": still a speck";
                break;
            }
            EXPECT_GT(next, zoom);
            zoom = next;
        }
        EXPECT_GT(looks, 10) << screen.width;
        EXPECT_LT(looks, 500) << screen.width << ": the zoom never settled";
        EXPECT_LE(TreeFraming::scaleAt(zoom, D), TreeFraming::kMostScale * 1.0001f);
    }
}

// A tree that fills its share, or spans most of the window already, is left
// as it is; one that has outgrown the window after being framed nearer goes
// back out, but never farther than its own framing.
TEST(TreeFraming, AFullTreeKeepsItsZoomAndAGrownOneGoesBackOut) {
    const float W = 1920, H = 1080;
    const auto full = ring(40, 200, 40, 400, 1, W, H);
    ASSERT_GE(TreeFraming::share(full, W, H), TreeFraming::kLeastShare);
    EXPECT_EQ(TreeFraming::nextZoom(0, 0, full, W, H, D, 0.2f), 0);
    const auto wide = ring(3, 20, 10, 0.45f * W, 1, W, H); // few words, wide apart
    EXPECT_EQ(TreeFraming::nextZoom(0, 0, wide, W, H, D, 0.2f), 0);
    const float near = 500;                           // scale 2
    const auto grown = ring(60, 100, 20, W, 1, W, H); // spans twice the window
    const float out = TreeFraming::nextZoom(near, 0, grown, W, H, D, 0.2f);
    EXPECT_LT(out, near);
    EXPECT_NEAR(TreeFraming::scaleAt(out, D), 2 / std::pow(TreeFraming::kPerSecond, 0.2f), 1e-4);
    EXPECT_EQ(TreeFraming::nextZoom(0, 0, grown, W, H, D, 0.2f), 0);
    EXPECT_EQ(TreeFraming::nextZoom(-300, -300, grown, W, H, D, 0.2f), -300);
    EXPECT_EQ(TreeFraming::nextZoom(0, 0, {}, W, H, D, 0.2f), 0);
}

// A sparse tree of small words with a thread of a few tiny words across the
// screen (a ring seen edge on) is framed nearer all the same: the farthest
// twentieth of the words on each side does not count in its span. With few
// words every word counts.
TEST(TreeFraming, AThinThreadAcrossTheScreenDoesNotStopTheFraming) {
    const float W = 3840, H = 2160;
    auto tree = ring(60, 40, 10, 300, 1, W, H);
    for (int i = 0; i < 3; i++) {
        const float x = W * (-0.15f + 0.65f * i), y = H * (-0.15f + 0.65f * i);
        tree.push_back({x, y, x + 4, y + 2});
    }
    ASSERT_LT(TreeFraming::share(tree, W, H), TreeFraming::kLeastShare);
    EXPECT_GT(TreeFraming::nextZoom(0, 0, tree, W, H, D, 0.2f), 0);
    std::vector<TreeFraming::Box> few(tree.begin(), tree.begin() + 5);
    few.push_back(tree.back());
    few.push_back(tree[tree.size() - 3]);
    EXPECT_EQ(TreeFraming::nextZoom(0, 0, few, W, H, D, 0.2f), 0);
}

// Words mostly off the screen (the framing come so near that the view is
// inside a ring of large words) take the framing back out, not nearer.
TEST(TreeFraming, WordsMostlyOffTheScreenTakeTheFramingBackOut) {
    const float W = 3840, H = 2160;
    // Two large words, most of each past an edge, and a few small ones.
    std::vector<TreeFraming::Box> boxes = {{-3000, 900, 200, 1300}, {3600, 800, 7000, 1200}};
    for (int i = 0; i < 3; i++)
        boxes.push_back({1800.0f + 20 * i, 1000, 1810.0f + 20 * i, 1005});
    ASSERT_LT(TreeFraming::share(boxes, W, H), TreeFraming::kLeastShare);
    const float near = 800; // scale 5
    EXPECT_LT(TreeFraming::nextZoom(near, 0, boxes, W, H, D, 0.2f), near);
    EXPECT_EQ(TreeFraming::nextZoom(0, 0, boxes, W, H, D, 0.2f), 0); // never past its own framing
}

// A grown tree at its own framing: sixty small words on the screen, and a
// few words the turn of the view has brought near the eye, each a box
// larger than the window and mostly past its edges (the run's first tree,
// "definition", a few seconds in). Those few hold most of the boxes' area
// and span many windows; the framing comes nearer all the same, on every
// screen, as it does for the small words alone. The view inside a ring of
// large words still goes back out (WordsMostlyOffTheScreen...).
TEST(TreeFraming, AFewWordsNearTheEyeDoNotHoldTheFramingBack) {
    const struct {
        float width, height;
        int nearWords;
    } cases[] = {{1024, 768, 3}, {1920, 1080, 3}, {1920, 1080, 6}, {3840, 2160, 5}};
    for (const auto& c : cases) {
        const float W = c.width, H = c.height;
        const float k = W / 1920; // words as large on every screen
        auto tree = ring(60, 60 * k, 14 * k, 0.3f * H, 1, W, H);
        ASSERT_LT(TreeFraming::share(tree, W, H), TreeFraming::kLeastShare);
        const float alone = TreeFraming::nextZoom(0, 0, tree, W, H, D, 0.2f);
        ASSERT_GT(alone, 0) << W;
        for (int i = 0; i < c.nearWords; i++) {
            // Two windows wide, one high, its corner on the screen.
            const float x = i % 2 ? W * 0.9f : -1.9f * W, y = i % 3 ? H * 0.9f : -0.9f * H;
            tree.push_back({x, y, x + 2 * W, y + H});
        }
        ASSERT_LT(TreeFraming::share(tree, W, H), TreeFraming::kLeastShare) << W;
        EXPECT_EQ(TreeFraming::nextZoom(0, 0, tree, W, H, D, 0.2f), alone)
            << W << "x" << H << " with " << c.nearWords << " words near the eye";
        // Framed nearer, it does not go back out for them.
        const float near = 500; // scale 2
        EXPECT_GE(TreeFraming::nextZoom(near, 0, tree, W, H, D, 0.2f), near) << W;
    }
}

// A grown tree that spans more than the window in small words (child rings
// spread past the edges) and covers less than half its share comes nearer
// while much of its words' weight is on the screen, and is not taken back
// out for its span: a farther framing would show less still. Mostly off the
// screen, it does not come nearer.
TEST(TreeFraming, AWideSparseTreeComesNearerAndIsNotTakenFartherForItsSpan) {
    const struct { float width, height; } screens[] = {{1024, 768}, {1920, 1080}, {3840, 2160}};
    for (const auto& screen : screens) {
        const float W = screen.width, H = screen.height, k = W / 1920;
        // Fifty words on the screen, thirty past its edges: 2.2 windows wide.
        auto tree = ring(50, 40 * k, 10 * k, 0.3f * H, 1, W, H);
        const auto out = ring(30, 40 * k, 10 * k, 1.1f * W, 1, W, H);
        tree.insert(tree.end(), out.begin(), out.end());
        ASSERT_LT(TreeFraming::share(tree, W, H), TreeFraming::kLeastFramedShare) << W;
        EXPECT_GT(TreeFraming::nextZoom(0, 0, tree, W, H, D, 0.2f), 0) << W;
        const float near = 500; // scale 2
        EXPECT_GE(TreeFraming::nextZoom(near, 0, tree, W, H, D, 0.2f), near) << W;
        // Most of the weight past the edges: held at its own framing.
        auto gone = ring(20, 40 * k, 10 * k, 0.3f * H, 1, W, H);
        const auto far = ring(60, 40 * k, 10 * k, 1.1f * W, 1, W, H);
        gone.insert(gone.end(), far.begin(), far.end());
        EXPECT_EQ(TreeFraming::nextZoom(0, 0, gone, W, H, D, 0.2f), 0) << W;
    }
}

// Of many words, each box counts by its fill: words aslant or edge on whose
// boxes would cover the window's share though their quads cover a tenth of
// it are framed nearer; upright ones as large hold the zoom.
TEST(TreeFraming, ManyWordsAslantCountByTheirFill) {
    const float W = 1920, H = 1080;
    auto tree = ring(60, 180, 45, 0.3f * H, 1, W, H);
    ASSERT_GE(TreeFraming::share(tree, W, H), TreeFraming::kLeastShare);
    EXPECT_EQ(TreeFraming::nextZoom(0, 0, tree, W, H, D, 0.2f), 0);
    for (auto& b : tree)
        b.fill = 0.1f;
    EXPECT_LT(TreeFraming::share(tree, W, H), TreeFraming::kLeastFramedShare);
    EXPECT_GT(TreeFraming::nextZoom(0, 0, tree, W, H, D, 0.2f), 0);
    // A first ring of few words is weighed by its boxes, as it always was.
    std::vector<TreeFraming::Box> few(tree.begin(), tree.begin() + 16);
    EXPECT_FLOAT_EQ(TreeFraming::share(few, W, H),
                    16 * 180.0f * 45 / (W * H)); // fill left aside
}

// The framing keeps to the clock: a slow renderer's one look after a second
// moves as far as a fast one's five looks, and a stall moves no further
// than a second does.
TEST(TreeFraming, TheFramingMovesOnTheClock) {
    const float W = 3840, H = 2160;
    const auto speck = ring(5, 60, 16, 80, 1, W, H);
    float fast = 0;
    for (int i = 0; i < 5; i++)
        fast = TreeFraming::nextZoom(fast, 0, speck, W, H, D, 0.2f);
    const float slow = TreeFraming::nextZoom(0, 0, speck, W, H, D, 1.0f);
    EXPECT_NEAR(TreeFraming::scaleAt(fast, D), TreeFraming::kPerSecond, 1e-3);
    EXPECT_NEAR(TreeFraming::scaleAt(slow, D), TreeFraming::kPerSecond, 1e-3);
    EXPECT_EQ(TreeFraming::nextZoom(0, 0, speck, W, H, D, 30.0f), slow);
    EXPECT_EQ(TreeFraming::nextZoom(0, 0, speck, W, H, D, 0), 0);
}

// A tree that covers too little draws the glide in, by a quarter of its
// reach a second at most, down to a quarter; one that covers its share lets
// it out again the same way.
TEST(TreeFraming, TheGlideIsDrawnInWhileTheTreeCoversTooLittle) {
    float reach = 1;
    for (int i = 0; i < 5; i++)
        reach = TreeFraming::nextReach(reach, 0.01f, 0.2f);
    EXPECT_NEAR(reach, 1 - TreeFraming::kReachPerSecond, 1e-5);
    for (int i = 0; i < 100; i++)
        reach = TreeFraming::nextReach(reach, 0, 0.2f);
    EXPECT_FLOAT_EQ(reach, TreeFraming::kLeastReach);
    EXPECT_NEAR(TreeFraming::nextReach(reach, 1, 30), reach + TreeFraming::kReachPerSecond, 1e-5);
    for (int i = 0; i < 100; i++)
        reach = TreeFraming::nextReach(reach, TreeFraming::kLeastShare, 0.2f);
    EXPECT_FLOAT_EQ(reach, 1);
    // Half the share: half the reach.
    for (int i = 0; i < 100; i++)
        reach = TreeFraming::nextReach(reach, TreeFraming::kLeastShare / 2, 0.2f);
    EXPECT_FLOAT_EQ(reach, 0.5f);
    // The view follows a reach drawn in without a jump: no step of the glide
    // is longer than its pace allows.
    ViewDrift drift(true);
    const float W = 1920, H = 1080;
    float x = 0, y = 0;
    drift.start(W, H, 0, x, y);
    reach = 1;
    float longest = 0;
    for (double t = 0; t < 120000; t += 40) {
        if (t > 60000 && static_cast<long>(t) % 200 == 0)
            reach = TreeFraming::nextReach(reach, 0, 0.2f);
        const float x0 = x, y0 = y;
        drift.step(t, W, H, x, y, 1 / reach);
        if (t > 10000) longest = std::max(longest, std::hypot(x - x0, y - y0));
    }
    EXPECT_FLOAT_EQ(reach, TreeFraming::kLeastReach);
    EXPECT_LE(std::fabs(x - W / 2), ViewDrift::kReach * TreeFraming::kLeastReach * W * 1.001f);
    EXPECT_LE(longest, 3 * ViewDrift::kMaxSpeed * W * 0.04f); // the glide and the bound, each way
}

// The scene's middle shows 3 (x - W/2) * scale pixels from the window's
// middle for a view x: over a long glide at any scale it stays within
// 3 kReach of the window's width, on the screen.
TEST(TreeFraming, TheGlideKeepsTheTreesMiddleOnTheScreenAtAnyScale) {
    const float W = 1920, H = 1080;
    for (const float scale : {1.0f, 2.0f, 4.0f, 16.0f}) {
        ViewDrift drift(true);
        float x = 0, y = 0;
        drift.start(W, H, 0, x, y);
        float farthest = 0;
        for (double t = 0; t < 300000; t += 40) {
            drift.step(t, W, H, x, y, scale);
            farthest = std::max(farthest, std::fabs(3 * (x - W / 2) * scale) / W);
            farthest = std::max(farthest, std::fabs(3 * (y - H / 2) * scale) / H);
        }
        EXPECT_LE(farthest, 3 * ViewDrift::kReach * 1.001f) << "scale " << scale;
        EXPECT_GE(farthest, 3 * ViewDrift::kReach * 0.5f) << "scale " << scale << ": no glide";
    }
    // A scale that grows while the view glides narrows the bound with it.
    ViewDrift drift(true);
    float x = 0, y = 0;
    drift.start(W, H, 0, x, y);
    float scale = 1;
    for (double t = 0; t < 300000; t += 40) {
        if (static_cast<long>(t) % 200 == 0 && scale < TreeFraming::kMostScale)
            scale *= std::pow(TreeFraming::kPerSecond, 0.2f);
        drift.step(t, W, H, x, y, scale);
        ASSERT_LE(std::fabs(3 * (x - W / 2) * scale) / W, 3 * ViewDrift::kReach * 1.001f) << t;
    }
}

// A model of the scene as the program draws it in installation mode: a first
// ring of n word boxes of w x h units around a circle of radius r, in the
// scene's plane, under the view (x, y) and zoom: the scene shifted 3 pixels a
// pixel of the view and turned a full turn across the window each way
// (helloApp::applyView), seen from the eye at eyeDistance above the window's
// middle. Boxes in window pixels.
struct Scene {
    int n;
    float w, h, r;
};

struct Shown {
    std::vector<TreeFraming::Box> boxes;
    float middleX, middleY; // where the scene's middle, the tree's, shows
};

Shown show(const Scene& scene, float grow, float x, float y, float zoom, float W, float H,
           float eye) {
    const float turn = 2 * static_cast<float>(M_PI);
    const float ay = turn * x / W, ax = turn * y / H;
    const float tx = (x - W / 2) * 3 + W / 2, ty = (y - H / 2) * 3 + H / 2;
    auto project = [&](float px, float py, float& sx, float& sy) {
        // About x by ax, then about y by ay, then shifted.
        const float y1 = py * std::cos(ax), z1 = py * std::sin(ax);
        const float x2 = px * std::cos(ay) + z1 * std::sin(ay);
        const float z2 = -px * std::sin(ay) + z1 * std::cos(ay);
        const float X = x2 + tx, Y = y1 + ty, Z = z2 + zoom;
        const float k = eye / (eye - Z);
        sx = W / 2 + (X - W / 2) * k;
        sy = H / 2 + (Y - H / 2) * k;
    };
    Shown shown;
    project(0, 0, shown.middleX, shown.middleY);
    for (int i = 0; i < scene.n; i++) {
        const float a = turn * i / scene.n;
        const float cx = scene.r * std::cos(a), cy = scene.r * std::sin(a);
        const float tx0 = -std::sin(a), ty0 = std::cos(a); // along the ring
        const float w = scene.w * grow / 2, h = scene.h * grow / 2;
        TreeFraming::Box box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const float along : {-w, w})
            for (const float out : {-h, h}) {
                float sx, sy;
                project(cx + tx0 * along + std::cos(a) * out, cy + ty0 * along + std::sin(a) * out,
                        sx, sy);
                box = {std::min(box.x0, sx), std::min(box.y0, sy), std::max(box.x1, sx),
                       std::max(box.y1, sy)};
            }
        shown.boxes.push_back(box);
    }
    return shown;
}

// The glide and the framing together, as installation mode runs them with
// nobody at the pointer: for every screen, tree and moment the framing sets
// out to come nearer (a new tree in the middle, or a tree whose words shrink
// to a speck after the glide has gone out to its full reach, its view at any
// phase of the path), the tree's middle stays within the glide's bound, 3
// kReach of the window from its middle, at every frame, and its words, once
// framed, keep covering a good part of the window. Before the framing was
// held to ViewDrift::mostScale, a framing that set out with the view at the
// edge of the path carried the middle off the screen.
TEST(TreeFraming, TheTreesMiddleStaysInTheMiddleOfTheWindowAtEveryZoomAndPhase) {
    const struct { float width, height; } screens[] = {{1024, 768}, {1920, 1080}, {3840, 2160}};
    const Scene trees[] = {{5, 60, 16, 80}, {2, 30, 14, 6}, {12, 70, 18, 150}};
    const double phases[] = {0, 25000, 40000, 53000 / 4.0, 61000, 90000};
    for (const auto& screen : screens) {
        const float W = screen.width, H = screen.height;
        const float eye = H / 2 / std::tan(static_cast<float>(M_PI) / 6); // 60 degrees
        for (const Scene& tree : trees) {
            for (const double phase : phases) {
                ViewDrift drift(true);
                float x = 0, y = 0, zoom = 0, reach = 1;
                drift.start(W, H, 0, x, y);
                float farthest = 0, leastShare = 1, mostScale = 1;
                double lastLook = 0;
                for (double t = 0; t < phase + 180000; t += 40) {
                    // Until the phase, the words are large enough: the framing
                    // holds and the glide goes out.
                    const float grow = t < phase ? 12.0f : 1.0f;
                    drift.step(t, W, H, x, y, TreeFraming::scaleAt(zoom, eye) / reach);
                    const Shown shown = show(tree, grow, x, y, zoom, W, H, eye);
                    const float off = std::max(std::fabs(shown.middleX - W / 2) / W,
                                               std::fabs(shown.middleY - H / 2) / H);
                    farthest = std::max(farthest, off);
                    ASSERT_LE(off, 3 * ViewDrift::kReach * 1.001f)
                        << W << "x" << H << ", " << tree.n << " words, phase " << phase << ": at "
                        << t << " ms the middle is " << off << " of the window out, at "
                        << TreeFraming::scaleAt(zoom, eye) << " times";
                    if (t - lastLook < 200) continue;
                    lastLook = t;
                    const float share = TreeFraming::share(shown.boxes, W, H);
                    if (t > phase + 10000) leastShare = std::min(leastShare, share);
                    reach = TreeFraming::nextReach(reach, share, 0.2f);
                    zoom = TreeFraming::nextZoom(zoom, 0, shown.boxes, W, H, eye, 0.2f,
                                                 ViewDrift::mostScale(x, y, W, H));
                    mostScale = std::max(mostScale, TreeFraming::scaleAt(zoom, eye));
                }
                // A tree that the framing can bring to cover enough (all but
                // the speck of two words on 4K, which installation mode grows
                // again from another word) keeps covering it.
                const auto flat = show(tree, 1, W / 2, H / 2, 0, W, H, eye).boxes;
                if (TreeFraming::framedShare(flat, W, H, eye, 0, 0) >=
                    TreeFraming::kLeastFramedShare) {
                    EXPECT_GE(leastShare, TreeFraming::kLeastFramedShare)
                        << W << "x" << H << ", " << tree.n << " words, phase " << phase;
                }
                EXPECT_GT(mostScale, 2) << W << "x" << H << ", " << tree.n << " words, phase "
                                        << phase << ": never framed nearer";
                EXPECT_GT(farthest, 0.05f) << "no glide";
            }
        }
    }
}

// How much of the window a new tree's words come to cover once the framing
// has brought it as near as it goes: a ring of two short words stays a speck
// on a 4K screen (under kLeastFramedShare) but not at 1024 x 768, a ring of
// five words fills its share on both, a large ring keeps the share it has;
// and a ring drawn at three times its final radius (born wider, contracting)
// is weighed as it will settle.
TEST(TreeFraming, TheShareANewTreeComesToCoverFramedAtTheNearest) {
    const struct {
        float width, height;
        Scene tree;
        bool tooSmall;
    } cases[] = {
        {3840, 2160, {2, 30, 14, 6}, true},   {1024, 768, {2, 30, 14, 6}, false},
        {3840, 2160, {5, 60, 16, 80}, false}, {1920, 1080, {5, 60, 16, 80}, false},
        {3840, 2160, {1, 8, 8, 0}, true},     {1920, 1080, {40, 200, 40, 400}, false},
    };
    for (const auto& c : cases) {
        const float W = c.width, H = c.height;
        const float eye = H / 2 / std::tan(static_cast<float>(M_PI) / 6);
        const auto boxes = show(c.tree, 1, W / 2, H / 2, 0, W, H, eye).boxes;
        const float share = TreeFraming::framedShare(boxes, W, H, eye, 0, 0);
        EXPECT_EQ(share < TreeFraming::kLeastFramedShare, c.tooSmall)
            << W << "x" << H << ", " << c.tree.n << " words: " << share;
        EXPECT_GE(share, TreeFraming::share(boxes, W, H) * 0.999f) << "never farther";
        // The framing's own looks end where framedShare says.
        float zoom = 0;
        for (int look = 0; look < 500; look++) {
            const auto shown = show(c.tree, 1, W / 2, H / 2, zoom, W, H, eye).boxes;
            const float next = TreeFraming::nextZoom(zoom, 0, shown, W, H, eye, 0.2f);
            if (!(next > zoom)) break;
            zoom = next;
        }
        const float framed =
            TreeFraming::share(show(c.tree, 1, W / 2, H / 2, zoom, W, H, eye).boxes, W, H);
        EXPECT_NEAR(share, framed, 0.002f) << W << "x" << H << ", " << c.tree.n << " words";
        // Born wider: the same boxes, their places three times as far out.
        Scene wider = c.tree;
        wider.r *= 3;
        const auto born = show(wider, 1, W / 2, H / 2, 0, W, H, eye).boxes;
        EXPECT_NEAR(TreeFraming::framedShare(born, W, H, eye, 0, 0, 3), share, 0.01f)
            << W << "x" << H << ", " << c.tree.n << " words";
    }
}

} // namespace

// A first ring whose radius fits a small window (a saver's preview of
// 665 x 373, a 400 x 300 one) but whose words stick out at its top and
// bottom is shown smaller until they are within the window; the ring as it
// will settle is what fits (born wider, its words drawn in). One that fits,
// as on 1920 x 1080, is kept.
TEST(TreeFraming, AFirstRingIsShownSmallerUntilItsWordsFitTheWindow) {
    const struct { float width, height; } screens[] = {{665, 373}, {400, 300}};
    for (const auto& screen : screens) {
        const float W = screen.width, H = screen.height;
        const float r = 0.45f * std::min(W, H); // the radius fitted to the window
        for (const float spread : {1.0f, 1.5f}) {
            const auto born = ring(16, 0.18f * W, 0.1f * H, r * spread, 1, W, H);
            const float k = TreeFraming::fittingShrink(born, W, H, spread);
            EXPECT_LT(k, 1) << W << " spread " << spread;
            const auto settled = ring(16, 0.18f * W * k, 0.1f * H * k, r * k, 1, W, H);
            float x0 = W, y0 = H, x1 = 0, y1 = 0;
            for (const auto& b : settled) {
                x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
                x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
            }
            EXPECT_GE(x0, 0) << W;
            EXPECT_GE(y0, 0) << W;
            EXPECT_LE(x1, W) << W;
            EXPECT_LE(y1, H) << W;
            // Not smaller than it takes: the words reach near the edges.
            EXPECT_GT(y1 - y0, 0.9f * H) << W << " spread " << spread;
        }
    }
    EXPECT_EQ(TreeFraming::fittingShrink(ring(16, 150, 30, 300, 1, 1920, 1080), 1920, 1080), 1);
    EXPECT_EQ(TreeFraming::fittingShrink({}, 665, 373), 1);
}
