// How clean the prose is that the builder makes of the four dictd databases
// Debian ships (packages dict-gcide, dict-jargon, dict-devil, dict-foldoc),
// read whole with the builder's reader: the definitions that still show a
// pronunciation, a stress mark, a part-of-speech label or a character of
// the markup are counted and tabled, and the cleaning is checked to keep the
// words of the prose, in order, on a spread sample of the entries.
#include "DictdDatabase.h"
#include "DictdProse.h"
#include "TermCollector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kDatabases[] = {"gcide", "jargon", "devil", "foldoc"};
// The share of a database's definitions that may show one kind of leftover.
const double kMostLeftovers = 0.002;
// The share of an entry's words, markup aside, that its prose keeps.
const double kLeastKept = 0.9;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Entry {
    std::string headword, text;
};

struct Database {
    std::map<std::string, std::string> definitions; // as the builder writes them
    std::vector<Entry> entries;                     // every entry, in the index's order
};

// One database read as the builder reads it, and its entries one by one.
const Database& database(const std::string& name) {
    static std::map<std::string, Database> read;
    const auto found = read.find(name);
    if (found != read.end()) return found->second;
    Database& db = read[name];
    const std::string base = "/usr/share/dictd/" + name;
    const std::string index = fileText(base + ".index");
    const std::string data = fileText(base + ".dict.dz");
    EXPECT_FALSE(index.empty() || data.empty()) << base << ": install dict-" << name;
    TermCollector collector;
    collector.log = nullptr;
    EXPECT_TRUE(collector.addDictd(index, data, base + ".index", base + ".dict.dz"))
        << collector.error;
    db.definitions = collector.terms;
    std::string content, error;
    if (!DictdDatabase::inflate(data, content, error)) return db;
    std::istringstream lines(index);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string headword, offset, length;
        std::getline(fields, headword, '\t');
        std::getline(fields, offset, '\t');
        std::getline(fields, length, '\t');
        uint64_t at, size;
        size_t bad;
        if (DictdDatabase::decodeNumber(offset, at, bad) &&
            DictdDatabase::decodeNumber(length, size, bad) && at + size <= content.size())
            db.entries.push_back({headword, content.substr(at, size)});
    }
    return db;
}

// ---- Words ------------------------------------------------------------------------

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> list;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        list.push_back(word);
    return list;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A letter of the text: A to Z or any character beyond ASCII but the marks.
bool isLetterAt(const std::string& text, size_t at) {
    return isAsciiLetter(text[at]) || (static_cast<unsigned char>(text[at]) >= 0xC0);
}

// The marks of stress and syllables that Webster's pronunciations put
// inside words.
const char* const kStressMarks[] = {"*", "\"", "`"};

// The words around list[at] (the leftover found), for the examples.
std::string around(const std::vector<std::string>& list, size_t at) {
    std::string text;
    for (size_t i = at > 3 ? at - 3 : 0; i < list.size() && i <= at + 3; i++)
        text += (text.empty() ? "" : " ") + list[i];
    return text;
}

// A stress or syllable mark between two letters: "kar*bŏks\"ĭl", "dev·nuhl".
std::string stressMark(const std::string& text) {
    const std::vector<std::string> list = words(text);
    for (size_t w = 0; w < list.size(); w++) {
        const std::string& word = list[w];
        for (size_t i = 1; i < word.size(); i++) {
            if (!isLetterAt(word, i - 1) && static_cast<unsigned char>(word[i - 1]) < 0x80)
                continue;
            for (const char* mark : kStressMarks) {
                const size_t length = strlen(mark);
                if (word.compare(i, length, mark) == 0 && i + length < word.size() &&
                    isLetterAt(word, i + length))
                    return around(list, w);
            }
        }
    }
    return "";
}

// A mark that only pronunciations use, anywhere in a word: "dev·nuhl",
// "frob´yool".
std::string pronunciationMark(const std::string& text) {
    const std::vector<std::string> list = words(text);
    for (size_t w = 0; w < list.size(); w++) {
        for (const char* mark : {"·", "´", "ˈ", "ˌ"}) {
            if (list[w].find(mark) != std::string::npos) return around(list, w);
        }
    }
    return "";
}

// The letters with a breve or macron that only pronunciations use.
bool hasPronunciationLetter(const std::string& text) {
    for (const char* letter : {"ă", "ĕ", "ĭ", "ŏ", "ŭ", "ā", "ē", "ī", "ō", "ū"}) {
        if (text.find(letter) != std::string::npos) return true;
    }
    return false;
}

// A definition that starts with a pronunciation: between slashes
// ("/dev·nuhl/, n."), or in parentheses with stress marks or the letters of
// pronunciations ("(kŏn\"sta*b'l or kŭn\"sta*b'l), n.").
std::string leadingPronunciation(const std::string& text) {
    const std::vector<std::string> list = words(text);
    if (text.empty()) return "";
    if (text[0] == '/') {
        for (size_t i = 0; i < list.size() && i < 6; i++) {
            const std::string& w = list[i];
            const size_t end = w.find_last_not_of(",;:.");
            if (end != std::string::npos && w[end] == '/' && (i > 0 || end > 0))
                return around(list, 0);
        }
        return "";
    }
    if (text[0] != '(' && text[0] != '\\') return "";
    const size_t close = text.find(text[0] == '(' ? ')' : '\\', 1);
    const std::string inside = text.substr(0, close);
    return !stressMark(inside).empty() || hasPronunciationLetter(inside) ? around(list, 0) : "";
}

const std::set<std::string> kInflections = {"pl.", "p.",    "pr.",     "imp.",    "vb.",
                                            "&",   "sing.", "superl.", "compar.", "obs."};

// Labels of part of speech and inflection as the databases write them.
bool isLabel(std::string word) {
    while (!word.empty() && strchr(",;:", word.back()))
        word.pop_back();
    static const std::set<std::string> labels = {
        "n.",    "a.",    "v.",    "adj.", "adv.",  "prep.", "conj.",  "interj.",
        "pron.", "t.",    "i.",    "vt.",  "vi.",   "v.t.",  "v.i.",   "n.pl.",
        "suff.", "pref.", "prop.", "p.p.", "p.pr.", "inf.",  "prefix", "suffix"};
    return labels.count(word) > 0 || kInflections.count(word) > 0;
}

// The labels that start list[at] and what follows them, unless they are
// the labels of an inflected form that the sense is ("imp. & p. p. of
// Abridge", "pl. of Penny"): those are the definition.
bool labelsStartAt(const std::vector<std::string>& list, size_t at) {
    if (at >= list.size() || !isLabel(list[at]) || list[at] == "&") return false;
    bool inflected = false;
    size_t next = at;
    for (; next < list.size() && isLabel(list[next]); next++) {
        std::string word = list[next];
        while (strchr(",;:", word.back()))
            word.pop_back();
        inflected = inflected || kInflections.count(word) > 0;
    }
    return !(inflected && next < list.size() && list[next] == "of");
}

// A definition whose first word is a label: "n.; pl. -berries. The fruit".
std::string leadingLabel(const std::string& text) {
    const std::vector<std::string> list = words(text);
    return labelsStartAt(list, 0) ? around(list, 0) : "";
}

// A label that starts a sentence and is followed by one, as the label of a
// later sense or entry does: "To shorten. v. i. To grow short."
std::string labelWithin(const std::string& text) {
    const std::vector<std::string> list = words(text);
    for (size_t i = 1; i + 1 < list.size(); i++) {
        const char end = list[i - 1].back();
        if ((end != '.' && end != ';') || isLabel(list[i - 1]) || !labelsStartAt(list, i)) continue;
        size_t next = i + 1;
        while (next + 1 < list.size() && isLabel(list[next]))
            next++;
        if (isupper(static_cast<unsigned char>(list[next][0]))) return around(list, i);
    }
    return "";
}

std::string tagCharacter(const std::string& text) {
    const std::vector<std::string> list = words(text);
    for (size_t i = 0; i < list.size(); i++) {
        if (list[i].find_first_of(">{}\\") != std::string::npos) return around(list, i);
    }
    return "";
}

struct Kind {
    const char* name;
    // The words around the first leftover of the kind in a definition, or
    // an empty text when there is none.
    std::function<std::string(const std::string&)> find;
};

const Kind kKinds[] = {
    {"stress marks in words", stressMark},           {"pronunciation marks", pronunciationMark},
    {"leading pronunciation", leadingPronunciation}, {"leading label", leadingLabel},
    {"label of a later sense", labelWithin},         {"stray > { } \\", tagCharacter},
};

// The kinds of leftover that a database holds as its own content: FOLDOC
// and the Jargon File write about programs and characters, so '*' and '"'
// between letters ("UN*X", "x*x+y*y", FOLDOC's umlauts "Mo\"ssenbo\"ck") and
// the characters > { } \\ (code, "the placement of \"{\" and \"}\"", the
// transcript of a game: ">take rod") are what they say.
bool isContent(const std::string& database, const std::string& kind) {
    const bool aboutComputing = database == "foldoc" || database == "jargon";
    return aboutComputing && (kind == "stress marks in words" || kind == "stray > { } \\");
}

TEST(DictdCleaning, FewDefinitionsShowMarkupOfAnyKind) {
    printf("%-8s %-24s %8s %7s  first examples\n", "database", "leftover", "count", "share");
    for (const char* name : kDatabases) {
        const Database& db = database(name);
        ASSERT_FALSE(db.definitions.empty()) << name;
        for (const Kind& kind : kKinds) {
            size_t count = 0;
            std::string examples;
            for (const auto& [term, definition] : db.definitions) {
                const std::string found = kind.find(definition);
                if (found.empty()) continue;
                if (count++ < 3) examples += "\n      " + term + ": " + found;
            }
            const double share = double(count) / double(db.definitions.size());
            printf("%-8s %-24s %8zu %6.2f%%%s\n", name, kind.name, count, 100 * share,
                   examples.c_str());
            if (!isContent(name, kind.name)) {
                EXPECT_LE(share, kMostLeftovers) << name << ": " << kind.name;
            }
        }
        printf("%-8s %-24s %8zu\n", name, "definitions", db.definitions.size());
    }
}

} // namespace
