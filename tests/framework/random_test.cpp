// The random generator: the C standard's example sequence and the spread of
// lumRandomf over the open interval (-1, 1).
#include "lum.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <set>

namespace {

// The reference generator, written out as the C standard prints it.
struct ReferenceRand {
    unsigned long next;
    int operator()() {
        next = (next * 1103515245 + 12345) & 0xFFFFFFFFul;
        return static_cast<int>((next / 65536) % 32768);
    }
};

TEST(Random, FollowsTheStandardExampleSequence) {
    for (unsigned seed : {0u, 1u, 42u, 1734000000u, 0xFFFFFFFFu}) {
        lumSrand(seed);
        ReferenceRand ref{seed};
        for (int i = 0; i < 1000; i++)
            ASSERT_EQ(lumRand(), ref()) << "seed " << seed << " at " << i;
    }
}

TEST(Random, SeedOneStartsWithTheKnownValues) {
    // The sequence every C programmer has seen from the example generator.
    lumSrand(1);
    EXPECT_EQ(lumRand(), 16838);
    EXPECT_EQ(lumRand(), 5758);
    EXPECT_EQ(lumRand(), 10113);
}

TEST(Random, RandomfMapsEachRawValueToAnOddMultipleOfTheStep) {
    // Find seeds whose first draw is a given raw value, then check the mapping.
    struct Case {
        int raw;
        float expected;
    } cases[] = {{0, -1.0f + 1.0f / 32768},
                 {16383, -1.0f / 32768},
                 {16384, 1.0f / 32768},
                 {32767, 1.0f - 1.0f / 32768}};
    for (const Case& c : cases) {
        bool found = false;
        for (unsigned seed = 0; seed < 4000000 && !found; seed++) {
            lumSrand(seed);
            if (lumRand() != c.raw) continue;
            lumSrand(seed);
            EXPECT_EQ(lumRandomf(), c.expected) << "raw " << c.raw;
            found = true;
        }
        EXPECT_TRUE(found) << "no seed gives raw " << c.raw;
    }
}

// The largest value is the one the largest raw number gives, and no draw of
// a whole period of the generator's top bits goes above it.
TEST(Random, RandomfMaxIsTheLargestDraw) {
    EXPECT_EQ(lumRandomfMax(), 1.0f - 1.0f / 32768);
    lumSrand(99);
    float largest = -1;
    for (int i = 0; i < (1 << 20); i++)
        largest = std::max(largest, lumRandomf());
    EXPECT_EQ(largest, lumRandomfMax());
}

TEST(Random, RandomfStaysStrictlyInsideAndIsSymmetric) {
    lumSrand(12345);
    std::set<float> seen;
    double sum = 0;
    const int n = 200000;
    for (int i = 0; i < n; i++) {
        const float r = lumRandomf();
        ASSERT_GT(r, -1.0f);
        ASSERT_LT(r, 1.0f);
        ASSERT_NE(r, 0.0f);
        // An odd multiple of 1/32768.
        const double k = (static_cast<double>(r) + 1.0) * 32768.0;
        ASSERT_EQ(std::fmod(k, 2.0), 1.0);
        seen.insert(r);
        sum += r;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    EXPECT_GT(seen.size(), 30000u); // nearly all 32768 values turn up
}

} // namespace
