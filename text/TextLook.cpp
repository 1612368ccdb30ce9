#include "TextLook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const TextLook::kVariable = "WORDSNAKE_TEXT";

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

TextLook::Look TextLook::fromEnvironment() {
    Look look = Plain;
    if (!parse(std::getenv(kVariable), look)) {
        // The value itself is not echoed: it may hold control characters.
        std::fprintf(stderr, "%s must be \"smooth\", \"plain\" or unset\n", kVariable);
        std::exit(1);
    }
    return look;
}
