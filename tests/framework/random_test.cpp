// The random generator: the C standard's example sequence and the spread of
// lumRandomf over the open interval (-1, 1).
#include "lum.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <set>
#include <vector>

namespace {

// The sequence the C standard's example generator is known by: seed 1's
// first ten draws, as every C programmer has seen them printed.
TEST(Random, SeedOneGivesTheExampleGeneratorsFirstTenDraws) {
    lumSrand(1);
    std::vector<int> drawn;
    for (int i = 0; i < 10; i++)
        drawn.push_back(lumRand());
    EXPECT_EQ(drawn,
              (std::vector<int>{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086}));
}

// A fixed seed gives the same run: the draws depend on the seed alone, not
// on what was drawn before it was set.
TEST(Random, ASeedGivesTheSameDrawsWhateverCameBefore) {
    for (unsigned seed : {0u, 42u, 1734000000u, 0xFFFFFFFFu}) {
        lumSrand(seed);
        std::vector<int> first;
        for (int i = 0; i < 1000; i++)
            first.push_back(lumRand());
        lumSrand(seed + 1);
        for (int i = 0; i < 77; i++)
            lumRand();
        lumSrand(seed);
        std::vector<int> again;
        for (int i = 0; i < 1000; i++)
            again.push_back(lumRand());
        EXPECT_EQ(first, again) << "seed " << seed;
        lumSrand(seed + 1);
        std::vector<int> next;
        for (int i = 0; i < 3; i++)
            next.push_back(lumRand());
        EXPECT_NE(next, std::vector<int>(first.begin(), first.begin() + 3))
            << "seeds " << seed << " and " << seed + 1 << " start alike";
    }
}

// The draws cover the C standard's range, 0 to 32767, every value of it and
// nothing outside.
TEST(Random, DrawsCoverExactlyZeroTo32767) {
    lumSrand(7);
    std::vector<int> times(32768, 0);
    for (int i = 0; i < (1 << 20); i++) {
        const int r = lumRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        times[r]++;
    }
    EXPECT_EQ(std::count(times.begin(), times.end(), 0), 0) << "values never drawn";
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
