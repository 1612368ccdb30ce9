/*
 * Moves a tree through its states using only the times the caller passes in. begin() restarts the
 * cycle from any state, step() advances it, and fade() measures to the latest step, so its value
 * holds still between steps.
 */
#include "TreeCycle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TreeCycle::TreeCycle(double regrowMinutes)
    : mRegrowMs(regrowMinutes > 0 ? regrowMinutes * 60000.0 : 0) {}

bool TreeCycle::parseMinutes(const char* text, double& minutes) {
    // Digits with at most one point, so that strtod's other forms (signs,
    // exponents, hexadecimal, "inf", "nan") never get through.
    int points = 0;
    int digits = 0;
    for (const char* c = text; *c != '\0'; c++) {
        if (*c == '.')
            points++;
        else if (*c >= '0' && *c <= '9')
            digits++;
        else
            return false;
    }
    if (digits == 0 || points > 1 || std::strlen(text) > 32) return false;
    const double value = std::strtod(text, nullptr);
    // Text such as "0.0" has digits but is refused here; minutes keeps its old value on every
    // failure.
    if (!(value > 0) || value > kMaxMinutes) return false;
    minutes = value;
    return true;
}

void TreeCycle::begin(double nowMs) {
    mState = State::Growing;
    mGrowingSince = nowMs;
    mNow = nowMs;
    mFadeShown = 0;
}

void TreeCycle::step(double nowMs, bool registryFull, bool complete, int words) {
    mNow = nowMs;
    if (mState == State::Growing && (registryFull || complete)) {
        mState = State::Complete;
        mCompleteSince = nowMs;
        // Rounded to whole seconds before the split, so 59.6 s prints as 1:00, not 0:60.
        const long seconds = std::lround(std::fmax(0.0, nowMs - mGrowingSince) / 1000.0);
        std::printf("%s: %d words after %ld:%02ld\n",
                    registryFull ? "word registry full" : "tree complete", words, seconds / 60,
                    seconds % 60);
        std::fflush(stdout);
    }
    // A tree completed in this same step has waited 0 ms, so winding down needs a later step.
    if (mState == State::Complete && mRegrowMs > 0 && nowMs - mCompleteSince >= mRegrowMs) {
        mState = State::WindingDown;
        mWindingSince = nowMs;
    }
}

float TreeCycle::fade() const {
    if (mState != State::WindingDown) return 0;
    // 1500 ms into the 3000 ms fade gives 0.5; a late step is held at 1.
    const double done = (mNow - mWindingSince) / kWindDownMs;
    return static_cast<float>(std::fmin(1.0, std::fmax(0.0, done)));
}
