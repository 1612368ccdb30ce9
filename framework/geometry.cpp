// Screen areas as X writes geometries, "WIDTHxHEIGHT+X+Y": the form that
// --geometry takes, read the same way on every platform.
//
// LIMITATIONS: only the form with two "+" offsets from the top-left corner
// (what xrandr reports for a monitor); no negative offsets, no offsets from
// the right or bottom edge.
#include "lum.h"

#include <cstring>

namespace {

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
