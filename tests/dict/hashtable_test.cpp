/*
 * Pins down the hash codes, growth and replacement rules of Hashtable, a chained table from C
 * strings to pointers. Tests use put, get, rehash and clear and then read the table's own fields
 * (count, threshold, tableLength and the bucket chains), so a change to the growth arithmetic or
 * the hash shows up here even when lookups still work.
 */
#include "Hashtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the addresses of these elements matter: the table hands back the pointer it was given, and
// the tests compare pointers.
int values[512];

TEST(Hashtable, HashCodes) {
    // Until the fold acts, a code is the one before times 16 plus the next character: "a" is 97,
    // "ab" 97 * 16 + 98 = 1650, "abc" 1650 * 16 + 99 = 26499. In "caf\xE9" the last byte counts as
    // -23: 26998 * 16 - 23 = 431945.
    const struct {
        const char* key;
        int hash;
    } cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 1650},
        {"abc", 26499},
        {"abcdefgh", 144358056}, // the fold step has acted
        {"\xE9", 268435225},     // bytes above 0x7F count as negative
        {"caf\xE9", 431945},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hashtable::hashCode(c.key), c.hash) << c.key;
}

TEST(Hashtable, HashCodeTopBitsStayClear) {
    std::string key;
    for (int i = 0; i < 300; i++) {
        // The key grows by one byte from 0x80 to 0xFF in turn, and the code of each length is
        // checked, so negative characters meet the fold at many positions.
        key += static_cast<char>(0x80 + i % 128);
        const int h = Hashtable::hashCode(key.c_str());
        ASSERT_GE(h, 0);
        ASSERT_LT(h, 1 << 28);
    }
}

TEST(Hashtable, NonPositiveCapacityGivesDefault) {
    for (int capacity : {0, -5}) {
        Hashtable t(capacity);
        EXPECT_EQ(t.tableLength, 101);
        // The threshold is the length times 0.75, rounded down: 101 gives 75.75, so 75.
        EXPECT_EQ(t.threshold, 75);
        EXPECT_FLOAT_EQ(t.loadFactor, 0.75f);
        EXPECT_EQ(t.count, 0);
    }
    Hashtable big(116000);
    EXPECT_EQ(big.threshold, 87000);
}

std::vector<std::string> keys(int n) {
    std::vector<std::string> k;
    for (int i = 0; i < n; i++)
        k.push_back("key" + std::to_string(i));
    return k;
}

TEST(Hashtable, GrowsAtThe76thKeyAndKeepsEveryKey) {
    Hashtable t(101);
    const auto k = keys(76);
    for (int i = 0; i < 75; i++)
        EXPECT_EQ(t.put(k[i].c_str(), &values[i]), nullptr);
    EXPECT_EQ(t.tableLength, 101);
    EXPECT_EQ(t.count, 75);
    // The table is at its threshold of 75, so this new key makes it grow first, to 2 * 101 + 1 =
    // 203 buckets with a threshold of 152.
    EXPECT_EQ(t.put(k[75].c_str(), &values[75]), nullptr);
    EXPECT_EQ(t.tableLength, 203);
    EXPECT_EQ(t.threshold, 152);
    EXPECT_EQ(t.count, 76);
    for (int i = 0; i < 76; i++)
        EXPECT_EQ(t.get(k[i].c_str()), &values[i]) << k[i];
    // Every entry sits in the bucket of its hash code.
    int entries = 0;
    for (int b = 0; b < t.tableLength; b++) {
        for (HashtableEntry* e = t.table[b]; e; e = e->next, entries++) {
            EXPECT_EQ(e->hash, Hashtable::hashCode(e->key));
            // An entry left in a wrong bucket after growth would still be counted but could no
            // longer be found through its hash.
            EXPECT_EQ((e->hash & 0x7FFFFFFF) % t.tableLength, b);
        }
    }
    EXPECT_EQ(entries, 76);
}

TEST(Hashtable, KeysSharingABucketStayApartThroughReplacementAndGrowth) {
    // Keys whose codes are multiples of 101 * 203 share bucket 0 before and
    // after growth; a fourth such key is never put.
    Hashtable t(101);
    std::vector<std::string> same;
    // About one key in 20503 fits, so the search needs many tries; the upper bound makes it end
    // even if the hash changes.
    for (int i = 0; same.size() < 4 && i < 200000; i++) {
        std::string key = "k" + std::to_string(i);
        if (Hashtable::hashCode(key.c_str()) % (101 * 203) == 0) same.push_back(key);
    }
    ASSERT_EQ(same.size(), 4u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(t.put(same[i].c_str(), &values[i]), nullptr) << same[i];
    // Replacing the key in the middle of the chain touches only that key.
    EXPECT_EQ(t.put(same[1].c_str(), &values[10]), &values[1]);
    EXPECT_EQ(t.count, 3);

    const auto chainLength = [&t] {
        int n = 0;
        for (HashtableEntry* e = t.table[0]; e != nullptr; e = e->next)
            n++;
        return n;
    };
    for (const bool grown : {false, true}) {
        // Three keys are far below the threshold, so growth is called for directly.
        if (grown) t.rehash();
        EXPECT_EQ(chainLength(), 3) << "grown " << grown;
        EXPECT_EQ(t.get(same[0].c_str()), &values[0]) << "grown " << grown;
        EXPECT_EQ(t.get(same[1].c_str()), &values[10]) << "grown " << grown;
        EXPECT_EQ(t.get(same[2].c_str()), &values[2]) << "grown " << grown;
        EXPECT_EQ(t.get(same[3].c_str()), nullptr) << "grown " << grown;
    }
}

TEST(Hashtable, PutOfExistingKeyReplacesWithoutGrowing) {
    Hashtable t(101);
    const auto k = keys(75);
    for (int i = 0; i < 75; i++)
        t.put(k[i].c_str(), &values[i]);
    // The table must be full here: a put that grew before looking for the key would enlarge it
    // below.
    ASSERT_EQ(t.count, t.threshold);
    EXPECT_EQ(t.put(k[10].c_str(), &values[200]), &values[10]);
    EXPECT_EQ(t.count, 75);
    EXPECT_EQ(t.tableLength, 101);
    EXPECT_EQ(t.get(k[10].c_str()), &values[200]);
}

TEST(Hashtable, PutOfNullChangesNothing) {
    Hashtable t(0);
    EXPECT_EQ(t.put("word", nullptr), nullptr);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.get("word"), nullptr);
    t.put("word", &values[1]);
    // The null result is not the old value, which stays in place as the next check shows.
    EXPECT_EQ(t.put("word", nullptr), nullptr);
    EXPECT_EQ(t.get("word"), &values[1]);
    EXPECT_EQ(t.count, 1);
}

TEST(Hashtable, KeysAreExactCaseSensitiveCopies) {
    Hashtable t(0);
    char key[] = "Word";
    t.put(key, &values[0]);
    // Changing the caller's buffer must not reach the stored key.
    key[0] = 'X';
    EXPECT_EQ(t.get("Word"), &values[0]);
    EXPECT_EQ(t.get("word"), nullptr);
    EXPECT_EQ(t.get("Xord"), nullptr);
    EXPECT_EQ(t.get("Wor"), nullptr);
    EXPECT_EQ(t.get("Words"), nullptr);
    EXPECT_EQ(t.get(""), nullptr);
}

// Emptied, a table that has grown keeps its buckets and takes keys anew; an
// empty table empties again. (That a table frees its entries and keys when
// it goes, the sanitizer build's leak check sees in every test here.)
TEST(Hashtable, ClearEmptiesEveryBucketAndKeepsTheSize) {
    Hashtable t(101);
    // The 76th key brings 203 buckets and the 153rd 407, whose threshold of 305 holds all 300.
    const auto k = keys(300); // grows twice
    for (int i = 0; i < 300; i++)
        t.put(k[i].c_str(), &values[i]);
    ASSERT_EQ(t.tableLength, 407);
    t.clear();
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.tableLength, 407);
    EXPECT_EQ(t.threshold, 305);
    for (int b = 0; b < t.tableLength; b++)
        ASSERT_EQ(t.table[b], nullptr) << "bucket " << b;
    for (const auto& key : k)
        ASSERT_EQ(t.get(key.c_str()), nullptr) << key;
    // A null result means that no old value was left behind for this key.
    EXPECT_EQ(t.put(k[7].c_str(), &values[300]), nullptr); // a new key again
    EXPECT_EQ(t.get(k[7].c_str()), &values[300]);
    EXPECT_EQ(t.count, 1);
    t.clear();
    t.clear();
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.get(k[7].c_str()), nullptr);
}

} // namespace
