#include "TreeFraming.h"

#include <algorithm>
#include <cmath>
#include <utility>

float TreeFraming::scaleAt(float zoom, float eyeDistance) {
    // A length L at depth z shows L * D / (D - z) pixels.
    return eyeDistance / (eyeDistance - zoom);
}

float TreeFraming::share(const std::vector<Box>& boxes, float width, float height) {
    if (!(width > 0) || !(height > 0)) return 0;
    // Many words are weighed by their fill: a grown tree's rings seen edge
    // on or aslant, long thin words across wide boxes, would hold the share
    // up on a screen that shows little.
    const bool byFill = boxes.size() >= kManyBoxes;
    double covered = 0;
    for (const Box& b : boxes) {
        const float w = std::min(b.x1, width) - std::max(b.x0, 0.0f);
        const float h = std::min(b.y1, height) - std::max(b.y0, 0.0f);
        if (w > 0 && h > 0) covered += static_cast<double>(w) * h * (byFill ? b.fill : 1);
    }
    return static_cast<float>(covered / (static_cast<double>(width) * height));
}

float TreeFraming::nextReach(float reach, float share, float seconds) {
    const float wanted = std::clamp(share / kLeastShare, kLeastReach, 1.0f);
    const float most = kReachPerSecond * std::clamp(seconds, 0.0f, 1.0f);
    return std::clamp(wanted, reach - most, reach + most);
}

float TreeFraming::nextZoom(float zoom, float startZoom, const std::vector<Box>& boxes, float width,
                            float height, float eyeDistance, float seconds, float mostScale) {
    if (boxes.empty() || !(width > 0) || !(height > 0) || !(eyeDistance > 0) ||
        !(zoom < eyeDistance) || !(seconds > 0))
        return zoom;
    const float step = std::pow(kPerSecond, std::min(seconds, 1.0f));
    const size_t n = boxes.size();
    // Words near the eye: boxes wider or taller than the window, which the
    // turn of the view brings past the eye in a grown tree; at most the
    // largest quarter of the words (the view inside a ring of a few large
    // words is not near the eye of them all).
    std::vector<double> areas(n);
    for (size_t i = 0; i < n; i++)
        areas[i] = static_cast<double>(boxes[i].x1 - boxes[i].x0) * (boxes[i].y1 - boxes[i].y0);
    double nearest = std::numeric_limits<double>::infinity();
    if (const size_t mostNear = n / 4; mostNear > 0) {
        std::vector<double> largest = areas;
        std::nth_element(largest.begin(), largest.begin() + (n - mostNear), largest.end());
        nearest = largest[n - mostNear]; // the least of the largest quarter
    }
    std::vector<bool> nearTheEye(n);
    for (size_t i = 0; i < n; i++)
        nearTheEye[i] = areas[i] >= nearest &&
                        (boxes[i].x1 - boxes[i].x0 > width || boxes[i].y1 - boxes[i].y0 > height);
    // The extent of the words, each weighing its area up to kMostWordShare
    // of the window, less the farthest kSpanCut of that weight on each side
    // when there are many: a ring seen edge on, a thin thread of tiny words
    // across the screen, child rings spreading past the edges in small words,
    // do not make a sparse tree look wide; nor do the words near the eye
    // make it look wider than the window.
    const double cap = static_cast<double>(kMostWordShare) * width * height;
    std::vector<std::pair<float, double>> lows[2], highs[2];
    double weights = 0;
    for (size_t i = 0; i < n; i++) {
        if (nearTheEye[i] || !(areas[i] > 0)) continue;
        const Box& b = boxes[i];
        const double weight = std::min(areas[i] * (n >= kManyBoxes ? b.fill : 1), cap);
        weights += weight;
        lows[0].push_back({b.x0, weight});
        lows[1].push_back({b.y0, weight});
        highs[0].push_back({-b.x1, weight});
        highs[1].push_back({-b.y1, weight});
    }
    if (lows[0].empty()) return zoom;
    const double cut = lows[0].size() >= kManyBoxes ? weights * kSpanCut : 0;
    // The first edge from one side past cut of the words' weight.
    const auto edge = [cut](std::vector<std::pair<float, double>>& edges) {
        std::sort(edges.begin(), edges.end());
        double passed = 0;
        for (const auto& e : edges) {
            passed += e.second;
            if (passed > cut) return e.first;
        }
        return edges.back().first;
    };
    float low[2], high[2];
    for (int axis = 0; axis < 2; axis++) {
        low[axis] = edge(lows[axis]);
        high[axis] = -edge(highs[axis]);
    }
    const float x0 = low[0], y0 = low[1], x1 = high[0], y1 = high[1];
    const float span = std::max((x1 - x0) / width, (y1 - y0) / height);
    const float scale = scaleAt(zoom, eyeDistance);
    const float least = scaleAt(startZoom, eyeDistance);
    // The words' boxes on the screen against all of them: a framing that
    // has the words mostly off the screen (come so near that the view is
    // inside a ring) must not come nearer for the words it no longer shows.
    // The words near the eye, huge and mostly off the screen, are left out,
    // and each word weighs its area up to kMostWordShare of the window: a
    // few words don't hold the share of a tree whose many words are on the
    // screen at nothing.
    double whole = 0, seen = 0;
    for (size_t i = 0; i < n; i++) {
        const Box& b = boxes[i];
        if (nearTheEye[i] || !(areas[i] > 0)) continue;
        const double weight = std::min(areas[i] * (n >= kManyBoxes ? b.fill : 1), cap);
        const float w = std::min(b.x1, width) - std::max(b.x0, 0.0f);
        const float h = std::min(b.y1, height) - std::max(b.y0, 0.0f);
        whole += weight;
        if (w > 0 && h > 0) seen += weight * (static_cast<double>(w) * h / areas[i]);
    }
    const float shown = share(boxes, width, height);
    const float onScreen = whole > 0 ? static_cast<float>(seen / whole) : 0;
    float wanted = scale;
    // A tree of many words that covers less than half its share comes nearer
    // even though it spans the window, while much of its words' weight stays
    // on the screen: its words show larger, and no farther framing shows
    // more of them.
    const bool sparse =
        lows[0].size() >= kManyBoxes && shown < kLeastFramedShare && onScreen >= kSparseOnScreen;
    if (shown < kLeastShare && ((span < kNearSpan && onScreen >= kNearOnScreen) || sparse))
        wanted = std::max(scale, std::min({scale * step, std::max(kMostScale, least), mostScale}));
    // A tree wider than the window goes back out only while it covers its
    // share: one that covers less (a ring and a few sparse threads of small
    // words out past the edges) would show smaller still.
    else if (((span > kMostSpan && shown >= kLeastShare) || onScreen < kBackOnScreen) &&
             scale > least)
        wanted = std::max(scale / step, least);
    if (wanted == scale) return zoom;
    return eyeDistance - eyeDistance / wanted;
}

float TreeFraming::framedShare(const std::vector<Box>& boxes, float width, float height,
                               float eyeDistance, float zoom, float startZoom, float spread) {
    if (!(width > 0) || !(height > 0) || !(eyeDistance > 0) || !(zoom < eyeDistance)) return 0;
    const float mx = width * 0.5f, my = height * 0.5f;
    const float inward = spread > 1 ? 1 / spread : 1;
    const float from = scaleAt(zoom, eyeDistance);
    std::vector<Box> shown(boxes.size());
    float z = zoom;
    // The framing comes nearer at most kPerSecond a second up to kMostScale:
    // a few dozen looks reach the nearest.
    for (int look = 0; look < 200; look++) {
        const float k = scaleAt(z, eyeDistance) / from;
        for (size_t i = 0; i < boxes.size(); i++) {
            const Box& b = boxes[i];
            const float cx = ((b.x0 + b.x1) * 0.5f - mx) * inward,
                        cy = ((b.y0 + b.y1) * 0.5f - my) * inward;
            const float hw = (b.x1 - b.x0) * 0.5f, hh = (b.y1 - b.y0) * 0.5f;
            shown[i] = {mx + k * (cx - hw), my + k * (cy - hh), mx + k * (cx + hw),
                        my + k * (cy + hh), b.fill};
        }
        const float next = nextZoom(z, startZoom, shown, width, height, eyeDistance, 0.2f);
        if (!(next > z)) break;
        z = next;
    }
    return share(shown, width, height);
}

float TreeFraming::fittingShrink(const std::vector<Box>& boxes, float width, float height,
                                 float spread) {
    if (boxes.empty() || !(width > 0) || !(height > 0)) return 1;
    const float mx = width * 0.5f, my = height * 0.5f;
    const float inward = spread > 1 ? 1 / spread : 1;
    float ex = 0, ey = 0; // the farthest reach of the words from the middle
    for (const Box& b : boxes) {
        const float cx = ((b.x0 + b.x1) * 0.5f - mx) * inward,
                    cy = ((b.y0 + b.y1) * 0.5f - my) * inward;
        ex = std::max(ex, std::fabs(cx) + (b.x1 - b.x0) * 0.5f);
        ey = std::max(ey, std::fabs(cy) + (b.y1 - b.y0) * 0.5f);
    }
    float k = 1;
    if (ex > 0) k = std::min(k, kFitWindow * mx / ex);
    if (ey > 0) k = std::min(k, kFitWindow * my / ey);
    return k;
}
