/*
 * Checks that DataFolder puts its folder in front of a file's name and that Dictionary loads its
 * two files from there. The folder is one setting reached without an object, so a DataDirSetting
 * holds it for a scope and clears it on leaving, and what runs next starts from the working
 * directory again. The dictionary tests run in a scratch directory and must set the folder before
 * the Dictionary is made, because its constructor reads the files.
 */
#include "DataFolder.h"
#include "Dictionary.h"
#include "dict_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using namespace std::string_literals;

// Sets the data folder for one test and puts back the working directory.
class DataDirSetting {
  public:
    explicit DataDirSetting(const std::string& folder) { DataFolder::set(folder); }
    ~DataDirSetting() { DataFolder::set(std::string()); }
};

TEST(DataFolderTest, NamesTheFileInTheFolderOrTheWorkingDirectory) {
    // Slashes at the folder's end are dropped, so "/srv/words//" gives "/srv/words/index.def", but
    // the root "/" stays as it is.
    const struct {
        const char* folder;
        const char* path;
        const char* where;
    } cases[] = {
        {"", "index.def", "the working directory"},
        {"/usr/share/games/wordsnake", "/usr/share/games/wordsnake/index.def",
         "/usr/share/games/wordsnake"},
        {"/srv/words//", "/srv/words/index.def", "/srv/words"},
        {"/", "/index.def", "/"},
        {"/with space/and 'quote'", "/with space/and 'quote'/index.def", "/with space/and 'quote'"},
    };
    for (const auto& c : cases) {
        DataDirSetting setting(c.folder);
        EXPECT_EQ(DataFolder::path("index.def"), c.path) << c.folder;
        EXPECT_EQ(DataFolder::where(), c.where) << c.folder;
    }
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
        DataDirSetting setting(data);
        LoadedDictionary d;
        EXPECT_STREQ(d->lookup("cat"), "from the folder");
    }
    // The inner scope has ended and the setting with it, so this second load reads the files of
    // the working directory.
    LoadedDictionary d;
    EXPECT_STREQ(d->lookup("cat"), "from the working directory");
}

TEST_F(DataFolderDictionaryTest, AMissingFileIsNamedWithItsFolder) {
    // Files in the working directory do not stand in for missing ones.
    writeFile("index.def", record("cat\t\n", 0));
    writeFile("data.def", "x\0"s);
    const std::string data = folder();
    writeFile(data + "/data.def", "x\0"s);
    DataDirSetting setting(data);
    const Dictionary dictionary;
    // rfind with position 0 gives 0 only when the message begins with this text; what follows the
    // last colon is left open.
    EXPECT_EQ(dictionary.loadError().rfind("can't open " + data +
                                               "/index.def\nThe dictionary files index.def and "
                                               "data.def must be in " +
                                               data + ": ",
                                           0),
              0u)
        << dictionary.loadError();
}

} // namespace
