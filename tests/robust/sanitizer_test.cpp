// The sanitizer build is only worth running if its reports end the program
// and its leak suppressions let through the kept objects and nothing else.
// Built in the sanitizer build only; each case runs in a child process under
// the options every test gets (tests/CMakeLists.txt), which make a report end
// the process with status 66, a status the program itself never uses.
#include "Hashtable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

void* volatile sink;
volatile int big = INT_MAX;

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

// A table of the kind the dictionary keeps, dropped: suppressed.
[[noreturn]] void dropAKeptTable() {
    Hashtable* table = new Hashtable(50);
    table->put("term", table);
    sink = nullptr;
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

TEST(SanitizerDeathTest, KeptObjectsAreNotReported) {
    EXPECT_EXIT(dropAKeptTable(), testing::ExitedWithCode(0), "^$");
}

} // namespace
