// The part of the screen that the window fills, for rooms where one X screen
// spans several monitors or projectors: WORDSNAKE_GEOMETRY=WxH+X+Y.
//
// LIMITATIONS: only the form with two "+" offsets from the top-left corner
// (what xrandr reports for a monitor); no negative offsets, no offsets from
// the right or bottom edge.
// DEPENDENCIES: freeglut (the screen's size).
#include "lum.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kVariable = "WORDSNAKE_GEOMETRY";
const long kMaxCoordinate = 32767; // X counts window sizes and places in 16 bits

// Reads 1 to 5 decimal digits at text into value; returns the character
// after them, or null.
const char* readNumber(const char* text, long& value) {
    int digits = 0;
    value = 0;
    while (text[digits] >= '0' && text[digits] <= '9') {
        if (++digits > 5) return nullptr;
        value = value * 10 + (text[digits - 1] - '0');
    }
    return digits > 0 && value <= kMaxCoordinate ? text + digits : nullptr;
}

// Reads a number and then expects the character after.
const char* readField(const char* text, long& value, char after) {
    const char* rest = text ? readNumber(text, value) : nullptr;
    return rest && *rest == after ? rest + 1 : nullptr;
}

[[noreturn]] void refuseForm() {
    // The value itself is not echoed: it may hold control characters.
    std::fprintf(stderr,
                 "%s must be WIDTHxHEIGHT+X+Y in screen pixels, such as 1920x1080+1920+0, or be "
                 "unset for the whole screen\n",
                 kVariable);
    std::exit(1);
}

[[noreturn]] void refuseOutside(const int area[4], int screenW, int screenH) {
    std::fprintf(stderr, "%s=%dx%d+%d+%d lies outside the screen, which is %dx%d\n", kVariable,
                 area[2], area[3], area[0], area[1], screenW, screenH);
    std::exit(1);
}

} // namespace

bool lumParseScreenArea(const char* text, int area[4]) {
    long width = 0, height = 0, x = 0, y = 0;
    const char* rest = readField(text, width, 'x');
    rest = readField(rest, height, '+');
    rest = readField(rest, x, '+');
    rest = rest ? readNumber(rest, y) : nullptr;
    if (!rest || *rest != '\0' || width < 1 || height < 1) return false;
    const int parsed[4] = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                           static_cast<int>(height)};
    std::memcpy(area, parsed, sizeof parsed);
    return true;
}

bool lumScreenArea(int area[4]) {
    static int cached[4];
    static int state = -1; // -1 not read yet, 0 unset, 1 set
    if (state < 0) {
        const char* value = std::getenv(kVariable);
        state = value != nullptr && *value != '\0';
        if (state && !lumParseScreenArea(value, cached)) refuseForm();
        const int screenW = glutGet(GLUT_SCREEN_WIDTH), screenH = glutGet(GLUT_SCREEN_HEIGHT);
        if (state && (cached[0] + cached[2] > screenW || cached[1] + cached[3] > screenH))
            refuseOutside(cached, screenW, screenH);
    }
    if (state) std::memcpy(area, cached, sizeof cached);
    return state == 1;
}
