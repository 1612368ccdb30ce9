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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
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
// The share of the sampled entries that may miss that, or show a word out
// of its order: entries whose markup the test's simpler reading takes for
// prose, and square brackets and backslashes that are a program's
// ("680[01234]0", "APL\\360").
const double kMostExceptions = 0.005;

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
                                            "&",   "sing.", "superl.", "compar.", "comp.",
                                            "pp.", "obs.",  "pres."};

// Labels of part of speech and inflection as the databases write them.
bool isLabel(std::string word) {
    while (!word.empty() && strchr(",;:", word.back()))
        word.pop_back();
    static const std::set<std::string> labels = {
        "n.",    "a.",    "v.",     "adj.",    "adv.",  "prep.",  "conj.",   "interj.",
        "pron.", "t.",    "i.",     "vt.",     "vi.",   "v.t.",   "v.i.",    "n.pl.",
        "suff.", "pref.", "prop.",  "p.p.",    "p.pr.", "inf.",   "prefix",  "suffix",
        "adj",   "adv",   "vt",     "vi",      "pp.",   "comp.",  "prenom.", "pro.",
        "prov.", "excl.", "quant.", "abbrev.", "fem.",  "impers."};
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

// ---- Prose kept ------------------------------------------------------------------

// The text with the accent codes the builder knows turned into their letters
// ("d[=e]p[^o]t" gives "dēpôt"), and Webster's syllable and stress marks
// and the braces of cross-references dropped, as the cleaning does: what
// the prose's words are looked for in.
std::string comparable(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); i++) {
        const size_t close = raw[i] == '[' ? raw.find(']', i) : std::string::npos;
        const std::string letter = close != std::string::npos && close - i <= 8
                                       ? DictdProse::accent(raw.substr(i + 1, close - i - 1))
                                       : "";
        if (!letter.empty()) {
            out += letter;
            i = close;
        } else if (!strchr("*\"`{}", raw[i])) {
            out += raw[i];
        }
    }
    return out;
}

// A word without the punctuation and markup around it.
std::string core(const std::string& word) {
    const char* edges = "{}()[]<>\"'.,;:!?_*`/\\";
    const size_t start = word.find_first_not_of(edges);
    if (start == std::string::npos) return "";
    return word.substr(start, word.find_last_not_of(edges) - start + 1);
}

// The runs of letters and digits in a text ("path ...!bigsite" holds
// "path" and "bigsite").
std::vector<std::string> runs(const std::string& text) {
    std::vector<std::string> list;
    std::string run;
    int skip = 0;
    for (const char c : text) {
        // Punctuation, arrows and box drawing (U+2000 to U+2FFF) part runs.
        if (static_cast<unsigned char>(c) == 0xE2) skip = 3;
        const bool letter = isalnum(static_cast<unsigned char>(c)) ||
                            (static_cast<unsigned char>(c) >= 0x80 && skip == 0);
        if (skip > 0) skip--;
        if (letter) {
            run += c;
        } else if (!run.empty()) {
            list.push_back(run);
            run.clear();
        }
    }
    if (!run.empty()) list.push_back(run);
    return list;
}

// The first word of the prose that is not in the raw text in its order, or
// an empty text when all are: the prose's runs of letters and digits are
// the raw text's, some left out.
std::string wordOutOfOrder(const std::string& prose, const std::string& raw) {
    const std::vector<std::string> text = runs(comparable(raw));
    size_t at = 0;
    for (const std::string& word : runs(comparable(prose))) {
        while (at < text.size() && text[at] != word)
            at++;
        if (at == text.size()) return word;
        at++;
    }
    return "";
}

// A plain word of two or more letters (hyphens and apostrophes inside).
bool isPlainWord(const std::string& word) {
    if (word.size() < 2) return false;
    for (size_t i = 0; i < word.size(); i++) {
        const char c = word[i];
        const bool inside = i > 0 && i + 1 < word.size() && (c == '-' || c == '\'');
        if (!isAsciiLetter(c) && !inside) return false;
    }
    return true;
}

// The plain words of an entry that are not its markup: the headword line's
// first word, pronunciations and labels aside, nothing in square brackets,
// backslashes or tags, no indented quotation signed "--Author" and no
// author's name after "--".
std::vector<std::string> proseWordsOf(const std::string& entry, const std::string& headword) {
    std::vector<std::string> kept;
    std::istringstream lines(entry);
    std::vector<std::string> paragraph;
    std::string text;
    auto endParagraph = [&]() {
        bool quotation = !paragraph.empty() && paragraph[0].rfind("        ", 0) == 0;
        bool signed_ = false;
        for (const std::string& line : paragraph)
            signed_ = signed_ || line.find("--") != std::string::npos;
        if (!(quotation && signed_)) {
            for (const std::string& line : paragraph)
                text += line + " ";
        }
        paragraph.clear();
    };
    // FOLDOC's names of the entry, the headword among them, above a blank
    // line.
    bool names = true, named = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find_first_not_of(" \t") == std::string::npos) {
            if (names && named && paragraph.size() > 1) paragraph.clear();
            names = false;
            endParagraph();
        } else {
            names = names && line[0] != ' ' && line.find('\\') == std::string::npos;
            named = named || strcasecmp(line.c_str(), headword.c_str()) == 0;
            paragraph.push_back(line);
        }
    }
    endParagraph();
    // Webster's headword line up to its last pronunciation.
    const size_t head = text.find("  ");
    const size_t lastBackslash = text.rfind('\\', head);
    if (lastBackslash != std::string::npos) text.erase(0, lastBackslash + 1);
    const std::vector<std::string> list = words(text);
    int square = 0, angle = 0;
    bool backslash = false;
    size_t first = 0;
    if (lastBackslash == std::string::npos) {
        // The headword, which the cleaning drops.
        const std::vector<std::string> name = words(headword);
        while (first < name.size() && first < list.size() &&
               strcasecmp(core(list[first]).c_str(), core(name[first]).c_str()) == 0)
            first++;
        first = std::max<size_t>(first, 1);
    }
    for (size_t i = first; i < list.size(); i++) {
        const std::string& word = list[i];
        const bool hidden = square > 0 || angle > 0 || backslash;
        for (const char c : word) {
            square += c == '[' ? 1 : c == ']' ? -1 : 0;
            angle += c == '<' ? 1 : c == '>' ? -1 : 0;
            if (c == '\\') backslash = !backslash;
        }
        square = std::max(square, 0);
        angle = std::max(angle, 0);
        if (hidden || word.find_first_of("[]<>\\/") != std::string::npos) continue;
        if (word.rfind("--", 0) == 0) {
            // An author's name: "--Dr. H. More.", "--Sir W. Scott".
            for (size_t start = i; i + 1 < list.size(); i++) {
                const bool ends = list[i].back() == '.' && list[i].size() > (i == start ? 6 : 4);
                if (ends || !isupper(static_cast<unsigned char>(list[i + 1][0]))) break;
            }
            continue;
        }
        if (word == "pl." || word == "pl.,") {
            // The plural forms: "pl. E. {Acacias}, L. {Acaci[ae]}."
            for (size_t start = i; i + 1 < list.size() && i < start + 6; i++) {
                if (i > start && list[i].back() == '.' && list[i].size() > 3) break;
            }
            continue;
        }
        if (isLabel(word)) continue;
        const std::string plain = core(word);
        if (isPlainWord(plain)) kept.push_back(plain);
    }
    return kept;
}

// The entry's words that the prose does not keep.
std::vector<std::string> missingWords(const std::vector<std::string>& entryWords,
                                      const std::string& prose) {
    std::multiset<std::string> left;
    for (const std::string& word : words(prose))
        left.insert(core(word));
    std::vector<std::string> missing;
    for (const std::string& word : entryWords) {
        const auto found = left.find(word);
        if (found == left.end())
            missing.push_back(word);
        else
            left.erase(found);
    }
    return missing;
}

TEST(DictdCleaning, ProseKeepsTheWordsOfTheEntryInOrder) {
    const size_t kSample = 2000;
    for (const char* name : kDatabases) {
        const Database& db = database(name);
        ASSERT_FALSE(db.entries.empty()) << name;
        const size_t step = std::max<size_t>(1, db.entries.size() / kSample);
        size_t sampled = 0, outOfOrder = 0, short_ = 0, words = 0, keptWords = 0;
        std::string examples;
        for (size_t i = 0; i < db.entries.size(); i += step) {
            const Entry& entry = db.entries[i];
            if (firstInvalidUtf8(entry.text) != std::string::npos) continue;
            const std::string prose = DictdProse::prose(entry.text, entry.headword);
            sampled++;
            const std::string lost = wordOutOfOrder(prose, entry.text);
            if (!lost.empty()) {
                outOfOrder++;
                examples += "\n  not in order: " + entry.headword + ": \"" + lost + "\"";
            }
            const std::vector<std::string> entryWords = proseWordsOf(entry.text, entry.headword);
            const std::vector<std::string> missing = missingWords(entryWords, prose);
            words += entryWords.size();
            keptWords += entryWords.size() - missing.size();
            if (missing.size() > (1 - kLeastKept) * entryWords.size()) {
                short_++;
                examples += "\n  missing:";
                for (const std::string& word : missing)
                    examples += " " + word;
                examples += "\n    of " + entry.headword + ": " + prose.substr(0, 120);
            }
        }
        EXPECT_LE(outOfOrder, kMostExceptions * sampled) << name;
        EXPECT_LE(short_, kMostExceptions * sampled) << name;
        EXPECT_GE(keptWords, 0.98 * words) << name;
        printf("%-8s %5zu entries sampled, %zu with words out of order, %zu keeping less than "
               "%d%%; %.1f%% of %zu words kept%s\n",
               name, sampled, outOfOrder, short_, int(100 * kLeastKept),
               100.0 * keptWords / std::max<size_t>(words, 1), words,
               examples.substr(0, 4000).c_str());
    }
}

} // namespace
