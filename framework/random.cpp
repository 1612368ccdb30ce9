// Random numbers: the C standard's example generator, the same sequence on
// every platform.
#include "lum.h"

static uint32_t randState = 1;

void lumSrand(unsigned seed) {
    randState = seed;
}

int lumRand() {
    randState = randState * 1103515245u + 12345u;
    return static_cast<int>((randState >> 16) & 32767u);
}

float lumRandomf() {
    const float x = static_cast<float>(lumRand() * 2 + 1);
    return x * (1.0f / 32768.0f) - 1.0f;
}
