// The builder's dictd reader: base-64 numbers, the prose an entry becomes in
// the style of each database, a small database read back plain and
// compressed, and the input that stops it.
#include "DictdDatabase.h"
#include "DictdProse.h"
#include "TermCollector.h"
#include "dictd_test_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// The digits run A-Z, a-z, 0-9, + and /, the most significant first, with no padding. "BA" is 1 *
// 64 + 0 = 64, and "jeQU" is 35 * 262144 + 30 * 4096 + 16 * 64 + 20 = 9298964. Leading zeros are
// allowed: "AAB" is 1.
TEST(DictdNumbers, DigitsAndNumbers) {
    const struct {
        std::string digits;
        uint64_t value;
    } cases[] = {{"A", 0},     {"B", 1},      {"Z", 25},  {"a", 26},         {"z", 51},
                 {"0", 52},    {"9", 61},     {"+", 62},  {"/", 63},         {"BA", 64},
                 {"//", 4095}, {"BAA", 4096}, {"AAB", 1}, {"jeQU", 9298964}, {"CDxmQ", 34544016}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        // No case expects 99, so a decoder that reports success without setting the value fails
        // here.
        uint64_t value = 99;
        size_t bad = 99;
        EXPECT_TRUE(DictdDatabase::decodeNumber(c.digits, value, bad));
        EXPECT_EQ(value, c.value);
    }
}

// On failure the third argument gets the index of the first byte that can't be taken. "=" is
// refused as padding, and so is the "\r" of a Windows line end. Seven slashes would be 2^42 - 1,
// which fits in 64 bits, yet the seventh digit is refused at index 6: the limit is the decoder's
// own, not that of uint64_t.
TEST(DictdNumbers, WhatIsNotANumber) {
    const struct {
        std::string digits;
        size_t bad;
    } cases[] = {{"A-B", 1}, {"AB=", 2}, {" A", 0}, {"A\r", 1}, {"\xC3\xA9", 0}, {"///////", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        uint64_t value;
        size_t bad = 99;
        EXPECT_FALSE(DictdDatabase::decodeNumber(c.digits, value, bad));
        EXPECT_EQ(bad, c.bad);
    }
    uint64_t value;
    size_t bad;
    // No digits at all is an error and not zero. The index isn't checked, as there is no byte for
    // it to point at.
    EXPECT_FALSE(DictdDatabase::decodeNumber("", value, bad));
}

// Excerpts in the styles of the four databases, and what each gives: the
// prose, and its first sense when that is less than the whole.
struct ProseCase {
    // Only a label for failure messages. DictdProse is never told which database an entry comes
    // from, so it has to cope with each style from the text and the headword alone.
    const char* style;
    std::string headword, entry, prose, firstSense;
};

// Takes the array by reference so that its size is deduced; a new case needs no count changed.
template <size_t N> void expectProse(const ProseCase (&cases)[N]) {
    for (const ProseCase& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(DictdProse::prose(c.entry, c.headword), c.prose);
        // An empty firstSense stands for "the same as the prose", so a case can't ask for an empty
        // first sense beside prose that isn't empty.
        const std::string first = c.firstSense.empty() ? c.prose : c.firstSense;
        EXPECT_EQ(DictdProse::firstSense(c.entry, c.headword), first);
    }
}

// What goes and what stays can look much alike. In "Lantern" the indented quotation and its
// "--Anon." go, but the quotation within the sentence stays and loses only "--Jer. Taylor."; the
// spaced dashes around "rarely" are prose and stay. "[Obs.]" goes, while the subject label
// "(Arch.)" stays.
TEST(DictdProse, EntriesBecomeOneLineOfProse) {
    // A first sense ends at the next number, not at a letter: "Hob" keeps both (a) and (b) in it
    // and stops before "2.". A reference to a letter, "({c})", is dropped from the sentence as
    // well. In "zorkish" the address goes but the full stop after it stays, which gives "Mirror
    // at.".
    const ProseCase cases[] = {
        {"webster: pronunciation, etymology, senses, quotation, source tags, cross-reference",
         "Lantern",
         "Lantern \\Lan\"tern\\, n. [F. lanterne, fr. L.\n"
         "   lanterna, a lamp.]\n"
         "   1. A case with a light inside, carried by hand; as, a\n"
         "      ship's lantern.\n"
         "      [1913 Webster]\n\n"
         "            The lantern swung above the sleeping road.\n"
         "                                                  --Anon.\n"
         "      [1913 Webster]\n\n"
         "   2. (Arch.) A small tower over a roof, open at the sides. \"A\n"
         "      lantern of stone.\" --Jer. Taylor. Also -- rarely -- a lamp.\n"
         "      See {Cupola}. [Obs.]\n"
         "      [1913 Webster]\n",
         "A case with a light inside, carried by hand; as, a ship's lantern. (Arch.) A small "
         "tower over a roof, open at the sides. \"A lantern of stone.\" Also -- rarely -- a lamp. "
         "See Cupola.",
         "A case with a light inside, carried by hand; as, a ship's lantern."},
        {"webster: accent codes, clear and not, and a pronunciation in parentheses", "Cafe",
         "Cafe \\Ca`f['e]\\ (k[a^]*f[=a]\"), n. [F. caf['e].]\n"
         "   A small eating house; a d[=e]p[^o]t of c[oe]ur, na[\"i]ve\n"
         "   fo[.t] [xq]sorts.\n"
         "   [PJC]\n",
         "A small eating house; a dēpôt of cœur, naïve fot sorts.", ""},
        {"webster: sense letters and a second headword on the first line", "Hob",
         "Hob \\Hob\\, Hobb \\Hobb\\ (h[o^]b), n.\n"
         "   1. (Mech.)\n"
         "      (a) A shelf beside a fire.\n"
         "      ({b}) A peg used as a mark; see ({c}) below.\n"
         "   2. A rustic.\n",
         "(Mech.) A shelf beside a fire. A peg used as a mark; see below. A rustic.",
         "(Mech.) A shelf beside a fire. A peg used as a mark; see below."},
        {"devil: the definition begins on the headword line", "kettle",
         "KETTLE, n.  A vessel that sings only when it is about to\n"
         "boil _over_.\n\n",
         "A vessel that sings only when it is about to boil over.", ""},
        {"jargon: pronunciation between slashes, bracketed origin, senses", "wibble",
         "wibble\n /wib'l/\n\n n.\n\n    [from a forgotten mailing list]\n\n"
         "    1. A noise made to fill silence. See {foo}.\n\n"
         "    2. Any nonsense; also {wibble-wobble}.\n",
         "A noise made to fill silence. See foo. Any nonsense; also wibble-wobble.",
         "A noise made to fill silence. See foo."},
        {"foldoc: category tag, cross-references, URLs, revision date", "zorkish",
         "zorkish\n\n"
         "   <games, history> A {parser} for text adventures (see {Zork\n"
         "   home (http://example.org/zork/)}).  Mirror at\n"
         "   ftp://example.org/pub/.\n\n"
         "   (2001-02-03)\n",
         "A parser for text adventures (see Zork home). Mirror at.", ""},
    };
    expectProse(cases);
}

// Covers what stands between the headword and the definition: sounds, parts of speech, plural
// forms and origins, in the many shapes they take. A line break may fall inside any such part, as
// in "Constable", so the entry can't be cleaned line by line.
TEST(DictdProse, PronunciationsStressMarksAndLabelsGo) {
    // "Papers" and "Portuguese" guard the plural rule: after "pl." without a form in braces, the
    // next words are the definition and must not be taken as the plural's name. In "frobnitz" a
    // parenthesis holding only a sound goes whole, but "(plural: frobbotzim)" loses just the
    // sound. The literals of "abend" are split after \xB4 and \xB7 because the letters b and e
    // that follow are hex digits and would be read as part of the escape.
    const ProseCase cases[] = {
        {"webster: a pronunciation in parentheses over two lines", "Constable",
         "Constable \\Con\"sta*ble\\ (k[o^]n\"st[.a]*b'l or\n"
         "   k[u^]n\"st[.a]*b'l), n. [OE. conestable.]\n"
         "   1. A high officer.\n",
         "A high officer.", ""},
        {"webster: a pronunciation with a stray tag character", "Ambrosial",
         "Ambrosial \\Am*bro\"sial\\ ([a^]m*br[=o]\"zhal or\n"
         "   [a^]m*br[=o]\"zh>icr/*al), a. [L. ambrosius.]\n"
         "   Divinely excellent.\n",
         "Divinely excellent.", ""},
        {"webster: a pronunciation left out, with cross-references", "Absolve",
         "Absolve \\Ab*solve\"\\ (#; see {Solve}, 277), v. t.\n   To set free.\n", "To set free.",
         ""},
        {"webster: the headword line over two lines", "Archaebacteria",
         "Archaebacteria \\Ar*ch[ae]\"bac*te\"ri*a\\, Archaeobacteria\n"
         "\\Ar*ch[ae]\"o*bac*te\"ri*a\\, n. (Microbiol.)\n"
         "   A group of microorganisms.\n",
         "(Microbiol.) A group of microorganisms.", ""},
        {"webster: plural forms with their pronunciations", "Goose",
         "Goose \\Goose\\, n.; pl. {Geese} (g[=e]s). [AS. g[=o]s.]\n"
         "   1. (Zool.) Any large web-footed bird.\n",
         "(Zool.) Any large web-footed bird.", ""},
        {"webster: plurals of two languages", "Abacus",
         "Abacus \\Ab\"a*cus\\, n.; E. pl. {Abacuses}; L. pl. {Abaci}.\n"
         "   A table strewn with sand.\n",
         "A table strewn with sand.", ""},
        {"webster: a word that is a plural names none", "Papers",
         "Papers \\Pa\"pers\\, n. pl.\n   Documents of identity.\n", "Documents of identity.", ""},
        {"webster: a proper noun", "Pakistani",
         "Pakistani \\Pa`ki*sta\"ni\\, prop. n.\n   A native of Pakistan.\n",
         "A native of Pakistan.", ""},
        {"webster: the stress marks of a word run in at the end", "Abbreviator",
         "Abbreviator \\Ab*bre\"vi*a`tor\\, n.\n"
         "   One who abridges. -- {Ab*bre\"vi*a*to*ry}, a.\n",
         "One who abridges. -- Abbreviatory, a.", ""},
        {"jargon: pronunciation and part of speech before the prose", "/dev/null",
         "/dev/null\n /dev\xC2\xB7nuhl/, n.\n\n"
         "    [from the Unix null device] A notional black hole.\n",
         "A notional black hole.", ""},
        {"jargon: an empty pronunciation", "1TBS",
         "1TBS\n //, n.\n\n    The \"One True Brace Style\"; see {indent style}.\n",
         "The \"One True Brace Style\"; see indent style.", ""},
        {"jargon: two pronunciations", "abend",
         "abend\n /a\xC2\xB4"
         "bend/, /@\xC2\xB7"
         "bend\xC2\xB4/, n.\n\n    Abnormal termination.\n",
         "Abnormal termination.", ""},
        {"jargon: a pronunciation and a label at the start of each sense", "kludge",
         "kludge\n\n\n    1. /kluhj/ n. Incorrect spelling of {kluge}.\n\n"
         "    2. [TMRC] A {crock} that works.\n\n    3. v. To use a kludge.\n",
         "Incorrect spelling of kluge. A crock that works. To use a kludge.",
         "Incorrect spelling of kluge."},
        {"jargon: pronunciations within the prose", "frobnitz",
         "frobnitz\n\n    Also used are {frobnule} and {frobule} (/frob\xC2\xB4yool/). Then\n"
         "    frobozz /fr@-boz'/ (plural: frobbotzim /fr@-bot'zm/) was used.\n",
         "Also used are frobnule and frobule. Then frobozz (plural: frobbotzim) was used.", ""},
        {"devil: labels written without spaces", "inferiae",
         "INFERIAE,n.  [Latin]  Among the Greeks, sacrifices.\n", "Among the Greeks, sacrifices.",
         ""},
        {"devil: a plural noun names no plural", "portuguese",
         "PORTUGUESE, n.pl.  A species of geese.  They are mostly\nwithout feathers.\n",
         "A species of geese. They are mostly without feathers.", ""},
        {"foldoc: the other names of the entry above it", "1tbs",
         "indent style\n1TBS\nAllman style\n\n   <programming> Rules for formatting {code}.\n",
         "Rules for formatting code.", ""},
    };
    // Only "kludge" has a shorter first sense. In the others it must equal the whole prose, even
    // where the entry numbers a single sense, as "Constable" does with "1.".
    expectProse(cases);
}

// The counterpart of the test above: text that resembles markup, labels or sounds but belongs to
// the definition. A rule that strips more for one of those cases is likely to break one of these.
TEST(DictdProse, TheProseAndTheDatabasesOwnContentStay) {
    // Position and quotes decide. "n." opens a line in "Figure" but stands inside a sentence, so
    // it stays. "<character>" goes as a category while a quoted "<" stays, and {ASCII} loses its
    // braces while a quoted "{" keeps them. In "Eet" the labels are kept because they carry the
    // meaning: "obs. imp. of Eat.".
    const ProseCase cases[] = {
        {"webster: a subject label after the headword line", "Sea maw",
         "Sea maw \\Sea\" maw`\\ (Zool.)\n   The sea mew.\n", "(Zool.) The sea mew.", ""},
        {"webster: the labels of an inflected form are its definition", "Eet",
         "Eet \\Eet\\, obs.\n   imp. of {Eat}. --Chaucer.\n", "obs. imp. of Eat.", ""},
        {"webster: a label within a sentence", "Figure",
         "Figure \\Fig\"ure\\, n.\n   A drawing; as in fig. a. The end of it,\n"
         "   n. times over.\n",
         "A drawing; as in fig. a. The end of it, n. times over.", ""},
        {"webster: parentheses without sounds", "Locust tree",
         "Locust tree \\Lo\"cust tree`\\, n. (Bot.)\n"
         "   A tree of the genus {Robinia} ({Robinia Pseudacacia}); (see 2).\n",
         "(Bot.) A tree of the genus Robinia (Robinia Pseudacacia); (see 2).", ""},
        {"foldoc: the characters an entry is about", "<",
         "less than\n<\n\n   <character> \"<\" {ASCII} character 60.  Rare: bra (\">\" =\n"
         "   ket).\n",
         "\"<\" ASCII character 60. Rare: bra (\">\" = ket).", ""},
        {"foldoc: quoted braces", "{",
         "{\n\n   <character> \"{\".  {ASCII} character 123.  Rare: brace (\"}\" = unbrace).\n",
         "\"{\". ASCII character 123. Rare: brace (\"}\" = unbrace).", ""},
        {"foldoc: a program's escapes and calls", "hello",
         "hello\n\n   <programming> In C, main() calls printf(\"Hello\\n\"); lex(1) too.\n",
         "In C, main() calls printf(\"Hello\\n\"); lex(1) too.", ""},
        {"jargon: slashes that are no pronunciation", "slash",
         "slash\n\n    See /usr/lib/ and /dev/null, or a/b/.\n",
         "See /usr/lib/ and /dev/null, or a/b/.", ""},
    };
    expectProse(cases);
}

TEST(DictdProse, AccentCodes) {
    // The codes are what stands between square brackets in an entry. The side of the sign matters:
    // "^o" is a circumflex, "i^" a breve. Some signs are dropped and leave the bare letter, as
    // ".t" and "y^" do. Anything that is no letter code, such as a source tag, gives an empty
    // string, so the whole bracket vanishes from the prose.
    const std::pair<std::string, std::string> cases[] = {
        {"'e", "é"},   {"`a", "à"},    {"\"u", "ü"}, {"^o", "ô"},          {"~n", "ñ"},
        {"=a", "ā"},   {"i^", "ĭ"},    {",c", "ç"},  {"ae", "æ"},          {"OE", "Œ"},
        {"eth", "ð"},  {"thorn", "þ"}, {".t", "t"},  {"-o", "o"},          {"y^", "y"},
        {"beta", "β"}, {"Obs.", ""},   {"R.", ""},   {"1913 Webster", ""}, {"2", ""},
        {"xq", ""}};
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(DictdProse::accent(code), text);
    }
}

// Compresses the data only; the index stays plain and its offsets still count uncompressed bytes.
// The ".dz" name goes with it but can't be what marks the data as compressed, as the test of bad
// input below hands over compressed data named "tiny.dict".
bool readDictd(TermCollector& collector, const DictdFiles& files, bool compressed) {
    collector.log = nullptr;
    const std::string data = compressed ? dictzip(files.data) : files.data;
    return collector.addDictd(files.index, data, "tiny.index",
                              compressed ? "tiny.dict.dz" : "tiny.dict");
}

TEST(DictdReader, ReadsADatabasePlainAndCompressed) {
    // The index lists "cat" twice, its entries in the opposite order of the
    // data: they join in the order of the data.
    DictdFiles files;
    // Builds the index line before appending the text, because the size of the data at that moment
    // is the entry's offset. Swapping the two steps would point each line past its own entry. The
    // first "Cat" entry is 33 bytes long, so it gets offset 0 and the second gets 33.
    auto place = [&files](const std::string& headword, const std::string& text) {
        const std::string line = headword + "\t" + base64Number(files.data.size()) + "\t" +
                                 base64Number(text.size()) + "\n";
        files.data += text;
        return line;
    };
    const std::string first = place("Cat", "Cat \\Cat\\, n.\n   A small feline.\n");
    const std::string second = place("cat", "Cat \\Cat\\, v. t.\n   To hoist an anchor.\n");
    // C++ doesn't fix the order in which these place() calls run. That does no harm, since each
    // call takes its offset and appends its text in one go, so each line fits its entry in any
    // order. The two cat entries were placed in earlier statements because their order does
    // matter. The line of the first is listed again at the end, and its text must still appear
    // only once.
    files.index = second + first + place("00-database-info", "Made by hand.\n") +
                  place("00databaseshort", "Tiny\n") +
                  place("dog", "dog\n n.\n\n    A pet of the yard.\n") +
                  place("hot dog", "hot dog\n\n    A sausage.\n") +
                  place("Caf\xE9", "CAF\xC9, n.  A room for \x93talk\x94.\n") + first;
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "dictzip" : "plain");
        // A fresh collector for each pass, so that the terms of the plain pass can't hide a
        // failure of the compressed one.
        TermCollector collector;
        ASSERT_TRUE(readDictd(collector, files, compressed)) << collector.error;
        const std::map<std::string, std::string> expected = {
            {"cat", "A small feline. To hoist an anchor."},
            {"dog", "A pet of the yard."},
            {"caf\xC3\xA9", "A room for \xE2\x80\x9Ctalk\xE2\x80\x9D."}};
        // Comparing the whole map also proves what is left out: both "00" entries, which describe
        // the database, and "hot dog", a headword of two words. Keys come out in lower case.
        EXPECT_EQ(collector.terms, expected);
        // Taken from the entry that comes first in the data, though the index names the other one
        // first.
        EXPECT_EQ(collector.firstSenses.at("cat"), "A small feline.");
    }
}

TEST(DictdReader, BadInputStopsWithWhereAndWhy) {
    // The entries are 22 and 13 bytes long, 35 in all. The hand-written index lines below rely on
    // this: "W" is 22, both the length of the first entry and the offset of the second. Changing
    // these texts means changing the digits and the expected messages.
    const DictdFiles good =
        dictdFiles({{"cat", "cat\n  A small feline.\n"}, {"dog", "dog\n  A pet.\n"}});
    std::string cut = dictzip(good.data);
    // The trailer of a gzip file, its checksum and length, takes 8 bytes, so cutting 12 also
    // removes the end of the compressed content.
    cut.resize(cut.size() - 12);
    std::string corrupt = dictzip(good.data);
    corrupt[corrupt.size() - 9] ^= 0x55; // in the checksum of the content
    std::string corruptStream = dictzip(good.data);
    corruptStream[22] = '\xff';
    // Lines and columns count from 1, bytes from 0. In "dog\tA-\tB" the offset field starts at
    // column 5 and its bad digit has index 1, hence column 6. "ZZ" is 25 * 64 + 25 = 1625. An
    // error in the index names the index file, one in the compressed content names the data file.
    const struct {
        const char* what;
        std::string index, data, error;
    } cases[] = {
        {"two fields", "cat\tA\n", good.data,
         "tiny.index:1: not an index line (headword, offset and length, TAB between)"},
        {"empty line", good.index + "\n", good.data, "tiny.index:3: not an index line"},
        {"bad digit", "cat\tA\tW\ndog\tA-\tB\n", good.data,
         "tiny.index:2: column 6: the offset \"A-\" is not a number in base-64 digits"},
        {"bad length", "cat\tA\t\n", good.data, "tiny.index:1: column 7: the length \"\""},
        {"past the end", "cat\tA\tW\ndog\tW\tZZ\n", good.data,
         "tiny.index:2: the entry at byte 22, 1625 bytes long, passes the end of tiny.dict (35 "
         "bytes)"},
        {"cut", good.index, cut, "tiny.dict: byte "},
        {"corrupt checksum", good.index, corrupt, "tiny.dict: byte "},
        {"corrupt stream", good.index, corruptStream, "tiny.dict: byte "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TermCollector collector;
        collector.log = nullptr;
        EXPECT_FALSE(collector.addDictd(c.index, c.data, "tiny.index", "tiny.dict"));
        // Compares the beginning only. The damaged files give just "tiny.dict: byte ", since the
        // position that follows depends on how the data was compressed.
        EXPECT_EQ(collector.error.rfind(c.error, 0), 0u) << collector.error;
        // Nothing is kept from a database that fails, not even the entries before the error: in
        // "bad digit" the line for "cat" is sound, yet no term is added.
        EXPECT_TRUE(collector.terms.empty());
    }
    // The table above can't tell a cut file from a corrupt one, as both share the same prefix; the
    // wording does. Using one collector for both also checks that the second failure reports its
    // own error and not the first one's.
    TermCollector collector;
    collector.addDictd(good.index, cut, "i", "d");
    EXPECT_NE(collector.error.find("ends too early"), std::string::npos) << collector.error;
    collector.addDictd(good.index, corrupt, "i", "d");
    EXPECT_NE(collector.error.find("corrupt"), std::string::npos) << collector.error;
}

// Entries for one word join within a database, but between sources the later one replaces the
// whole definition. Words that the later source doesn't have, here "owl", keep theirs.
TEST(DictdReader, LaterSourcesReplaceEarlierOnes) {
    TermCollector collector;
    collector.log = nullptr;
    ASSERT_TRUE(collector.addTsvLine("cat\tfrom the first file", "a:1"));
    ASSERT_TRUE(collector.addTsvLine("owl\tfrom the first file", "a:2"));
    const DictdFiles files = dictdFiles({{"cat", "cat\n  1. From the database.\n  2. Again.\n"}});
    ASSERT_TRUE(collector.addDictd(files.index, files.data, "i", "d"));
    EXPECT_EQ(collector.terms.at("cat"), "From the database. Again.");
    EXPECT_EQ(collector.firstSenses.at("cat"), "From the database.");
    EXPECT_EQ(collector.terms.at("owl"), "from the first file");
    ASSERT_TRUE(collector.addTsvLine("cat\tfrom the last file", "b:1"));
    EXPECT_EQ(collector.terms.at("cat"), "from the last file");
    // The line from the last file brings no first sense of its own, so the one from the database
    // has to be erased with its definition. Otherwise "cat" would pair the new text with a sense
    // of the old.
    EXPECT_EQ(collector.firstSenses.count("cat"), 0u);
    // Counts replacements, not words: "cat" is replaced by the database and again by the last
    // line.
    EXPECT_EQ(collector.replaced, 2u);
}

} // namespace
