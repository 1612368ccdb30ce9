// HSB colours: sets the current GL colour from hue, saturation and
// brightness.
#include "lum.h"

#include <GL/freeglut.h>

#include <cmath>

// Hue counts in whole turns and wraps, so 1.25 and -0.75 both act as 0.25; saturation and
// brightness are used unclamped.
void lumColorHsb(float hue, float saturation, float brightness, float alpha) {
    // Grey ignores the hue, so even a hue that is not finite sets a colour here.
    if (saturation == 0) {
        lumColor4f(brightness, brightness, brightness, alpha);
        return;
    }
    const float h = static_cast<float>((hue - std::floor(hue)) * 6.0);
    // The current colour then stays as it was.
    if (!(h >= 0.0f && h < 6.0f)) return; // not finite, or rounded up to a whole turn
    const float f = static_cast<float>(h - std::floor(h));
    const float p = (1 - saturation) * brightness;
    const float q = (1 - saturation * f) * brightness;
    const float t = (1 - (1 - f) * saturation) * brightness;
    // Hue 0.25 at full saturation and brightness gives h 1.5, f 0.5, p 0 and q 0.5: case 1 sets
    // (0.5, 1, 0).
    switch (static_cast<int>(h)) {
    case 0:
        lumColor4f(brightness, t, p, alpha);
        break;
    case 1:
        lumColor4f(q, brightness, p, alpha);
        break;
    case 2:
        lumColor4f(p, brightness, t, alpha);
        break;
    case 3:
        lumColor4f(p, q, brightness, alpha);
        break;
    case 4:
        lumColor4f(t, p, brightness, alpha);
        break;
    case 5:
        lumColor4f(brightness, p, q, alpha);
        break;
    default:
        break;
    }
}
