// lookup_words: the program's lookup of every word of every definition of a
// dictionary folder, for lookup_test.js, which holds the page's mirror of the
// lookup to it:
//   lookup_words FOLDER
// writes to standard output each term of FOLDER's dictionary, an empty
// record, then each distinct word of its definitions (cut as a ring cuts
// them) and the term that Dictionary::lookup answers it with (empty for
// none), every record ended by a NUL byte. The counts go to standard error.
#include "DataFolder.h"
#include "Dictionary.h"
#include "FittingSelection.h"
#include "HashtableEntry.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lookup_words FOLDER\n");
        return 2;
    }
    DataFolder::set(std::filesystem::absolute(argv[1]).string());
    Dictionary dictionary;
    if (!dictionary.loadError().empty()) {
        std::fprintf(stderr, "lookup_words: %s\n", dictionary.loadError().c_str());
        return 1;
    }
    const Hashtable& table = *dictionary.mDefinitions;
    std::string out;
    std::vector<std::string> definitions;
    for (int i = 0; i < table.tableLength; i++) {
        for (const HashtableEntry* e = table.table[i]; e; e = e->next) {
            out.append(e->key).push_back('\0');
            definitions.emplace_back(dictionary.mDefBuffer +
                                     *static_cast<const uint32_t*>(e->value));
        }
    }
    out.push_back('\0');
    std::unordered_set<std::string> seen;
    size_t words = 0;
    bool agree = true;
    for (const std::string& definition : definitions) {
        FittingSelection::words(definition, [&](std::string_view cut) {
            words++;
            std::string word(cut);
            if (!seen.insert(word).second) return;
            const std::string found = dictionary.termFound(word.c_str());
            // The term found is the one whose definition lookup answers.
            const char* definitionFound = dictionary.lookup(word.c_str());
            const void* offset = found.empty() ? nullptr : table.get(found.c_str());
            const char* expected =
                offset ? dictionary.mDefBuffer + *static_cast<const uint32_t*>(offset) : "";
            if (definitionFound != expected && (offset || *definitionFound)) {
                std::fprintf(stderr,
                             "lookup_words: lookup(\"%s\") answers another term than \"%s\"\n",
                             word.c_str(), found.c_str());
                agree = false;
            }
            out.append(word).push_back('\0');
            out.append(found).push_back('\0');
        });
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fprintf(stderr, "lookup_words: %zu terms, %zu words of definitions, %zu distinct\n",
                 definitions.size(), words, seen.size());
    return agree ? 0 : 1;
}
