#include "TreeFraming.h"

#include <algorithm>
#include <cmath>

float TreeFraming::scaleAt(float zoom, float eyeDistance) {
    // A length L at depth z shows L * D / (D - z) pixels.
    return eyeDistance / (eyeDistance - zoom);
}

float TreeFraming::share(const std::vector<Box>& boxes, float width, float height) {
    if (!(width > 0) || !(height > 0)) return 0;
    double covered = 0;
    for (const Box& b : boxes) {
        const float w = std::min(b.x1, width) - std::max(b.x0, 0.0f);
        const float h = std::min(b.y1, height) - std::max(b.y0, 0.0f);
        if (w > 0 && h > 0) covered += static_cast<double>(w) * h;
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
    // The extent of the words, less the farthest twentieth of them on each
    // side when there are many: a ring seen edge on, a thin thread of tiny
    // words across the screen, does not make a sparse tree look wide.
    std::vector<float> lows[2], highs[2];
    for (const Box& b : boxes) {
        lows[0].push_back(b.x0);
        lows[1].push_back(b.y0);
        highs[0].push_back(b.x1);
        highs[1].push_back(b.y1);
    }
    const size_t n = boxes.size(), cut = n >= kManyBoxes ? n / 20 : 0;
    float low[2], high[2];
    for (int axis = 0; axis < 2; axis++) {
        std::nth_element(lows[axis].begin(), lows[axis].begin() + cut, lows[axis].end());
        low[axis] = lows[axis][cut];
        std::nth_element(highs[axis].begin(), highs[axis].begin() + (n - 1 - cut),
                         highs[axis].end());
        high[axis] = highs[axis][n - 1 - cut];
    }
    const float x0 = low[0], y0 = low[1], x1 = high[0], y1 = high[1];
    const float span = std::max((x1 - x0) / width, (y1 - y0) / height);
    const float scale = scaleAt(zoom, eyeDistance);
    const float least = scaleAt(startZoom, eyeDistance);
    // The words' boxes on the screen against all of them: a framing that
    // has the words mostly off the screen (come so near that the view is
    // inside a ring) must not come nearer for the words it no longer shows.
    double whole = 0;
    for (const Box& b : boxes)
        whole += static_cast<double>(b.x1 - b.x0) * (b.y1 - b.y0);
    const float shown = share(boxes, width, height);
    const float onScreen = whole > 0 ? static_cast<float>(shown * width * height / whole) : 0;
    float wanted = scale;
    if (shown < kLeastShare && span < kNearSpan && onScreen >= kNearOnScreen)
        wanted = std::max(scale, std::min({scale * step, std::max(kMostScale, least), mostScale}));
    else if ((span > kMostSpan || onScreen < kBackOnScreen) && scale > least)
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
                        my + k * (cy + hh)};
        }
        const float next = nextZoom(z, startZoom, shown, width, height, eyeDistance, 0.2f);
        if (!(next > z)) break;
        z = next;
    }
    return share(shown, width, height);
}
