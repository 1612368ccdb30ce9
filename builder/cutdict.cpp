// cutdict: cuts the dictionary files "index.def" and "data.def" of a folder
// into the parts that the web page streams (see DictParts):
//   cutdict IN OUT
// writes OUT/parts/N.gz (the parts, gzipped, 0 the start term's),
// OUT/terms/HH.gz (the terms that begin with the byte of hex HH, with their
// parts) and OUT/parts.json (how many parts, each one's bytes and CRC-32, so
// that the page knows a whole part from a damaged one, how many of the first
// parts hold what a tree from the start word reaches, and the HH of the term
// lists there are, so that the page asks for no list that is not).
#include "DataFolder.h"
#include "DictParts.h"
#include "Dictionary.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "cutdict: %s\n", message.c_str());
    std::exit(1);
}

// Writes bytes gzipped (no name, no time: the same input gives the same file).
void writeGzip(const std::filesystem::path& path, const std::string& bytes) {
    const std::string part = path.string() + ".part";
    gzFile out = gzopen(part.c_str(), "wb9");
    if (!out) fail("can't write " + part);
    const bool written =
        bytes.empty() || gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())) > 0;
    if (gzclose(out) != Z_OK || !written) fail("can't write " + part);
    std::filesystem::rename(part, path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: cutdict IN OUT\n"
                     "Cuts IN/index.def and IN/data.def into the web page's parts in OUT.\n");
        return 2;
    }
    DataFolder::set(std::filesystem::absolute(argv[1]).string());
    Dictionary dictionary;
    if (!dictionary.loadError().empty()) fail(dictionary.loadError());
    std::vector<std::pair<std::string, std::string>> entries;
    const Hashtable& table = *dictionary.mDefinitions;
    for (int i = 0; i < table.tableLength; i++) {
        for (const HashtableEntry* e = table.table[i]; e; e = e->next)
            entries.emplace_back(e->key,
                                 dictionary.mDefBuffer + *static_cast<const uint32_t*>(e->value));
    }
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> terms, definitions;
    for (auto& [term, definition] : entries) {
        terms.push_back(std::move(term));
        definitions.push_back(std::move(definition));
    }
    const DictParts cut(terms, definitions, "Definition");

    const std::filesystem::path out(argv[2]);
    std::filesystem::remove_all(out / "parts");
    std::filesystem::remove_all(out / "terms");
    std::filesystem::create_directories(out / "parts");
    std::filesystem::create_directories(out / "terms");
    std::string sizes, sums;
    for (size_t p = 0; p < cut.parts.size(); p++) {
        const std::string& part = cut.parts[p];
        writeGzip(out / "parts" / (std::to_string(p) + ".gz"), part);
        sizes += (p ? "," : "") + std::to_string(part.size());
        const uLong sum = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(part.data()),
                                static_cast<uInt>(part.size()));
        sums += (p ? "," : "") + std::to_string(sum);
    }
    std::string lists;
    for (const auto& [first, list] : cut.termLists) {
        char name[8];
        std::snprintf(name, sizeof name, "%02x.gz", first);
        writeGzip(out / "terms" / name, list);
        lists += std::string(lists.empty() ? "" : ",") + "\"" + std::string(name, 2) + "\"";
    }
    FILE* json = std::fopen((out / "parts.json").c_str(), "w");
    if (!json) fail("can't write " + (out / "parts.json").string());
    std::fprintf(
        json,
        "{\"parts\": %zu, \"reach\": %zu, \"bytes\": [%s], \"sums\": [%s], \"terms\": [%s]}\n",
        cut.parts.size(), cut.reach, sizes.c_str(), sums.c_str(), lists.c_str());
    std::fclose(json);
    std::printf("cutdict: %zu terms in %zu parts, %zu words settled\n", terms.size(),
                cut.parts.size(), cut.settled);
    return 0;
}
