#include "DataFolder.h"
#include "Dictionary.h"
#include "dict_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using namespace std::string_literals;

// Sets WORDSNAKE_DATA_DIR (or unsets it, for a null value) for one test and
// puts back what was there.
class DataDirSetting {
  public:
    explicit DataDirSetting(const char* value) {
        const char* old = std::getenv(DataFolder::kVariable);
        hadOld = old != nullptr;
        if (hadOld) oldValue = old;
        if (value)
            setenv(DataFolder::kVariable, value, 1);
        else
            unsetenv(DataFolder::kVariable);
    }
    ~DataDirSetting() {
        if (hadOld)
            setenv(DataFolder::kVariable, oldValue.c_str(), 1);
        else
            unsetenv(DataFolder::kVariable);
    }

  private:
    bool hadOld;
    std::string oldValue;
};

TEST(DataFolderTest, NamesTheFileInTheFolderOrTheWorkingDirectory) {
    const struct {
        const char* value; // null: unset
        const char* path;
    } cases[] = {
        {nullptr, "index.def"},
        {"", "index.def"},
        {"/usr/share/games/wordsnake", "/usr/share/games/wordsnake/index.def"},
        {"/srv/words//", "/srv/words/index.def"},
        {"/", "/index.def"},
        {"/with space/and 'quote'", "/with space/and 'quote'/index.def"},
    };
    for (const auto& c : cases) {
        DataDirSetting setting(c.value);
        EXPECT_EQ(DataFolder::path("index.def"), c.path) << (c.value ? c.value : "(unset)");
    }
}

TEST(DataFolderDeathTest, AFolderThatIsNotAnAbsolutePathEndsTheProgram) {
    const std::string cases[] = {
        "words", "./words",    "../words", "~/words",
        "/a\nb", "/a\x1b[2Jb", "/a\x7f",   "/" + std::string(DataFolder::kMaxPath, 'a'),
    };
    for (const auto& value : cases) {
        DataDirSetting setting(value.c_str());
        EXPECT_EXIT(DataFolder::path("index.def"), ::testing::ExitedWithCode(1),
                    "WORDSNAKE_DATA_DIR must name a folder by its absolute path")
            << value;
    }
    // The longest accepted path.
    DataDirSetting setting(("/" + std::string(DataFolder::kMaxPath - 1, 'a')).c_str());
    EXPECT_EQ(DataFolder::path("x").size(), DataFolder::kMaxPath + 2);
}

class DataFolderDictionaryTest : public ::testing::Test {
  protected:
    ScratchDir dir; // the working directory
    std::string folder() {
        const std::string path = dir.path + "/data";
        mkdir(path.c_str(), 0700);
        return path;
    }
};

TEST_F(DataFolderDictionaryTest, TheDictionaryComesFromTheFolderAndNotTheWorkingDirectory) {
    writeFile("index.def", record("cat\t\n", 0));
    writeFile("data.def", "from the working directory\0"s);
    const std::string data = folder();
    writeFile(data + "/index.def", record("cat\t\n", 0));
    writeFile(data + "/data.def", "from the folder\0"s);
    {
        DataDirSetting setting(data.c_str());
        LoadedDictionary d;
        EXPECT_STREQ(d->lookup("cat"), "from the folder");
    }
    DataDirSetting unset(nullptr);
    LoadedDictionary d;
    EXPECT_STREQ(d->lookup("cat"), "from the working directory");
}

TEST_F(DataFolderDictionaryTest, AMissingFileIsNamedWithItsFolder) {
    // Files in the working directory do not stand in for missing ones.
    writeFile("index.def", record("cat\t\n", 0));
    writeFile("data.def", "x\0"s);
    const std::string data = folder();
    writeFile(data + "/data.def", "x\0"s);
    DataDirSetting setting(data.c_str());
    EXPECT_EXIT(Dictionary(), ::testing::ExitedWithCode(1),
                "can't open " + data + "/index.def\nThe dictionary files index.def and data.def " +
                    "must be in " + data + " \\(WORDSNAKE_DATA_DIR\\)");
}

} // namespace
