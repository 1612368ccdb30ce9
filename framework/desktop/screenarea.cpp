// The part of the screen that the window fills, for rooms where one X screen
// spans several monitors or projectors (--geometry, --monitor). Set once
// before the window opens (lumApplyPlatformSettings, which checks it against
// the screen); the window and F1 read it.
#include "lum.h"

#include <cstring>

namespace {

int chosen[4];
bool set = false;

} // namespace

void lumSetScreenArea(const int area[4]) {
    set = area != nullptr;
    if (set) std::memcpy(chosen, area, sizeof chosen);
}

bool lumScreenArea(int area[4]) {
    if (set) std::memcpy(area, chosen, sizeof chosen);
    return set;
}
