// mkdict: builds the dictionary files "index.def" and "data.def" that
// wordsnake loads at start-up, from WordNet 3.0, from dictd databases or
// from UTF-8 lines "term<TAB>definition", read in the order given, a later
// source's definition of a term replacing an earlier one.
//
// The files are written with every LF of their content as CR LF, because the
// loader drops a CR directly before an LF: so the content reads back exactly,
// also where an offset's bytes hold 0x0D 0x0A. Output is deterministic: terms
// in byte order, definitions in the same order.
#include "DictReader.h"
#include "FittingSelection.h"
#include "TermCollector.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kUsage =
    "usage: mkdict [--wordnet [DIR]]... [--dictd NAME|PATH]... [--tsv FILE]... [--out DIR]\n"
    "              [--keep-fitting] [--latin1] [--quiet]\n"
    "Builds index.def and data.def for wordsnake. The sources are read in the order given;\n"
    "a later source's definition of a term replaces an earlier one.\n"
    "  --wordnet [DIR] WordNet 3.0 database folder (default: $WNSEARCHDIR, else "
    "/usr/share/wordnet,\n"
    "                  from the package wordnet-base); the only source when none is given\n"
    "  --dictd NAME    dictd database NAME.index beside NAME.dict.dz or NAME.dict: a bare\n"
    "                  name is looked for in /usr/share/dictd (package dict-NAME), a name\n"
    "                  with a '/' is a path\n"
    "  --tsv FILE      UTF-8 lines term<TAB>definition; a later line for the same term wins\n"
    "  --out DIR       where the two files go, made when missing (default: the current\n"
    "                  directory)\n"
    "  --keep-fitting  when the definitions pass 8800000 bytes, shorten them to their first\n"
    "                  sense and keep first the terms the program reaches from \"definition\",\n"
    "                  then others while they fit\n"
    "  --latin1        read TSV input as ISO-8859-1 and convert it to UTF-8\n"
    "  --quiet         no progress indication\n";

// Whether definitions are shortened to their first sense when the input
// does not fit: measured on GCIDE, it keeps more of what the program reaches.
const bool kShortenToFit = true;

struct Source {
    enum Kind { Wordnet, Dictd, Tsv } kind;
    std::string name; // folder, database or file
};

// Filled by parseArguments. Once that returns true, sources holds at least one entry, because
// WordNet's default folder is added when the command line names none.
struct Options {
    std::vector<Source> sources;
    std::string outDir = ".";
    bool keepFitting = false;
    bool latin1 = false;
    bool quiet = false;
};

// Ends the program with status 1, while main returns 2 for a bad command line. exit does not
// unwind the stack, so no destructor of a local object runs on this path.
[[noreturn]] void fail(const std::string& message) {
    fprintf(stderr, "mkdict: %s\n", message.c_str());
    exit(1);
}

// Redraws one line in place: the CR goes back to its start, and padding to 60 columns covers what
// a longer message before it left there. Nothing is printed unless stderr is a terminal, so a
// redirected log holds no CRs.
void progress(const Options& options, const std::string& message) {
    if (options.quiet || !isatty(fileno(stderr))) return;
    fprintf(stderr, "\rmkdict: %-60s", message.c_str());
    fflush(stderr);
}

// Blanks 70 columns, enough for the 8 of "mkdict: " and the 60 of a padded message, then returns
// to the start of the line for whatever is printed next.
void endProgress(const Options& options) {
    if (!options.quiet && isatty(fileno(stderr))) fprintf(stderr, "\r%-70s\r", "");
}

// A WNSEARCHDIR that is set but empty counts as unset.
std::string defaultWordnetDir() {
    const char* env = getenv("WNSEARCHDIR");
    return env && *env ? env : "/usr/share/wordnet";
}

// Returns false for an unknown option and also for --dictd, --tsv or --out as the last argument:
// without a value their branches don't match, and they fall through to the final else. --help ends
// the program here with status 0.
bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--wordnet") {
            // The folder is optional: the next argument unless it is an option.
            const bool folder = hasValue && std::string(argv[i + 1]).rfind("--", 0) != 0;
            // The index moves on only when a folder is taken, so "--wordnet --quiet" uses the
            // default folder and leaves --quiet for the next turn of the loop.
            options.sources.push_back({Source::Wordnet, folder ? argv[++i] : defaultWordnetDir()});
        } else if (arg == "--dictd" && hasValue) {
            options.sources.push_back({Source::Dictd, argv[++i]});
        } else if (arg == "--tsv" && hasValue) {
            options.sources.push_back({Source::Tsv, argv[++i]});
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
    if (options.sources.empty()) options.sources.push_back({Source::Wordnet, defaultWordnetDir()});
    return true;
}

// Reads in binary, so that byte offsets into the content stay those of the file. The hint is
// appended to the error message as it stands, hence its leading space where the callers build it.
// An empty file gives an empty string, not a failure.
std::string readWhole(const std::string& path, const std::string& hint) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("can't open " + path + hint);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// ---- Reading ------------------------------------------------------------------

void readTsv(const Options& options, TermCollector& collector, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("can't open " + path);
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        number++;
        // The position passed along has the form "path:12", counted from 1, because number is
        // raised before the line is used.
        if (!collector.addTsvLine(line, path + ":" + std::to_string(number))) fail(collector.error);
        if (number % 100000 == 0)
            progress(options, path + ": " + std::to_string(number) + " lines");
    }
    // getline stops both at the end of the file and on a read error. Only bad() tells them apart;
    // without this check a file that breaks off would pass for a shorter one.
    if (in.bad()) fail("error reading " + path);
}

void readWordnet(const Options& options, TermCollector& collector, const std::string& dir) {
    const std::string hint = " (install the package wordnet-base, or give --wordnet DIR)";
    for (const char* part : {"noun", "verb", "adj", "adv"}) {
        progress(options, std::string("reading WordNet ") + part);
        const std::string base = dir + "/";
        const std::string data = readWhole(base + "data." + part, hint);
        const std::string index = readWhole(base + "index." + part, hint);
        if (!collector.addWordnetPart(index, data, base + "index." + part)) fail(collector.error);
    }
    // Called once for a folder, after all four parts have been added. A second --wordnet source
    // goes through its own four parts and its own finish.
    if (!collector.finishWordnet()) fail(collector.error);
}

bool readable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// A database NAME in /usr/share/dictd, or the path of one (with or without
// ".index"): its index and its data, compressed or not.
void readDictd(const Options& options, TermCollector& collector, const std::string& database) {
    // A bare "gcide" becomes "/usr/share/dictd/gcide", while "./gcide.index" stays a path and
    // loses its suffix below. Either way base holds a '/', which the search for the name relies
    // on.
    std::string base =
        database.find('/') == std::string::npos ? "/usr/share/dictd/" + database : database;
    const std::string suffix = ".index";
    // The size is compared first because the subtraction is unsigned: for a base of 4 bytes such
    // as "./db", 4 - 6 would wrap to a huge position and compare would throw.
    if (base.size() > suffix.size() &&
        base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
        base.erase(base.size() - suffix.size());
    const std::string name = base.substr(base.rfind('/') + 1);
    const std::string hint = " (install the package dict-" + name + ")";
    progress(options, "reading " + base);
    const std::string index = readWhole(base + ".index", hint);
    std::string dataPath = base + ".dict.dz";
    // The compressed file is preferred when both exist. dataPath ends as the name that could be
    // opened, and is what the collector is given along with the data.
    if (!readable(dataPath)) dataPath = base + ".dict";
    if (!readable(dataPath)) fail("can't open " + base + ".dict.dz or " + base + ".dict" + hint);
    const std::string data = readWhole(dataPath, hint);
    if (!collector.addDictd(index, data, base + ".index", dataPath)) fail(collector.error);
}

// ---- Output -----------------------------------------------------------------

// Writes content so that text reading gives it back: each LF as CR LF.
class TextWriter {
  public:
    // Opened in binary, so that the CRs come from write() alone. fail() does not return, so mFile
    // is never null in a finished object. There is no destructor to close the file: the owner has
    // to call close(), which is also where failed writes are noticed.
    TextWriter(const std::string& path) : mPath(path), mFile(fopen(path.c_str(), "wb")) {
        if (!mFile) fail("can't create " + path + ": " + strerror(errno));
    }
    // Works by length, so NULs pass through like other bytes. "a\nb" goes out as "a", CR LF, "b".
    // A CR already before an LF gets a second one, and since the loader drops only the CR next to
    // the LF, the first survives.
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
    void close() {
        const bool failed = ferror(mFile) != 0;
        // The error flag is read before fclose because the stream can't be asked afterwards.
        // fclose stands first in the condition so that it runs even after a failed write, and it
        // can fail itself while flushing the last bytes.
        if (fclose(mFile) != 0 || failed) fail("error writing " + mPath + ": " + strerror(errno));
    }

  private:
    std::string mPath;
    FILE* mFile;
};

// The pointers lead into the collector's terms, so the collector must outlive the layout and stay
// unchanged meanwhile. bytes counts each definition with its NUL, but not the CRs added on
// writing.
struct Layout {
    std::vector<std::pair<const std::string*, const std::string*>> written;
    size_t bytes = 0;
};

// Every term, or the message that the definitions pass the loader's limit.
Layout layOut(const TermCollector& collection) {
    Layout layout;
    size_t position = 0;
    for (const auto& entry : collection.terms) {
        position++;
        const size_t size = entry.second.size() + 1;
        // Tested before the term is added, so the figures in the message cover just the terms that
        // fit. A total of exactly kMaxDataBytes is accepted.
        if (layout.bytes + size > DictReader::kMaxDataBytes) {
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

// The output folder, with its parents, as mkdir -p makes them: only once
// the input has been read, so that input that fails leaves no folder behind.
void makeOutputFolder(const std::string& dir) {
    std::error_code error;
    // With an error_code the call reports failure instead of throwing. A folder that already
    // exists is no error.
    std::filesystem::create_directories(dir, error);
    if (error) fail("can't make the folder " + dir + ": " + error.message());
}

void writeFiles(const Options& options,
                const std::vector<std::pair<const std::string*, const std::string*>>& written) {
    makeOutputFolder(options.outDir);
    const std::string indexPath = options.outDir + "/index.def";
    const std::string dataPath = options.outDir + "/data.def";
    // Both files are written under temporary names and closed before either is renamed, so a
    // failure while writing leaves an existing index.def and data.def as they were.
    TextWriter index(indexPath + ".tmp");
    TextWriter data(dataPath + ".tmp");
    // Counts definition bytes as the loader sees them, after it has dropped the CRs. "a\nb" takes
    // 5 bytes in the file with its CR and NUL, yet moves the next offset on by 4.
    uint32_t offset = 0;
    for (const auto& entry : written) {
        // The tab is the end character that the loader discards; it must not be
        // DictReader::kSettledMark, which would turn the term into a settled word.
        index.write(*entry.first + "\t\n");
        // Lowest byte first: 300 is stored as 2C 01 00 00. These bytes go through the text writer
        // too, so offset 10 takes five bytes in the file, 0D 0A 00 00 00, and reads back as four.
        const char bytes[4] = {static_cast<char>(offset), static_cast<char>(offset >> 8),
                               static_cast<char>(offset >> 16), static_cast<char>(offset >> 24)};
        index.write(bytes, 4);
        // The extra byte is the NUL that c_str() guarantees after the text; the loader needs it to
        // end the definition.
        data.write(entry.second->c_str(), entry.second->size() + 1);
        offset += static_cast<uint32_t>(entry.second->size() + 1);
    }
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
    TermCollector collection;
    // Has to be set before the first source is read, since readTsv does not pass the option on
    // with its lines.
    collection.latin1 = options.latin1;
    for (const Source& source : options.sources) {
        switch (source.kind) {
        case Source::Wordnet:
            readWordnet(options, collection, source.name);
            break;
        case Source::Dictd:
            readDictd(options, collection, source.name);
            break;
        case Source::Tsv:
            readTsv(options, collection, source.name);
            break;
        }
    }
    // Clears the progress line first, because layOut may end the program with a message of its
    // own.
    endProgress(options);
    if (!options.keepFitting) {
        const Layout layout = layOut(collection);
        writeFiles(options, layout.written);
        // The byte count is that of the definitions as loaded; data.def itself is larger by one
        // byte for each LF in them.
        printf("mkdict: wrote %zu terms and %zu bytes of definitions to %s; skipped %zu",
               layout.written.size(), layout.bytes, options.outDir.c_str(), collection.skipped);
        if (collection.replaced) printf(", replaced %zu duplicates", collection.replaced);
        if (collection.respelled)
            printf(", spelled %zu headwords in their letters", collection.respelled);
        printf("\n");
        return 0;
    }
    progress(options, "choosing the terms that fit");
    const FittingSelection selection(collection.terms, collection.firstSenses,
                                     DictReader::kMaxDataBytes, kShortenToFit);
    endProgress(options);
    // The selection supplies the same kind of list as layOut, so both ways of choosing terms share
    // one writer and one file format.
    writeFiles(options, selection.written);
    printf("mkdict: wrote %zu terms and %zu bytes of definitions to %s; skipped %zu",
           selection.written.size(), selection.bytes, options.outDir.c_str(), collection.skipped);
    if (collection.replaced) printf(", replaced %zu duplicates", collection.replaced);
    if (collection.respelled)
        printf(", spelled %zu headwords in their letters", collection.respelled);
    printf(", left out %zu that did not fit", selection.leftOut);
    if (selection.shortened) printf(", shortened %zu to their first sense", selection.shortened);
    printf("; the program reaches %zu of them from \"definition\" (%zu in all the input)\n",
           selection.reachableKept, selection.reachableInSources);
    return 0;
}
