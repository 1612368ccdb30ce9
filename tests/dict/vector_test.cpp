/*
 * Pins down how Vector grows and what it answers at its edges, looking at its public fields as
 * well as its methods. The elements are addresses of ints in one static array, so order and
 * identity can be checked without allocating. The last test covers equals(), which compares
 * identity, not contents.
 */
#include "Vector.h"

#include <gtest/gtest.h>

namespace {

int items[64];

TEST(Vector, StartsEmptyWithTenSlots) {
    Vector v;
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.elementDataLength, 10);
    EXPECT_EQ(v.elementAt(0), nullptr);
}

TEST(Vector, DoublesAndKeepsElementsInOrder) {
    Vector v;
    // Additions are running totals, so they must not fall from step to step. Capacity changes only
    // when a full vector gets one more: the 11th element makes 20, the 21st 40, the 41st 80.
    const struct {
        int additions, capacity;
    } steps[] = {{10, 10}, {11, 20}, {20, 20}, {21, 40}, {41, 80}};
    int added = 0;
    for (const auto& step : steps) {
        while (added < step.additions)
            v.addElement(&items[added++]);
        EXPECT_EQ(v.size(), step.additions);
        EXPECT_EQ(v.elementDataLength, step.capacity) << "after " << step.additions;
        for (int i = 0; i < added; i++)
            ASSERT_EQ(v.elementAt(i), &items[i]) << i;
        // Unused slots must be null after growing too.
        for (int i = added; i < v.elementDataLength; i++)
            ASSERT_EQ(v.elementData[i], nullptr);
    }
}

TEST(Vector, OutOfRangeReadsGiveNullAndChangeNothing) {
    Vector v;
    v.addElement(&items[0]);
    v.addElement(&items[1]);
    // 2 and 3 lie inside the ten slots but past the size, so the bound is the size, not the
    // capacity.
    for (int index : {-1, -1000, 2, 3, 10, 1 << 30}) {
        EXPECT_EQ(v.elementAt(index), nullptr) << index;
    }
    EXPECT_EQ(v.size(), 2);
    EXPECT_EQ(v.elementDataLength, 10);
    EXPECT_EQ(v.elementAt(1), &items[1]);
}

TEST(Vector, NullElementIsStoredLikeAnyOther) {
    Vector v;
    v.addElement(&items[0]);
    v.addElement(nullptr);
    v.addElement(&items[2]);
    EXPECT_EQ(v.size(), 3);
    // Null is also the answer for an index out of range; only size() tells the two apart.
    EXPECT_EQ(v.elementAt(1), nullptr);
    EXPECT_EQ(v.elementAt(2), &items[2]);
}

TEST(Vector, EnsureCapacity) {
    Vector v;
    v.addElement(&items[0]);
    v.ensureCapacity(10);
    EXPECT_EQ(v.elementDataLength, 10);
    v.ensureCapacity(-3);
    EXPECT_EQ(v.elementDataLength, 10);
    v.ensureCapacity(15); // doubling suffices
    EXPECT_EQ(v.elementDataLength, 20);
    // Doubling 20 gives 40, which is less than 41.
    v.ensureCapacity(41); // more than double: exactly the request
    EXPECT_EQ(v.elementDataLength, 41);
    EXPECT_EQ(v.size(), 1);
    EXPECT_EQ(v.elementAt(0), &items[0]);
}

TEST(Object, EqualsIsIdentity) {
    Vector a, b;
    EXPECT_TRUE(a.equals(&a));
    EXPECT_FALSE(a.equals(&b)); // same class, same contents
    EXPECT_FALSE(a.equals(nullptr));
}

} // namespace
