// The dictionary builder, run as a program: its files load back exactly,
// its input checks, and the real WordNet build.
#include "DictReader.h"
#include "Dictionary.h"
#include "dict_files.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <sys/wait.h>

namespace {

using namespace std::string_literals;

// Each test works on relative file names, and several expect index.def or data.def to be absent
// until mkdict writes them, so tests must not share a directory.
class MkdictTest : public ::testing::Test {
  protected:
    ScratchDir dir;
};

// Nothing is escaped, so a term must hold no TAB and neither part an LF. A definition may hold
// TABs, since only the first TAB of a line separates. The map's byte order becomes the order of
// the lines.
std::string tsvOf(const std::map<std::string, std::string>& terms) {
    std::string tsv;
    for (const auto& t : terms)
        tsv += t.first + "\t" + t.second + "\n";
    return tsv;
}

// Terms whose definitions start at offsets made of CR and LF bytes, plus
// awkward but valid content.
std::map<std::string, std::string> awkwardTerms() {
    std::map<std::string, std::string> terms;
    // The targets must ascend, since each definition fills the gap up to the next one. Offsets are
    // stored low byte first, so 0x0A0D is written as 0D 0A: a CR LF pair that a text-mode read
    // would damage.
    const uint32_t targets[] = {0x0A, 0x0D, 0x0A0D, 0x0D0A, 0x0A0D0A, 0x0D0D0A};
    size_t position = 0;
    char name = 'a';
    for (const uint32_t target : targets) {
        // Letters in rising order keep the map's order equal to the order in which the lengths are
        // worked out. Another order would move every start offset.
        const std::string term = "t"s + name++;
        // The 1 taken off is the NUL that ends each stored definition. "ta" gets 10 - 0 - 1 = 9
        // characters, so "tb" starts at 10 (0x0A); "tb" gets 13 - 10 - 1 = 2, so "tc" starts at 13
        // (0x0D). "tz" starts at the last target.
        terms[term] = std::string(target - position - 1, 'x'); // ends right before target
        position = target;
    }
    terms["tz"] = "a CR\r and CR CR \r\r before the end";
    terms["u\r"] = "a term with a CR";
    terms["v"] = "tab\tinside, lone \r CR, caf\xC3\xA9, \xE2\x82\xAC";
    terms[std::string(DictReader::kMaxTerm, 'w')] = "the longest term";
    // An empty definition is valid and still takes one byte, its NUL.
    terms["y"] = "";
    return terms;
}

void expectEveryTermFound(const std::map<std::string, std::string>& terms) {
    LoadedDictionary d;
    EXPECT_EQ(d->mDefinitions->count, static_cast<int>(terms.size()));
    for (const auto& t : terms) {
        // lookup() gives "" for a term that is absent as well as for one with an empty definition,
        // so only the table entry itself proves that "y" was loaded.
        ASSERT_NE(d->mDefinitions->get(t.first.c_str()), nullptr) << t.first;
        EXPECT_EQ(std::string(d->lookup(t.first.c_str())), t.second) << t.first;
    }
}

TEST_F(MkdictTest, RoundTripGivesEveryDefinitionByteForByte) {
    const auto terms = awkwardTerms();
    writeFile("in.tsv", tsvOf(terms));
    const ToolRun run = mkdict("--tsv in.tsv --out .");
    ASSERT_EQ(run.status, 0) << run.err;
    // Each definition counts with its ending NUL, as in the total that mkdict reports.
    size_t bytes = 0;
    for (const auto& t : terms)
        bytes += t.second.size() + 1;
    EXPECT_EQ(run.out, "mkdict: wrote " + std::to_string(terms.size()) + " terms and " +
                           std::to_string(bytes) + " bytes of definitions to .; skipped 0\n");
    expectEveryTermFound(terms);
}

TEST_F(MkdictTest, RoundTripOfManyRandomTerms) {
    // The fixed seed makes every run test the same terms, so a failure can be repeated.
    std::mt19937 random(7);
    std::map<std::string, std::string> terms;
    // Counts distinct terms: short random terms repeat, and a repeated one only overwrites its
    // definition in the map.
    while (terms.size() < 3000) {
        std::string term, definition;
        for (size_t n = 1 + random() % 12; n > 0; n--)
            term += static_cast<char>('a' + random() % 26);
        for (size_t n = random() % 300; n > 0; n--) {
            // The literal has seven characters before its NUL, so the index 0 to 6 never picks the
            // NUL, which the builder would reject.
            definition += "ab \r\t,."[random() % 7];
        }
        // A CR ending a line is taken as part of a CR LF line end.
        if (!definition.empty() && definition.back() == '\r') definition.back() = '.';
        terms[term] = definition;
    }
    writeFile("in.tsv", tsvOf(terms));
    const ToolRun run = mkdict("--tsv in.tsv");
    ASSERT_EQ(run.status, 0) << run.err;
    expectEveryTermFound(terms);
}

TEST_F(MkdictTest, OutputIsDeterministicAndTermsAreLowerCased) {
    // The two inputs differ in line ends, blank lines, order and a repeated term, yet must give
    // the same files. The later CAT replaces the earlier cat, because terms are compared in lower
    // case.
    writeFile("a.tsv", "Zebra\tstriped\r\ncat\tanimal\r\n\r\nCAT\tfeline\r\n");
    writeFile("b.tsv", "\nCAT\tfeline\nZebra\tstriped\n");
    mkdir("a", 0755);
    mkdir("b", 0755);
    const ToolRun first = mkdict("--tsv a.tsv --out a");
    const ToolRun second = mkdict("--tsv b.tsv --out b");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(first.out.find("replaced 1 duplicates"), std::string::npos) << first.out;
    for (const char* name : {"/index.def", "/data.def"}) {
        EXPECT_EQ(readFile("a"s + name), readFile("b"s + name)) << name;
    }
    // A record is the term, TAB, CR LF and a four-byte offset, low byte first. "feline" and its
    // NUL take 7 bytes, so zebra's offset is 7. The NULs are added as characters because a plain
    // literal would end at the first one.
    EXPECT_EQ(readFile("a/index.def"), "cat\t\r\n"s + '\0' + '\0' + '\0' + '\0' + "zebra\t\r\n" +
                                           '\x07' + '\0' + '\0' + '\0');
    EXPECT_EQ(readFile("a/data.def"), "feline\0striped\0"s);
}

TEST_F(MkdictTest, BadInputIsReportedAndWritesNothing) {
    // The first two cases put a good line before the bad one, to show that one bad line stops the
    // whole build. Columns count bytes from 1, so the byte after "caf" is at column 4.
    const struct {
        const char* tsv;
        const char* message;
    } cases[] = {
        {"good\tone\nno tab here\n", "bad.tsv:2: no TAB between term and definition"},
        {"good\tone\ncaf\xE9\tcoffee\n", "bad.tsv:2: not UTF-8 (byte 0xE9 at column 4)"},
        {"x\t\xC0\xAF\n", "bad.tsv:1: not UTF-8 (byte 0xC0 at column 3)"}, // overlong
        {"x\t\xED\xA0\x80\n", "bad.tsv:1: not UTF-8"},                     // surrogate
        {"x\tcut \xE2\x82\n", "bad.tsv:1: not UTF-8"},
    };
    for (const auto& c : cases) {
        writeFile("bad.tsv", c.tsv);
        const ToolRun run = mkdict("--tsv bad.tsv");
        EXPECT_EQ(run.status, 1) << c.tsv;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The directory is shared by all the cases, so a file written in any round would also fail
        // the later ones.
        EXPECT_EQ(access("index.def", F_OK), -1);
        EXPECT_EQ(access("data.def", F_OK), -1);
    }
    EXPECT_EQ(mkdict("--tsv missing.tsv").status, 1);
    // A wrong option exits with 2, which tells it apart from the 1 of unusable input.
    EXPECT_EQ(mkdict("--bogus").status, 2);
}

TEST_F(MkdictTest, OutMakesItsMissingFolderWithItsParents) {
    writeFile("in.tsv", "cat\tfeline\n");
    mkdir("there", 0755);
    // Covers a single folder, several missing parents, a trailing slash, a parent that exists, and
    // a ".." that can only be resolved once x exists.
    for (const char* out : {"new", "a/b/c", "deep/er/", "there/inside", "./x/../y"}) {
        const ToolRun run = mkdict("--tsv in.tsv --out "s + out);
        ASSERT_EQ(run.status, 0) << out << ": " << run.err;
        EXPECT_EQ(readFile(out + "/data.def"s), "feline\0"s) << out;
        EXPECT_EQ(readFile(out + "/index.def"s), record("cat\t\r\n", 0)) << out;
    }
}

TEST_F(MkdictTest, OutThatCannotBeMadeIsReportedAndBadInputMakesNoFolder) {
    writeFile("in.tsv", "cat\tfeline\n");
    writeFile("file", "a file where a folder would go");
    ToolRun run = mkdict("--tsv in.tsv --out file/sub");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("mkdict: can't make the folder file/sub: "), std::string::npos)
        << run.err;
    EXPECT_EQ(readFile("file"), "a file where a folder would go");

    writeFile("bad.tsv", "no tab here\n");
    // The input has to be checked before any folder is made. Looking for "missing", the outermost
    // parent, also catches a path made only in part.
    run = mkdict("--tsv bad.tsv --out missing/folder");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(access("missing", F_OK), -1) << "bad input made the output folder";
}

TEST_F(MkdictTest, SkipsTermsThatCannotBeStored) {
    const std::string tooLong(DictReader::kMaxTerm + 1, 'l');
    // The s suffix keeps the NUL inside "nul\0x"; a plain literal would stop there. Unlike a
    // missing TAB, these three faults cost only their own line, and the exit status stays 0.
    writeFile("in.tsv", "ok\tfine\n" + tooLong + "\tlong\n\tno term\nnul\0x\tz\n"s);
    const ToolRun run = mkdict("--tsv in.tsv");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("in.tsv:2: term of 98 bytes is longer than 97, skipped"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("in.tsv:3: empty term, skipped"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("in.tsv:4: NUL byte, skipped"), std::string::npos) << run.err;
    // "fine" and its NUL make the 5 bytes.
    EXPECT_NE(run.out.find("wrote 1 terms and 5 bytes of definitions to .; skipped 3"),
              std::string::npos)
        << run.out;
    expectEveryTermFound({{"ok", "fine"}});
}

TEST_F(MkdictTest, Latin1InputIsConverted) {
    // The same E9 byte is refused as not UTF-8 without --latin1. With it, E9 becomes C3 A9 and E0
    // becomes C3 A0, in the term as well as in the definition.
    writeFile("in.tsv", "caf\xE9\tboisson \xE0 base de caf\xE9\n");
    ASSERT_EQ(mkdict("--tsv in.tsv --latin1").status, 0);
    expectEveryTermFound({{"caf\xC3\xA9", "boisson \xC3\xA0 base de caf\xC3\xA9"}});
}

TEST_F(MkdictTest, DefinitionsBeyondTheLoaderLimit) {
    // Three definitions of 3,000,000 bytes: the third does not fit.
    const std::string big(2999999, 'b');
    writeFile("big.tsv", "a\t" + big + "\nb\t" + big + "\nc\t" + big + "\nd\tsmall\n");
    ToolRun run = mkdict("--tsv big.tsv");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the definitions pass 8800000 bytes at term \"c\", 3 of 4 "
                           "(2 terms, 6000000 bytes fit); nothing written"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(access("index.def", F_OK), -1);
    run = mkdict("--tsv big.tsv --keep-fitting");
    ASSERT_EQ(run.status, 0) << run.err;
    // Leaving out "c" doesn't end the build: "d" comes later and still fits, adding 5 + 1 bytes to
    // the 6,000,000.
    EXPECT_NE(run.out.find("wrote 3 terms and 6000006 bytes"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("left out 1 that did not fit"), std::string::npos) << run.out;
    LoadedDictionary d;
    EXPECT_EQ(strlen(d->lookup("a")), big.size());
    EXPECT_STREQ(d->lookup("d"), "small");
    EXPECT_STREQ(d->lookup("c"), "");
}

TEST_F(MkdictTest, WordNetBuildFindsDefinition) {
    // Needs the WordNet files installed at this path. The term count and the texts below hold for
    // that data, so another edition of it may change them.
    const ToolRun run = mkdict("--wordnet /usr/share/wordnet --out .");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("wrote 83118 terms"), std::string::npos) << run.out;
    LoadedDictionary d;
    EXPECT_EQ(d->mDefinitions->count, 83118);
    // The capital D checks that lookup() finds a term stored in lower case.
    EXPECT_STREQ(d->lookup("Definition"),
                 "a concise explanation of the meaning of a word or phrase or symbol; "
                 "clarity of outline");
    // Examples and their quotes are gone; word groups with '_' are left out.
    EXPECT_STREQ(d->lookup("recite"), "recite in elocution; repeat aloud from memory; render "
                                      "verbally; narrate or give a detailed account of; specify "
                                      "individually");
    // Asks the table directly, since lookup() would give "" and not show whether an entry exists.
    EXPECT_EQ(d->mDefinitions->get("hot_dog"), nullptr);
    EXPECT_STRNE(d->lookup("walking"), "");
}

TEST_F(MkdictTest, MissingWordNetIsExplained) {
    const ToolRun run = mkdict("--wordnet ./nowhere");
    EXPECT_EQ(run.status, 1);
    // The message must name the file that failed to open and the package that supplies it.
    EXPECT_NE(run.err.find("can't open ./nowhere/data.noun (install the package wordnet-base"),
              std::string::npos)
        << run.err;
}

} // namespace
