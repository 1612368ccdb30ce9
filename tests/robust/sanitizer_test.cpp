// The sanitizer build is only worth running if its reports end the program
// and its leak suppressions let nothing of the program's own through.
// Built in the sanitizer build only; each case runs in a child process under
// the options every test gets (tests/CMakeLists.txt), which make a report end
// the process with status 66, a status the program itself never uses.
#include "Hashtable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void* volatile sink;
volatile int big = INT_MAX;
int stored; // a value for the tables

[[noreturn]] void overflowTheHeap() {
    char* bytes = static_cast<char*>(std::malloc(16));
    sink = bytes;
    std::memset(bytes, 1, 17);
    std::exit(0);
}

[[noreturn]] void overflowAnInt() {
    const int sum = big + 1;
    sink = reinterpret_cast<void*>(static_cast<long>(sum));
    std::exit(0);
}

// An allocation that no line of the suppressions names.
[[noreturn]] void loseMemory() {
    sink = std::malloc(64);
    sink = nullptr;
    std::exit(0);
}

// A table of the kind the dictionary keeps, dropped with its entries. The
// table is made and dropped in a call of its own, whose stack is then
// written over, so that no stale copy of its address keeps it reachable.
[[gnu::noinline]] void makeAndDropATable() {
    sink = new Hashtable(50);
    static_cast<Hashtable*>(sink)->put("term", &stored);
    sink = nullptr;
}

[[gnu::noinline]] void writeOverTheStack() {
    volatile char bytes[4096];
    for (size_t i = 0; i < sizeof bytes; i++)
        bytes[i] = 0;
}

[[noreturn]] void dropATable() {
    makeAndDropATable();
    writeOverTheStack();
    std::exit(0);
}

// A table that has grown, let go: it takes its buckets, entries and keys along.
[[noreturn]] void letATableGo() {
    {
        Hashtable table(5);
        char key[16];
        for (int i = 0; i < 200; i++) {
            std::snprintf(key, sizeof key, "term%d", i);
            table.put(key, &stored);
        }
    }
    std::exit(0);
}

TEST(SanitizerDeathTest, HeapOverflowIsReportedAndFatal) {
    EXPECT_EXIT(overflowTheHeap(), testing::ExitedWithCode(66),
                "AddressSanitizer: heap-buffer-overflow");
}

TEST(SanitizerDeathTest, UndefinedBehaviourIsReportedAndFatal) {
    EXPECT_EXIT(overflowAnInt(), testing::ExitedWithCode(66),
                "runtime error: signed integer overflow");
}

TEST(SanitizerDeathTest, LostMemoryIsReportedAndFails) {
    EXPECT_EXIT(loseMemory(), testing::ExitedWithCode(66), "LeakSanitizer: detected memory leaks");
}

// No suppression covers the program's own code: a lost table is reported,
// and a table that frees itself leaves nothing to report.
TEST(SanitizerDeathTest, TablesAreCheckedForLeaks) {
    EXPECT_EXIT(dropATable(), testing::ExitedWithCode(66),
                testing::AllOf(testing::HasSubstr("LeakSanitizer: detected memory leaks"),
                               testing::HasSubstr("Hashtable::")));
    EXPECT_EXIT(letATableGo(), testing::ExitedWithCode(0), "^$");
}

} // namespace
