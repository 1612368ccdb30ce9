// libFuzzer target for the dictionary builder's WordNet reader.
//
// The input is split into an index file and a data file of one WordNet part
// (its first two bytes give the index size). Whatever they hold, the reader
// either stops with a message or collects terms that the dictionary files
// can hold and the loader finds: 1 to 97 bytes, no A to Z, no NUL, LF,
// space, TAB or '_', valid UTF-8; definitions non-empty, valid UTF-8,
// without NUL or LF.
#include "DictReader.h"
#include "TermCollector.h"
#include "term_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok, const char* what) {
    termchecks::check(ok, "wordnet_fuzz", what);
}

void checkTerms(const TermCollector& collector) {
    termchecks::checkTerms(collector, "wordnet_fuzz", std::string("\0\n \t_", 5), false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 2) return 0;
    const std::string input(reinterpret_cast<const char*>(bytes) + 2, size - 2);
    const size_t split = (bytes[0] | bytes[1] << 8) % (input.size() + 1);
    TermCollector collector;
    collector.log = nullptr;
    bool read = collector.addWordnetPart(input.substr(0, split), input.substr(split), "index.noun");
    if (read) read = collector.finishWordnet();
    if (!read) check(!collector.error.empty(), "a stop without a message");
    checkTerms(collector);
    return 0;
}
