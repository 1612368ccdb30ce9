// Runs the fuzz target's checks (loader against a model of the file format,
// answers inside the buffer, the CR LF rule in small blocks) on the kept
// inputs: the seeds and every input that once found a fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size);

namespace {

std::vector<std::string> keptInputs() {
    const std::string dir = WS_TEST_DATA "/dict/fuzz";
    std::vector<std::string> paths;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            if (entry->d_name[0] != '.') paths.push_back(dir + "/" + entry->d_name);
        }
        closedir(d);
    }
    return paths;
}

TEST(FuzzInputs, EveryKeptInputPasses) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    LLVMFuzzerInitialize(nullptr, nullptr); // moves into a scratch directory
    char scratch[4096];
    ASSERT_NE(getcwd(scratch, sizeof scratch), nullptr);
    const auto inputs = keptInputs();
    EXPECT_GE(inputs.size(), 2u);
    for (const std::string& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        SCOPED_TRACE(path);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    unlink("index.def");
    unlink("data.def");
    ASSERT_EQ(chdir(here), 0);
    rmdir(scratch);
}

} // namespace
