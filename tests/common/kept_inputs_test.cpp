// Runs a fuzz target's checks on its kept inputs (WS_KEPT_INPUTS): the seeds
// and every input that once found a fault. Linked with one fuzz target. A
// target whose set-up moves into a scratch directory gets it removed after.
#include <gtest/gtest.h>

#include <cstdint>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) __attribute__((weak));
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size);

namespace {

std::vector<std::string> keptInputs() {
    const std::string dir = WS_KEPT_INPUTS;
    std::vector<std::string> paths;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            if (entry->d_name[0] != '.') paths.push_back(dir + "/" + entry->d_name);
        }
        closedir(d);
    }
    return paths;
}

TEST(KeptInputs, EveryKeptInputPasses) {
    const auto here = std::filesystem::current_path();
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(nullptr, nullptr);
    const auto scratch = std::filesystem::current_path();
    const auto inputs = keptInputs();
    ASSERT_FALSE(inputs.empty()) << "no kept inputs in " << WS_KEPT_INPUTS;
    for (const std::string& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        SCOPED_TRACE(path);
        // The target aborts with a message on any fault.
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    if (scratch != here) {
        std::filesystem::current_path(here);
        std::filesystem::remove_all(scratch);
    }
}

} // namespace
