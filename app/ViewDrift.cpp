#include "ViewDrift.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ViewDrift::start(float width, float height, double nowMs, float& x, float& y) {
    if (!mEnabled || !mDrifting) return;
    x = width * 0.5f;
    y = height * 0.5f;
    mWidth = width;
    mHeight = height;
    beginGlide(nowMs);
}

float ViewDrift::fittingZoom(float ringRadius, float width, float height, float eyeDistance) {
    const float target = kFill * std::min(width, height);
    if (!(ringRadius > 0) || !(target > 0) || !(eyeDistance > 0)) return 0;
    // A radius R at depth z shows R * D / (D - z) pixels.
    const float zoom = eyeDistance - ringRadius * eyeDistance / target;
    return std::clamp(zoom, -kFarthest * eyeDistance, 0.0f);
}

float ViewDrift::mostScale(float x, float y, float width, float height) {
    const float dx = std::fabs(x - width * 0.5f), dy = std::fabs(y - height * 0.5f);
    float most = std::numeric_limits<float>::infinity();
    if (dx > 0) most = std::min(most, kReach * width / dx);
    if (dy > 0) most = std::min(most, kReach * height / dy);
    return most;
}

void ViewDrift::beginGlide(double nowMs) {
    mDrifting = true;
    mInside = false;
    mDriftSince = nowMs;
    mLastStepMs = nowMs;
}

void ViewDrift::pointerMoved(float px, float py, double nowMs, float& x, float& y) {
    if (!mEnabled) {
        x = px;
        y = py;
        return;
    }
    if (mDrifting) {
        // Taking over: the view stays where it is, and follows from here.
        mOffsetX = x - px;
        mOffsetY = y - py;
        mDrifting = false;
    } else {
        const float travel = std::hypot(px - mLastPointerX, py - mLastPointerY);
        const float keep = std::exp(-travel / kReturnPx);
        mOffsetX *= keep;
        mOffsetY *= keep;
    }
    mLastPointerX = px;
    mLastPointerY = py;
    mLastMoveMs = nowMs;
    x = px + mOffsetX;
    y = py + mOffsetY;
}

void ViewDrift::step(double nowMs, float width, float height, float& x, float& y, float scale) {
    if (!mEnabled || width <= 0 || height <= 0) return;
    if (!mDrifting) {
        if (nowMs - mLastMoveMs < kStillMs) return;
        beginGlide(nowMs);
    } else if (mWidth > 0 && mHeight > 0 && (width != mWidth || height != mHeight)) {
        x *= width / mWidth;
        y *= height / mHeight;
    }
    mWidth = width;
    mHeight = height;
    // A frame late by more than a fifth of a second (a stall) moves the view
    // no further than one that came in time.
    const double seconds = std::clamp(nowMs - mLastStepMs, 0.0, 200.0) / 1000.0;
    mLastStepMs = nowMs;
    const double since = nowMs - mDriftSince;
    const double turn = 2 * M_PI;
    // The path widens from the middle over kWidenMs: a young tree, one ring
    // or a few, stays in the middle of the screen until it has grown.
    const float nearer = scale > 1 ? 1 / scale : 1;
    const float reach = kReach * nearer * static_cast<float>(std::min(1.0, since / kWidenMs));
    const float targetX =
        width * (0.5f + reach * static_cast<float>(std::sin(turn * since / kPeriodXMs)));
    const float targetY =
        height * (0.5f + reach * static_cast<float>(std::sin(turn * since / kPeriodYMs)));
    const double ease = std::min(1.0, since / kEaseMs);
    const double most = kMaxSpeed * width * ease * seconds;
    const double dx = targetX - x, dy = targetY - y;
    const double distance = std::hypot(dx, dy);
    const double share = distance > most ? most / distance : 1.0;
    x += static_cast<float>(dx * share);
    y += static_cast<float>(dy * share);
    // Once inside the bound the view stays with it as the bound narrows (the
    // scale grows, the reach is drawn in), at no more than the glide's pace
    // again, so that it glides rather than jumps; a view that a pointer left
    // outside comes in along the path.
    const float bound = kReach * nearer;
    const float left = width * (0.5f - bound), right = width * (0.5f + bound);
    const float bottom = height * (0.5f - bound), top = height * (0.5f + bound);
    if (mInside) {
        const float pace = static_cast<float>(kMaxSpeed * width * seconds);
        x = std::clamp(std::clamp(x, left, right), x - pace, x + pace);
        y = std::clamp(std::clamp(y, bottom, top), y - pace, y + pace);
    } else {
        mInside = x >= left && x <= right && y >= bottom && y <= top;
    }
}
