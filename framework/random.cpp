// Random numbers: the C standard's example generator, the same sequence on
// every platform.
#include "lum.h"

static uint32_t randState = 1;
static unsigned lastSeed = 1;

void lumSrand(unsigned seed) {
    randState = seed;
    lastSeed = seed;
}

unsigned lumSeed() {
    return lastSeed;
}

int lumRand() {
    randState = randState * 1103515245u + 12345u;
    return static_cast<int>((randState >> 16) & 32767u);
}

// A value of the generator spread over (-1, 1): 1/32768 from either end at most.
static float spread(int value) {
    const float x = static_cast<float>(value * 2 + 1);
    return x * (1.0f / 32768.0f) - 1.0f;
}

float lumRandomf() {
    return spread(lumRand());
}

float lumRandomfMax() {
    return spread(32767);
}
