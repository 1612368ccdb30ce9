// The matrices and colour kept on the CPU (matrices.cpp) against GL's own
// after each call of a long random run of them: both stacks, pushes and
// pops, the camera's calls and the colour, as the scene, the words and the
// reading panel make them.
#include "lum.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// The seed is fixed, so a rerun of the same build makes the same calls and the step number in a
// failure message leads back to the same call.
TEST(Matrices, TheCPUsCopyIsGLsAfterEveryCall) {
    std::mt19937 randomness(42);
    const auto draw = [&randomness](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(randomness);
    };
    lumPushClipSpace(); // both stacks pushed, from the identity
    unsigned mode = GL_MODELVIEW;
    int depth[2] = {0, 0}; // pushes of this test on each stack
    int compared = 0, exact = 0;
    for (int step = 0; step < 3000; step++) {
        // The cast drops the fraction, so 4.9 gives 4 and anything from 12 up falls to the default
        // case, the colour.
        const int kind = static_cast<int>(draw(0, 13));
        // Bound afresh each step to the counter of the stack that is current now; index 0 is
        // model-view, 1 is projection.
        int& pushed = depth[mode == GL_PROJECTION];
        switch (kind) {
        case 0:
            mode = mode == GL_MODELVIEW ? GL_PROJECTION : GL_MODELVIEW;
            lumMatrixMode(mode);
            break;
        case 1:
            if (pushed < 20) lumPushMatrix(), pushed++;
            break;
        case 2:
            // Pops only what this test pushed, so the entries from lumPushClipSpace stay in place
            // for the end.
            if (pushed > 0) lumPopMatrix(), pushed--;
            break;
        case 3:
            lumLoadIdentity();
            break;
        case 4:
            lumTranslatef(draw(-500, 500), draw(-500, 500), draw(-500, 500));
            break;
        case 5:
            lumRotatef(draw(-360, 360), 0, 0, 1);
            break;
        case 6:
            lumRotatef(draw(-360, 360), draw(-1, 1), draw(-1, 1), draw(-1, 1));
            break;
        case 7:
            // Factors start at 0.1, so no scale flattens an axis to zero.
            lumScalef(draw(0.1f, 3), draw(0.1f, 3), draw(0.1f, 3));
            break;
        case 8: {
            float m[16];
            for (float& v : m)
                v = draw(-2, 2);
            if (draw(0, 1) < 0.5f)
                lumLoadMatrixf(m);
            else
                lumMultMatrixf(m);
            break;
        }
        case 9:
            lumOrtho(0, draw(100, 2000), 0, draw(100, 2000), -1, 1);
            break;
        case 10:
            lumPerspective(60, draw(0.5f, 2), draw(1, 10), draw(1000, 5000));
            break;
        case 11:
            // The eye's z is at least 500 and the target's is 0, so the line of sight has a length
            // and can't run along the up vector (0, 1, 0).
            lumLookAt(draw(0, 1000), draw(0, 1000), draw(500, 1500), draw(0, 1000), draw(0, 1000),
                      0, 0, 1, 0);
            break;
        default:
            lumColorHsb(draw(0, 1), draw(0, 1), draw(0, 1), draw(0, 1));
            break;
        }
        // Keep the numbers in a range where single precision tells.
        if (std::fabs((mode == GL_PROJECTION ? lumProjectionMatrix() : lumModelViewMatrix())[12]) >
            1e6f)
            lumLoadIdentity();
        float gl[3][16], ours[3][16];
        glGetFloatv(GL_MODELVIEW_MATRIX, gl[0]);
        glGetFloatv(GL_PROJECTION_MATRIX, gl[1]);
        glGetFloatv(GL_CURRENT_COLOR, gl[2]);
        std::copy(lumModelViewMatrix(), lumModelViewMatrix() + 16, ours[0]);
        std::copy(lumProjectionMatrix(), lumProjectionMatrix() + 16, ours[1]);
        lumCurrentColor(ours[2]);
        for (int which = 0; which < 3; which++) {
            for (int i = 0; i < (which == 2 ? 4 : 16); i++) {
                // The tolerance is absolute up to magnitude 1 and relative above it: 1e-5 for an
                // element of 0.3, but 0.005 for one of 500.
                const float scale = std::fmax(1.0f, std::fabs(gl[which][i]));
                ASSERT_NEAR(ours[which][i], gl[which][i], 1e-5f * scale)
                    << "step " << step << " (call " << kind << "), "
                    << (which == 0   ? "model-view"
                        : which == 1 ? "projection"
                                     : "colour")
                    << " element " << i;
                // Counts bit-close agreement for the printed summary only; the test passes or
                // fails on the tolerance above.
                exact += ours[which][i] == gl[which][i];
                compared++;
            }
        }
    }
    std::printf("%d of %d values the same to the bit as GL's\n", exact, compared);
    lumMatrixMode(GL_MODELVIEW);
    // The counters hold the pushes still open, so each stack returns to its level just after
    // lumPushClipSpace before lumPopClipSpace runs.
    while (depth[0]-- > 0)
        lumPopMatrix();
    lumMatrixMode(GL_PROJECTION);
    while (depth[1]-- > 0)
        lumPopMatrix();
    lumMatrixMode(GL_MODELVIEW);
    lumPopClipSpace();
}

} // namespace
