// libFuzzer target for the dictionary builder's TSV reader.
//
// The first byte of the input chooses the reading (bit 0: ISO-8859-1), the
// rest is the file, cut into lines at LF as the builder reads it. Whatever
// the lines, the reader either stops with a message or collects terms that
// the dictionary files can hold and the loader finds: 1 to 97 bytes, no A to
// Z, no NUL, LF or TAB, valid UTF-8; definitions valid UTF-8 without NUL or
// LF; and no more terms, skips and replacements than lines.
#include "DictReader.h"
#include "TermCollector.h"
#include "term_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok, const char* what) {
    termchecks::check(ok, "tsv_fuzz", what);
}

void checkTerms(const TermCollector& collector) {
    termchecks::checkTerms(collector, "tsv_fuzz", std::string("\0\n\t", 3), true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    TermCollector collector;
    collector.log = nullptr;
    collector.latin1 = (bytes[0] & 1) != 0;
    const std::string file(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    size_t lines = 0;
    bool stopped = false;
    for (size_t pos = 0; pos < file.size() && !stopped; lines++) {
        size_t end = file.find('\n', pos);
        if (end == std::string::npos) end = file.size();
        const std::string where = "in.tsv:" + std::to_string(lines + 1);
        stopped = !collector.addTsvLine(file.substr(pos, end - pos), where);
        pos = end + 1;
    }
    if (stopped) check(collector.error.rfind("in.tsv:", 0) == 0, "a stop without a message");
    checkTerms(collector);
    check(collector.terms.size() + collector.skipped + collector.replaced <= lines,
          "more terms than lines");
    return 0;
}
