// mkdict: builds the dictionary files "index.def" and "data.def" that
// wordsnake loads at start-up, from WordNet 3.0 or from UTF-8 lines
// "term<TAB>definition".
//
// The files are written with every LF of their content as CR LF, because the
// loader drops a CR directly before an LF: so the content reads back exactly,
// also where an offset's bytes hold 0x0D 0x0A. Output is deterministic: terms
// in byte order, definitions in the same order.
#include "DictReader.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Goes to stdout for --help, with exit status 0, and to stderr after a bad command line, where
// main returns 2.
const char* const kUsage =
    "usage: mkdict [--wordnet DIR] [--tsv FILE]... [--out DIR] [--keep-fitting] [--latin1] "
    "[--quiet]\n"
    "Builds index.def and data.def for wordsnake.\n"
    "  --wordnet DIR   WordNet 3.0 database folder (default: $WNSEARCHDIR, else "
    "/usr/share/wordnet,\n"
    "                  from the package wordnet-base); used when no --tsv is given or when\n"
    "                  given explicitly\n"
    "  --tsv FILE      UTF-8 lines term<TAB>definition; a later line for the same term wins\n"
    "  --out DIR       where the two files go (default: the current directory)\n"
    "  --keep-fitting  when the definitions pass 8800000 bytes, keep the terms that fit\n"
    "  --latin1        read TSV input as ISO-8859-1 and convert it to UTF-8\n"
    "  --quiet         no progress indication\n";

// Filled once by parseArguments and then passed around as const. wordnetDir starts empty because
// its default depends on the environment and is looked up after the arguments are read.
struct Options {
    std::string wordnetDir;
    bool useWordnet = false;
    std::vector<std::string> tsvFiles;
    std::string outDir = ".";
    bool keepFitting = false;
    bool latin1 = false;
    bool quiet = false;
};

// What the input gave: term -> definition, and what was skipped or replaced.
struct Collection {
    // The map orders its keys by unsigned byte value, and layOut walks it in that order, so the
    // order in which the input was read does not show in the output.
    std::map<std::string, std::string> terms;
    size_t skipped = 0;
    size_t replaced = 0;
};

// Ends the program with status 1. Callers rely on it not returning: readWhole, for one, goes on to
// use the stream right after its check.
[[noreturn]] void fail(const std::string& message) {
    fprintf(stderr, "mkdict: %s\n", message.c_str());
    exit(1);
}

// Each message starts with a carriage return and has no line feed, so it overwrites the one
// before; padding to 60 columns wipes the rest of a longer predecessor. Nothing is shown when
// stderr is not a terminal, which keeps the control characters out of logs.
void progress(const Options& options, const std::string& message) {
    if (options.quiet || !isatty(fileno(stderr))) return;
    fprintf(stderr, "\rmkdict: %-60s", message.c_str());
    fflush(stderr);
}

// The prefix "mkdict: " and the padded message take 8 + 60 = 68 columns, so 70 spaces blank them.
// The last carriage return lets the next output start at the left edge.
void endProgress(const Options& options) {
    if (!options.quiet && isatty(fileno(stderr))) fprintf(stderr, "\r%-70s\r", "");
}

// A variable that is set but empty counts as not set.
std::string defaultWordnetDir() {
    const char* env = getenv("WNSEARCHDIR");
    return env && *env ? env : "/usr/share/wordnet";
}

// Returns false on an argument it doesn't know, and main then prints the usage. --help ends the
// program from in here.
bool parseArguments(int argc, char** argv, Options& options) {
    bool wordnetGiven = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last fails its own test and falls through to the
        // final else, which is why that message names both causes.
        const bool hasValue = i + 1 < argc;
        if (arg == "--wordnet" && hasValue) {
            options.wordnetDir = argv[++i];
            wordnetGiven = true;
        } else if (arg == "--tsv" && hasValue) {
            options.tsvFiles.push_back(argv[++i]);
        } else if (arg == "--out" && hasValue) {
            options.outDir = argv[++i];
        } else if (arg == "--keep-fitting") {
            options.keepFitting = true;
        } else if (arg == "--latin1") {
            options.latin1 = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            fputs(kUsage, stdout);
            exit(0);
        } else {
            fprintf(stderr, "mkdict: unknown option or missing value: %s\n", arg.c_str());
            return false;
        }
    }
    // With no arguments WordNet is read; with only --tsv it is not; with --tsv and --wordnet both
    // are.
    options.useWordnet = wordnetGiven || options.tsvFiles.empty();
    if (!wordnetGiven) options.wordnetDir = defaultWordnetDir();
    return true;
}

// Reads in binary, so that positions in the returned string are byte offsets in the file, which
// glossAt needs for the offsets of the WordNet index. The hint is added to the error message as it
// stands.
std::string readWhole(const std::string& path, const std::string& hint) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("can't open " + path + hint);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// ---- UTF-8 ----------------------------------------------------------------

// Length of the valid UTF-8 sequence at text[i], or 0 when it is invalid
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut).
size_t utf8SequenceLength(const std::string& text, size_t i) {
    const unsigned char c = text[i];
    if (c < 0x80) return 1;
    size_t length;
    uint32_t code;
    // The lead byte gives the length and the top bits of the code. 0xC0 and 0xC1 are not accepted
    // since they could only start overlong forms of ASCII, and from 0xF5 on the code would pass
    // U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF)
        length = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        length = 4, code = c & 0x07;
    else
        return 0;
    // Must come before the loop, which reads the following bytes without looking at the end of the
    // text.
    if (i + length > text.size()) return 0;
    // Each continuation byte adds six bits. For E2 82 AC the code goes from 0x02 to 0x82 to
    // 0x20AC.
    for (size_t k = 1; k < length; k++) {
        const unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3F);
    }
    // Smallest code that needs each length, indexed by the length itself. E0 80 80 decodes to 0,
    // which is below 0x800, and so is refused as overlong.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Position of the first byte that is not valid UTF-8, or npos.
size_t firstInvalidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) return i;
        i += length;
    }
    return std::string::npos;
}

// ISO-8859-1 bytes equal their code points, so those from 0x80 up take exactly two bytes: 0xE9
// becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Through unsigned char, because where char is signed a byte such as 0xE9 would be
        // negative and pass the test for ASCII.
        const unsigned char c = ch;
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ---- Adding terms -----------------------------------------------------------

std::string lowerCased(const std::string& term) {
    // DictReader::toLower works in place on NUL-terminated text, hence the copy with a NUL added.
    // The result is cut at the original size, so this counts on lower-casing to keep the length in
    // bytes.
    std::vector<char> buffer(term.begin(), term.end());
    buffer.push_back('\0');
    DictReader::toLower(buffer.data());
    return std::string(buffer.data(), term.size());
}

// Checks a term; returns an empty text when it can go into the index, else
// why it cannot.
std::string termProblem(const std::string& term) {
    if (term.empty()) return "empty term";
    // A term of exactly kMaxTerm bytes is still accepted. The size is in bytes, not characters,
    // and is taken after lower-casing by both callers.
    if (term.size() > DictReader::kMaxTerm) {
        return "term of " + std::to_string(term.size()) + " bytes is longer than " +
               std::to_string(DictReader::kMaxTerm);
    }
    return "";
}

// The last definition added for a term wins. main reads WordNet first and then the TSV files in
// command-line order, so a TSV line overrides WordNet and a later file overrides an earlier one.
// Each override adds to the count of replaced terms.
void addTerm(Collection& collection, const std::string& term, const std::string& definition) {
    auto inserted = collection.terms.emplace(term, definition);
    if (!inserted.second) {
        inserted.first->second = definition;
        collection.replaced++;
    }
}

// ---- TSV ------------------------------------------------------------------

void skipLine(Collection& collection, const std::string& where, const std::string& why) {
    // For input that costs one term but lets the run go on; what makes the whole input doubtful,
    // such as a wrong encoding, goes to fail instead.
    fprintf(stderr, "mkdict: %s: %s, skipped\n", where.c_str(), why.c_str());
    collection.skipped++;
}

// Takes the line by value because it edits it. The order of the steps matters: conversion from
// ISO-8859-1 comes before the UTF-8 check, and the term is lower-cased before its length is
// checked and it becomes a key.
void addTsvLine(const Options& options, Collection& collection, std::string line,
                const std::string& where) {
    // std::getline removes the LF only, so a file with CR LF line ends leaves a CR here that would
    // otherwise end the definition.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return;
    // A NUL ends each definition in data.def, so one inside the text would cut it short.
    if (line.find('\0') != std::string::npos) return skipLine(collection, where, "NUL byte");
    if (options.latin1) line = latin1ToUtf8(line);
    const size_t bad = firstInvalidUtf8(line);
    if (bad != std::string::npos) {
        char byte[8];
        // Without the cast a negative char would be widened with its sign and print as 0xFFFFFFE9
        // rather than 0xE9. The column in the message counts bytes from 1.
        snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[bad]));
        fail(where + ": not UTF-8 (byte " + byte + " at column " + std::to_string(bad + 1) +
             "); convert the file to UTF-8, or give --latin1 if it is ISO-8859-1");
    }
    // Only the first TAB separates; further ones stay in the definition. A definition may be
    // empty, but an empty term is skipped below.
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) fail(where + ": no TAB between term and definition");
    const std::string term = lowerCased(line.substr(0, tab));
    const std::string problem = termProblem(term);
    if (!problem.empty()) return skipLine(collection, where, problem);
    addTerm(collection, term, line.substr(tab + 1));
}

void readTsv(const Options& options, Collection& collection, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("can't open " + path);
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        number++;
        addTsvLine(options, collection, line, path + ":" + std::to_string(number));
        if (number % 100000 == 0)
            progress(options, path + ": " + std::to_string(number) + " lines");
    }
    // The loop ends in the same way at the end of the file and on a read error; bad() tells them
    // apart, so that a partly read file does not pass for a whole one.
    if (in.bad()) fail("error reading " + path);
}

// ---- WordNet ----------------------------------------------------------------

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits a gloss at its semicolons. When its double quotes pair up, a
// semicolon inside quotes (within an example sentence) does not split.
std::vector<std::string> glossSegments(const std::string& gloss, bool quotesPaired) {
    // The result has at least one segment, and segments may be empty, as after a final semicolon;
    // definitionOfGloss drops those. With paired quotes, wide; "go; now" gives two segments, with
    // an odd number of quotes three.
    std::vector<std::string> segments;
    std::string current;
    bool inQuotes = false;
    for (const char c : gloss) {
        if (c == '"' && quotesPaired) inQuotes = !inQuotes;
        if (c == ';' && !inQuotes) {
            segments.push_back(trimmed(current));
            current.clear();
        } else {
            current += c;
        }
    }
    segments.push_back(trimmed(current));
    return segments;
}

bool endsWith(const std::string& text, const char* tail) {
    const size_t n = strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Removes a quoted example that ends a definition segment when a colon, a
// comma or a closing parenthesis introduces it ("render verbally, "recite a
// poem"" keeps "render verbally"). Quoted phrases after "e.g." or "as in"
// belong to the definition and stay.
std::string withoutTrailingExample(const std::string& segment) {
    // The size test also protects the next line, where size() - 2 would wrap around for a lone
    // quote.
    if (segment.size() < 2 || segment.back() != '"') return segment;
    // The search starts just before the closing quote, so it finds the quote that opens the last
    // quoted phrase. At position 0 the whole segment is quoted and there is no definition in front
    // to keep.
    const size_t open = segment.rfind('"', segment.size() - 2);
    if (open == std::string::npos || open == 0) return segment;
    const std::string before = trimmed(segment.substr(0, open));
    if (before.empty()) return segment;
    const char mark = before.back();
    // The parenthesis is part of the definition and stays, while a colon or comma is dropped along
    // with the example.
    if (mark == ')') return before;
    if (mark != ':' && mark != ',') return segment;
    const std::string text = trimmed(before.substr(0, before.size() - 1));
    // Compared after the comma or colon is gone, so that "e.g.," is recognised too. A phrase after
    // "as in" has no mark before its quote and was already returned whole above.
    if (endsWith(text, "e.g.") || endsWith(text, "i.e.")) return segment;
    return text;
}

// The definition part of a WordNet gloss: its example sentences (the
// segments in double quotes) removed, the rest joined with "; ".
std::string definitionOfGloss(const std::string& gloss) {
    size_t quotes = 0;
    for (const char c : gloss)
        quotes += c == '"';
    // An odd count means that some quote, perhaps an inch mark, has no partner, and tracking
    // inside and outside would go wrong from there on.
    const bool paired = quotes % 2 == 0;
    std::string definition;
    for (const std::string& segment : glossSegments(gloss, paired)) {
        // With unpaired quotes an example can be split at its own semicolon, and its tail is known
        // by the closing quote. From wide; "he said; go"; 5" pipe the pieces "he said and go" are
        // dropped, leaving wide; 5" pipe.
        const bool example =
            segment.empty() || segment.front() == '"' || (!paired && segment.back() == '"');
        if (example) continue;
        const std::string kept = withoutTrailingExample(segment);
        if (kept.empty()) continue;
        if (!definition.empty()) definition += "; ";
        definition += kept;
    }
    return definition;
}

// The gloss of the synset at offset in a data file: the text after "| ".
std::string glossAt(const std::string& data, size_t offset, const std::string& where) {
    // The bar is searched without regard to line ends, so one found after the LF belongs to a
    // later synset and counts as missing. The 3 skipped below is the length of " | ".
    const size_t end = offset < data.size() ? data.find('\n', offset) : std::string::npos;
    const size_t bar = offset < data.size() ? data.find(" | ", offset) : std::string::npos;
    if (end == std::string::npos || bar == std::string::npos || bar > end) {
        fail(where + ": no synset with a gloss at offset " + std::to_string(offset));
    }
    return data.substr(bar + 3, end - bar - 3);
}

// One line of a WordNet index file: lemma pos synset_cnt p_cnt
// [ptr_symbol...] sense_cnt tagsense_cnt synset_offset... The offsets are
// the last synset_cnt fields, in sense order.
bool parseIndexLine(const std::string& line, std::string& lemma, std::vector<size_t>& offsets) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;)
        words.push_back(word);
    // Four fields come before the pointer symbols. The check also keeps size() - 4 below from
    // wrapping around.
    if (words.size() < 4) return false;
    const size_t senses = strtoul(words[2].c_str(), nullptr, 10);
    if (senses == 0 || senses > words.size() - 4) return false;
    lemma = words[0];
    offsets.clear();
    // Counted from the end, since the number of pointer symbols varies. In "dog n 2 1 @ 2 1
    // 00000010 00000020" there are 9 fields and 2 senses, so the offsets start at field 7,
    // counting from 0.
    for (size_t i = words.size() - senses; i < words.size(); i++) {
        // Base 10 is given explicitly because the offsets have leading zeros, which base 0 would
        // read as octal.
        offsets.push_back(strtoul(words[i].c_str(), nullptr, 10));
    }
    return true;
}

using Glosses = std::map<std::string, std::vector<std::string>>;

// Adds to the glosses of parts read earlier, so a lemma that is both noun and verb collects the
// senses of both. A line that doesn't parse stops the program, as the files are then not what they
// should be.
void readWordnetPart(const std::string& dir, const char* part, Glosses& glosses) {
    const std::string hint = " (install the package wordnet-base, or give --wordnet DIR)";
    const std::string data = readWhole(dir + "/data." + part, hint);
    const std::string indexPath = dir + "/index." + part;
    const std::string index = readWhole(indexPath, hint);
    std::istringstream lines(index);
    std::string line, lemma;
    std::vector<size_t> offsets;
    for (size_t number = 1; std::getline(lines, line); number++) {
        if (line.empty() || line[0] == ' ') continue; // licence text
        const std::string where = indexPath + ":" + std::to_string(number);
        if (!parseIndexLine(line, lemma, offsets)) fail(where + ": not a WordNet index line");
        if (lemma.find('_') != std::string::npos) continue; // word groups
        // The index lists the offsets in sense order, and pushing them in turn keeps it. A gloss
        // with nothing left after its examples are removed adds no sense.
        for (const size_t offset : offsets) {
            const std::string definition = definitionOfGloss(glossAt(data, offset, where));
            if (!definition.empty()) glosses[lemma].push_back(definition);
        }
    }
}

void readWordnet(const Options& options, Collection& collection) {
    Glosses glosses;
    // This order decides the order within a definition: noun senses come first, then verb,
    // adjective and adverb.
    for (const char* part : {"noun", "verb", "adj", "adv"}) {
        progress(options, std::string("reading WordNet ") + part);
        readWordnetPart(options.wordnetDir, part, glosses);
    }
    for (const auto& entry : glosses) {
        const std::string term = lowerCased(entry.first);
        const std::string problem = termProblem(term);
        if (!problem.empty()) {
            skipLine(collection, "WordNet lemma " + entry.first, problem);
            continue;
        }
        std::string definition;
        for (const std::string& gloss : entry.second) {
            if (!definition.empty()) definition += "; ";
            definition += gloss;
        }
        if (firstInvalidUtf8(definition) != std::string::npos) {
            fail("WordNet gloss of " + entry.first + " is not UTF-8");
        }
        addTerm(collection, term, definition);
    }
}

// ---- Output -----------------------------------------------------------------

// Writes content so that text reading gives it back: each LF as CR LF.
class TextWriter {
  public:
    // The file is opened in binary so that the C library changes no line ends of its own; write()
    // does the one change needed.
    TextWriter(const std::string& path) : mPath(path), mFile(fopen(path.c_str(), "wb")) {
        if (!mFile) fail("can't create " + path + ": " + strerror(errno));
    }
    // Copies the stretch up to each LF, then CR LF in its place. Counting bytes rather than
    // stopping at NUL matters, because both the index offsets and the definitions' ends contain
    // zero bytes.
    void write(const char* bytes, size_t count) {
        const char* end = bytes + count;
        while (bytes < end) {
            const char* lf = static_cast<const char*>(memchr(bytes, '\n', end - bytes));
            const char* stop = lf ? lf : end;
            fwrite(bytes, 1, stop - bytes, mFile);
            if (lf) fwrite("\r\n", 1, 2, mFile);
            bytes = lf ? lf + 1 : end;
        }
    }
    void write(const std::string& text) { write(text.data(), text.size()); }
    // Must be called once when writing is done: results of fwrite are not checked one by one, but
    // the stream remembers an error. That flag is read before fclose, after which the stream may
    // not be touched, and fclose itself can fail while flushing.
    void close() {
        const bool failed = ferror(mFile) != 0;
        if (fclose(mFile) != 0 || failed) fail("error writing " + mPath + ": " + strerror(errno));
    }

  private:
    std::string mPath;
    FILE* mFile;
};

struct Layout {
    // Pointers into the terms of the Collection, which must outlive the Layout and stay unchanged
    // meanwhile.
    std::vector<std::pair<const std::string*, const std::string*>> written;
    size_t bytes = 0;
    size_t leftOut = 0;
};

// Chooses which terms go out and where their definitions start. Without
// --keep-fitting, definitions beyond the loader's limit stop the program.
Layout layOut(const Options& options, const Collection& collection) {
    Layout layout;
    size_t position = 0;
    for (const auto& entry : collection.terms) {
        position++;
        // One more for the NUL that writeFiles puts after each definition. CRs added on writing
        // are not counted.
        const size_t size = entry.second.size() + 1;
        if (layout.bytes + size > DictReader::kMaxDataBytes) {
            if (options.keepFitting) {
                // Goes on rather than stopping, so shorter definitions further on can still fill
                // the space. With a limit of 100 and 90 bytes taken, a size of 15 is left out and
                // a later size of 10 still fits.
                layout.leftOut++;
                continue;
            }
            fail("the definitions pass " + std::to_string(DictReader::kMaxDataBytes) +
                 " bytes at term \"" + entry.first + "\", " + std::to_string(position) + " of " +
                 std::to_string(collection.terms.size()) + " (" +
                 std::to_string(layout.written.size()) + " terms, " + std::to_string(layout.bytes) +
                 " bytes fit); nothing written. --keep-fitting keeps the terms that fit.");
        }
        layout.written.emplace_back(&entry.first, &entry.second);
        layout.bytes += size;
    }
    return layout;
}

void writeFiles(const Options& options, const Layout& layout) {
    const std::string indexPath = options.outDir + "/index.def";
    const std::string dataPath = options.outDir + "/data.def";
    // Both files are written in full under temporary names first, so an error while writing ends
    // the program with any earlier dictionary still in place.
    TextWriter index(indexPath + ".tmp");
    TextWriter data(dataPath + ".tmp");
    // Counts the bytes of the content before CRs are added, which is where the definition lies
    // once the loader has dropped them. Definitions "cat" and "a dog" start at 0 and 4, and a
    // third at 10.
    uint32_t offset = 0;
    for (const auto& entry : layout.written) {
        index.write(*entry.first + "\t\n");
        // Lowest byte first, spelled out so that the file doesn't depend on the machine's byte
        // order. These bytes pass through the same LF conversion: offset 10 is written as 0D 0A 00
        // 00 00.
        const char bytes[4] = {static_cast<char>(offset), static_cast<char>(offset >> 8),
                               static_cast<char>(offset >> 16), static_cast<char>(offset >> 24)};
        index.write(bytes, 4);
        data.write(entry.second->c_str(), entry.second->size() + 1);
        offset += static_cast<uint32_t>(entry.second->size() + 1);
    }
    // Closing comes before renaming, so that buffered data is on its way and write errors are
    // known before the old files are replaced.
    index.close();
    data.close();
    if (rename((indexPath + ".tmp").c_str(), indexPath.c_str()) != 0 ||
        rename((dataPath + ".tmp").c_str(), dataPath.c_str()) != 0) {
        fail("can't write " + indexPath + " and " + dataPath + ": " + strerror(errno));
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) {
        fputs(kUsage, stderr);
        return 2;
    }
    Collection collection;
    if (options.useWordnet) readWordnet(options, collection);
    for (const std::string& path : options.tsvFiles)
        readTsv(options, collection, path);
    endProgress(options);
    // The whole layout is settled before a file is created, so passing the limit leaves the output
    // folder untouched.
    const Layout layout = layOut(options, collection);
    writeFiles(options, layout);
    printf("mkdict: wrote %zu terms and %zu bytes of definitions to %s; skipped %zu",
           layout.written.size(), layout.bytes, options.outDir.c_str(), collection.skipped);
    if (collection.replaced) printf(", replaced %zu duplicates", collection.replaced);
    if (options.keepFitting) printf(", left out %zu that did not fit", layout.leftOut);
    printf("\n");
    return 0;
}
