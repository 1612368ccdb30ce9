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
                            float height, float eyeDistance, float seconds) {
    if (boxes.empty() || !(width > 0) || !(height > 0) || !(eyeDistance > 0) ||
        !(zoom < eyeDistance) || !(seconds > 0))
        return zoom;
    const float step = std::pow(kPerSecond, std::min(seconds, 1.0f));
    float x0 = boxes[0].x0, y0 = boxes[0].y0, x1 = boxes[0].x1, y1 = boxes[0].y1;
    for (const Box& b : boxes) {
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
    const float span = std::max((x1 - x0) / width, (y1 - y0) / height);
    const float scale = scaleAt(zoom, eyeDistance);
    const float least = scaleAt(startZoom, eyeDistance);
    float wanted = scale;
    if (share(boxes, width, height) < kLeastShare && span < kNearSpan)
        wanted = std::min(scale * step, std::max(kMostScale, least));
    else if (span > kMostSpan && scale > least)
        wanted = std::max(scale / step, least);
    if (wanted == scale) return zoom;
    return eyeDistance - eyeDistance / wanted;
}
