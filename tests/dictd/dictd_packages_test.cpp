// The dictionaries built from the dictd databases Debian ships (by
// dictd_packages_build.sh), read by the program's own loader.
#include "dict_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads the dictionary of one build, in its folder.
class Built {
  public:
    // Changes the folder of the whole process, since LoadedDictionary is given no path.
    // WS_BUILD_DIR has to be absolute: where a test holds two Built objects, the second resolves
    // its path while the first one's folder is current. A missing folder is recorded with
    // ADD_FAILURE because gtest's ASSERT macros can't be used in a constructor.
    explicit Built(const std::string& name) {
        char here[4096];
        previous = getcwd(here, sizeof here);
        const std::string dir = WS_BUILD_DIR "/tests/dictd/run/" + name;
        if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "no folder " << dir;
        dictionary = new LoadedDictionary();
    }
    ~Built() {
        delete dictionary;
        // Two objects in one test are destroyed in reverse order, so the second goes back to the
        // first one's folder and the first to the starting one. Carrying on in the wrong folder
        // would upset the tests that follow, hence the abort.
        if (chdir(previous.c_str()) != 0) abort();
    }
    std::string lookup(const char* term) const { return (*dictionary)->lookup(term); }
    int count() const { return (*dictionary)->mDefinitions->count; }

  private:
    std::string previous;
    // Owned. It is a pointer so that loading waits until the constructor has changed folder; a
    // plain member would be built before the constructor's body runs.
    LoadedDictionary* dictionary;
};

bool startsWith(const std::string& text, const std::string& beginning) {
    // Tries position 0 only, so a long definition isn't searched to its end for a match.
    return text.rfind(beginning, 0) == 0;
}

TEST(DictdPackages, WebsterStartsFromACleanFirstSense) {
    const Built gcide("gcide");
    EXPECT_GT(gcide.count(), 60000);
    const std::string definition = gcide.lookup("Definition");
    EXPECT_EQ(definition, "The act of defining; determination of the limits; as, a telescope "
                          "accurate in definition.");
    // Nothing of the markup in the terms reached first.
    for (const char* term : {"act", "defining", "determination", "limits", "telescope", "a",
                             "accurate", "cynic", "lantern"}) {
        SCOPED_TRACE(term);
        const std::string text = gcide.lookup(term);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_of("\\[]{}<>"), std::string::npos) << text;
        EXPECT_EQ(text.find("1913 Webster"), std::string::npos) << text;
        // Line breaks and indents of the entry have to be folded into single spaces.
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
    }
}

TEST(DictdPackages, TheDevilSpeaksOverWordNet) {
    const std::string bierce = "A blackguard whose faulty vision sees things as they are, not "
                               "as they ought to be.";
    const Built layered("wordnet+devil");
    EXPECT_TRUE(startsWith(layered.lookup("cynic"), bierce)) << layered.lookup("cynic");
    // WordNet's where Bierce is silent.
    EXPECT_EQ(layered.lookup("Definition"), "a concise explanation of the meaning of a word or "
                                            "phrase or symbol; clarity of outline");
    const Built devil("devil");
    EXPECT_TRUE(startsWith(devil.lookup("cynic"), bierce));
    EXPECT_EQ(devil.lookup("Definition"), "") << "the Devil's Dictionary holds no definition";
}

TEST(DictdPackages, JargonAndFoldocRead) {
    const Built jargon("jargon");
    EXPECT_GT(jargon.count(), 1000);
    EXPECT_TRUE(startsWith(jargon.lookup("hacker"), "A person who enjoys exploring the details "
                                                    "of programmable systems"))
        << jargon.lookup("hacker");
    const Built foldoc("foldoc");
    EXPECT_GT(foldoc.count(), 5000);
    // FOLDOC knows no "definition": the program starts from "de".
    EXPECT_EQ(foldoc.lookup("Definition"), foldoc.lookup("de"));
    // The comparison above would also hold between two empty strings.
    EXPECT_NE(foldoc.lookup("de"), "");
    const std::string compiler = foldoc.lookup("compiler");
    EXPECT_TRUE(startsWith(compiler, "A program that converts another program")) << compiler;
    EXPECT_EQ(compiler.find_first_of("{}<>"), std::string::npos) << compiler;
}

} // namespace
