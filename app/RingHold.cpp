/*
 * Slows rings to a stop and lets them go again by writing a share of the turn into each ring, and
 * one pace for all rings into Snake::sPace. pointerAt collects the places that lingers judges the
 * pointer's speed by; settled passes on the rings that have stayed near for kSettleSteps steps,
 * and step moves the shares and the pace on. settled and step count calls, not time, so each
 * belongs once in every step.
 */
#include "RingHold.h"

#include "Snake.h"
#include "Word.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The places kept: a second of them.
constexpr double kKeepMs = 1000;
// Below this share a ring stopping stands still.
constexpr float kStill = 0.02f;

} // namespace

void RingHold::pointerAt(float x, float y, double ms) {
    mStepsSinceAct = 0;
    mSamples.push_back({x, y, ms});
    // Two places stay however old they are, so a pointer at rest keeps its place.
    while (mSamples.size() > 2 && mSamples.front().ms < ms - kKeepMs)
        mSamples.pop_front();
}

void RingHold::pointerGone() {
    mSamples.clear();
    mStepsSinceAct = kPresentSteps;
}

bool RingHold::lingers(double ms, float& x, float& y) const {
    if (mSamples.empty()) return false;
    const Sample& last = mSamples.back();
    x = last.x;
    y = last.y;
    // Where it was kSpeedMs ago: the last place it had reached by then (the
    // first kept, if it came later).
    const Sample* then = &mSamples.front();
    for (const Sample& s : mSamples)
        if (s.ms <= ms - kSpeedMs) then = &s;
    // The limit is 300 * 120 / 1000 = 36 pixels. With places at 0, 60 and 200 ms, asked at 200,
    // the move is measured from the one at 60.
    const float moved = std::hypot(last.x - then->x, last.y - then->y);
    return moved <= kSlowPixelsPerSecond * kSpeedMs / 1000;
}

std::vector<Snake*> RingHold::settled(const std::vector<Snake*>& near) {
    std::map<Snake*, int> now;
    std::vector<Snake*> held;
    for (Snake* ring : near) {
        if (now.count(ring) != 0) continue;
        const auto was = mNear.find(ring);
        const int steps = (was == mNear.end() ? 0 : was->second) + 1;
        now[ring] = std::min(steps, kSettleSteps);
        if (steps >= kSettleSteps) held.push_back(ring);
    }
    // The counts are replaced whole, so a ring missing for one step starts again at 1.
    mNear = now;
    return held;
}

void RingHold::step(const std::vector<Snake*>& held, bool calm) {
    if (!mOn) return;
    if (mStepsSinceAct < kPresentSteps) mStepsSinceAct++;
    // From 1 the first calm step gives 0.03 + 0.97 * 0.85 = 0.8545.
    mPace =
        calm ? kCalmPace + (mPace - kCalmPace) * kCalmKeeps : std::min(1.0f, mPace + kResumeGains);
    Snake::sPace = mPace;
    const std::set<Snake*> holding(held.begin(), held.end());
    for (Snake* ring : holding)
        mShares.emplace(ring, 1.0f);
    for (auto it = mShares.begin(); it != mShares.end();) {
        float& share = it->second;
        if (holding.count(it->first) != 0) {
            // The shares run 1, 0.7, 0.49 and so on; the eleventh step would give 0.0198, below
            // kStill, and becomes 0.
            share = share * kStopKeeps < kStill ? 0 : share * kStopKeeps;
        } else {
            share = std::min(1.0f, share + kResumeGains);
        }
        it->first->mTurnShare = share;
        if (share >= 1) {
            it->first->mTurnShare = 1;
            it = mShares.erase(it);
        } else {
            ++it;
        }
    }
}

float RingHold::share(const Snake* ring) const {
    for (const auto& [eased, share] : mShares)
        if (eased == ring) return share;
    return 1;
}

std::vector<Snake*> RingHold::ringsOf(const Word* word) {
    std::vector<Snake*> rings;
    // A ring's parent is the ring that holds the word it grew from.
    for (Snake* ring = word != nullptr ? word->mParent : nullptr; ring != nullptr;
         ring = ring->mParent)
        rings.push_back(ring);
    return rings;
}

std::vector<Snake*> RingHold::ringsOf(const std::vector<const Word*>& words) {
    std::vector<Snake*> rings;
    for (const Word* word : words)
        for (Snake* ring : ringsOf(word))
            if (std::find(rings.begin(), rings.end(), ring) == rings.end()) rings.push_back(ring);
    return rings;
}
