// The builder run as a program on dictd databases written by the test:
// sources layered in the order given, and bad databases stopping it with
// nothing written.
#include "dict_files.h"
#include "dictd_test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

// Runs the mkdict program on small sources and checks the dictionary it writes, its summary line
// or its error. SetUp writes one database twice, compressed as tiny and uncompressed as plain,
// next to two tab-separated files. cat and owl each stand in two of these sources with different
// texts, so a lookup tells which source won, while emu stands in one alone.
class MkdictDictdTest : public ::testing::Test {
  protected:
    ScratchDir dir;
    void SetUp() override {
        const DictdFiles files = dictdFiles(
            {{"cat", "CAT, n.  The database's cat.\n"}, {"owl", "OWL, n.  The database's owl.\n"}});
        writeFile("tiny.index", files.index);
        writeFile("tiny.dict.dz", dictzip(files.data));
        writeFile("plain.index", files.index);
        writeFile("plain.dict", files.data);
        writeFile("first.tsv", "cat\tthe first file's cat\nemu\tthe first file's emu\n");
        writeFile("last.tsv", "owl\tthe last file's owl\n");
    }
};

TEST_F(MkdictDictdTest, LaterSourcesReplaceEarlierOnes) {
    const struct {
        std::string arguments, cat, owl, emu;
    } cases[] = {
        {"--tsv first.tsv --dictd ./tiny --tsv last.tsv", "The database's cat.",
         "the last file's owl", "the first file's emu"},
        {"--dictd ./tiny.index --tsv first.tsv", "the first file's cat", "The database's owl.",
         "the first file's emu"},
        {"--tsv last.tsv --dictd ./plain", "The database's cat.", "The database's owl.", ""},
    };
    // The cases share one directory, so each run has to replace the output of the one before. In
    // the last case no source has emu, and the lookup must give an empty string although the two
    // earlier runs wrote that term.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = mkdict(c.arguments);
        // Stops here on a failed run, since the dictionary loaded next would not be the one this
        // case asked for.
        ASSERT_EQ(run.status, 0) << run.err;
        LoadedDictionary d;
        EXPECT_STREQ(d->lookup("cat"), c.cat.c_str());
        EXPECT_STREQ(d->lookup("owl"), c.owl.c_str());
        EXPECT_STREQ(d->lookup("emu"), c.emu.c_str());
    }
}

TEST_F(MkdictDictdTest, SummaryOfWhatFits) {
    writeFile("start.tsv", "definition\tcat or owl\n");
    const ToolRun run = mkdict("--tsv start.tsv --tsv first.tsv --dictd ./tiny --keep-fitting");
    ASSERT_EQ(run.status, 0) << run.err;
    // The 72 bytes count one extra byte per definition: 11 for "cat or owl", 20 each for the
    // database's cat and owl, 21 for emu. The one duplicate is cat, in first.tsv and then in tiny.
    // emu is written but not reached, hence 3 of 4.
    EXPECT_EQ(run.out, "mkdict: wrote 4 terms and 72 bytes of definitions to .; skipped 0, "
                       "replaced 1 duplicates, left out 0 that did not fit; the program reaches "
                       "3 of them from \"definition\" (3 in all the input)\n");
}

TEST_F(MkdictDictdTest, BadDatabaseStopsWithNothingWritten) {
    const DictdFiles files = dictdFiles({{"cat", "CAT, n.  A cat.\n"}});
    writeFile("cut.index", files.index);
    std::string cut = dictzip(files.data);
    // The gzip trailer takes the last 8 bytes, so cutting 10 also removes the end of the deflated
    // data.
    cut.resize(cut.size() - 10);
    writeFile("cut.dict.dz", cut);
    // The added line has an offset but no length; it follows one good line, hence the 2 in the
    // expected message.
    writeFile("badline.index", files.index + "owl\tA\n");
    writeFile("badline.dict", files.data);
    writeFile("nodata.index", files.index);
    const struct {
        std::string arguments, message;
    } cases[] = {
        {"--dictd nosuchdb",
         "mkdict: can't open /usr/share/dictd/nosuchdb.index (install the package dict-nosuchdb)"},
        {"--dictd ./nodata", "mkdict: can't open ./nodata.dict.dz or ./nodata.dict (install the "
                             "package dict-nodata)"},
        {"--dictd ./badline", "mkdict: ./badline.index:2: not an index line"},
        {"--tsv first.tsv --dictd ./cut", "mkdict: ./cut.dict.dz: byte "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = mkdict(c.arguments);
        EXPECT_EQ(run.status, 1);
        // rfind from position 0 tests for a prefix, so the message for the cut file may go on with
        // a byte position that is not fixed here.
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(access("index.def", F_OK), -1);
        EXPECT_EQ(access("data.def", F_OK), -1);
    }
}

} // namespace
