// lumColorHsb, read back from the GL context's current colour.
#include "gl_window.h"
#include "lum.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba currentColour() {
    float c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    return {c[0], c[1], c[2], c[3]};
}

struct HsbCase {
    float h, s, v, a;
    Rgba expected;
};

class Hsb : public testing::TestWithParam<HsbCase> {};

TEST_P(Hsb, SetsTheColourOfItsSector) {
    const HsbCase& c = GetParam();
    glColor4f(0.123f, 0.456f, 0.789f, 0.321f);
    lumColorHsb(c.h, c.s, c.v, c.a);
    const Rgba got = currentColour();
    EXPECT_NEAR(got.r, c.expected.r, 0.005f);
    EXPECT_NEAR(got.g, c.expected.g, 0.005f);
    EXPECT_NEAR(got.b, c.expected.b, 0.005f);
    EXPECT_NEAR(got.a, c.expected.a, 0.005f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Hsb,
    testing::Values(HsbCase{0, 1, 1, 1, {1, 0, 0, 1}},         // red, sector 0
                    HsbCase{1.0f / 3, 1, 1, 1, {0, 1, 0, 1}},  // green
                    HsbCase{0.5f, 1, 1, 1, {0, 1, 1, 1}},      // cyan
                    HsbCase{0.25f, 1, 1, 1, {0.5f, 1, 0, 1}},  // sector 1
                    HsbCase{1.25f, 1, 1, 1, {0.5f, 1, 0, 1}},  // only the fraction counts
                    HsbCase{-0.25f, 1, 1, 1, {0.5f, 0, 1, 1}}, // negative hue wraps
                    HsbCase{0.6f, 0.7f, 0.7f, 0.4f, {0.21f, 0.406f, 0.7f, 0.4f}}, // sector 3
                    HsbCase{0.75f, 1, 1, 1, {0.5f, 0, 1, 1}},                     // sector 4
                    HsbCase{0.9f, 1, 1, 0.5f, {1, 0, 0.6f, 0.5f}},                // sector 5
                    HsbCase{0.3f, 0, 0.4f, 0.5f, {0.4f, 0.4f, 0.4f, 0.5f}},       // grey
                    HsbCase{0.8f, 0, 0.4f, 0.5f, {0.4f, 0.4f, 0.4f, 0.5f}},
                    HsbCase{0.2f, 0.7f, 0.7f, 1, {0.602f, 0.7f, 0.21f, 1}})); // settled word

TEST(HsbNoColour, HueJustBelowAWholeTurnOrNotFiniteLeavesTheColour) {
    for (float hue : {-1e-9f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
        lumColorHsb(hue, 1, 1, 1);
        const Rgba got = currentColour();
        EXPECT_FLOAT_EQ(got.r, 0.25f) << hue;
        EXPECT_FLOAT_EQ(got.g, 0.5f) << hue;
        EXPECT_FLOAT_EQ(got.b, 0.75f) << hue;
    }
}

TEST(Clock, DividesTheElapsedTimeByTheStep) {
    // Read between two plain readings, the divided clock lies between their
    // tenths, however long the machine takes between the calls. The test
    // runs a while after the clock started, so that a step that did not
    // divide would lie far above.
    usleep(30000);
    lumTimeStep = 1;
    const int before = lumCurrentTimeMillis();
    lumTimeStep = 10;
    const int tenths = lumCurrentTimeMillis();
    lumTimeStep = 1;
    const int after = lumCurrentTimeMillis();
    ASSERT_GE(before, 30);
    EXPECT_GE(tenths, before / 10);
    EXPECT_LE(tenths, after / 10 + 1);
    usleep(30000);
    EXPECT_GE(lumCurrentTimeMillis() - after, 30);
}

} // namespace
