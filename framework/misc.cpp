// Small utilities: the clock, HSB colour and random numbers.
#include "lum.h"

#include <GL/freeglut.h>

#include <cmath>

int lumCurrentTimeMillis() {
    const int step = lumTimeStep >= 1 ? lumTimeStep : 1;
    return glutGet(GLUT_ELAPSED_TIME) / step;
}

void lumColorHsb(float hue, float saturation, float brightness, float alpha) {
    if (saturation == 0) {
        glColor4f(brightness, brightness, brightness, alpha);
        return;
    }
    const float h = static_cast<float>((hue - std::floor(hue)) * 6.0);
    if (!(h >= 0.0f && h < 6.0f)) return; // not finite, or rounded up to a whole turn
    const float f = static_cast<float>(h - std::floor(h));
    const float p = (1 - saturation) * brightness;
    const float q = (1 - saturation * f) * brightness;
    const float t = (1 - (1 - f) * saturation) * brightness;
    switch (static_cast<int>(h)) {
    case 0:
        glColor4f(brightness, t, p, alpha);
        break;
    case 1:
        glColor4f(q, brightness, p, alpha);
        break;
    case 2:
        glColor4f(p, brightness, t, alpha);
        break;
    case 3:
        glColor4f(p, q, brightness, alpha);
        break;
    case 4:
        glColor4f(t, p, brightness, alpha);
        break;
    case 5:
        glColor4f(brightness, p, q, alpha);
        break;
    default:
        break;
    }
}

// The C standard's example generator, the same sequence on every platform.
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
