/*
 * Matches a look's name exactly, case included, and leaves the caller's look untouched when
 * nothing matches.
 */
#include "TextLook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool TextLook::parse(const char* value, Look& look) {
    if (value == nullptr || *value == '\0' || std::strcmp(value, "plain") == 0) {
        look = Plain;
        return true;
    }
    if (std::strcmp(value, "smooth") == 0) {
        look = Smooth;
        return true;
    }
    return false;
}
