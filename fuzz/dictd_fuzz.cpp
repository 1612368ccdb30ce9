// libFuzzer target for the dictionary builder's dictd reader.
//
// The input is split into an index file and a data file of one database (its
// first two bytes give the index size); bit 0 of the third byte has the data
// compressed as dictzip compresses it, so that the entries' text is reached
// through the gzip reader too, and the uncompressed bytes then are a gzip
// file to read as they stand. Whatever they hold, the reader either stops
// with a message naming the index or data file, or collects terms that the
// dictionary files can hold and the loader finds: 1 to 97 bytes, no A to Z,
// no NUL, LF or space, valid UTF-8; definitions non-empty, valid UTF-8,
// without NUL or LF; first senses no longer than their definitions.
#include "DictReader.h"
#include "TermCollector.h"
#include "term_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <zlib.h>

namespace {

void check(bool ok, const char* what) {
    termchecks::check(ok, "dictd_fuzz", what);
}

// content as gzip with an extra field, as dictzip writes it.
std::string gzipped(const std::string& content) {
    std::string out = {'\x1f', '\x8b', 8, 4, 0, 0, 0, 0, 2, 3, 4, 0, 'R', 'A', 0, 0};
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string deflated(deflateBound(&stream, content.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(&deflated[0]);
    stream.avail_out = static_cast<uInt>(deflated.size());
    deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    out += deflated;
    const uint32_t words[2] = {
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()),
                                    static_cast<uInt>(content.size()))),
        static_cast<uint32_t>(content.size())};
    for (const uint32_t word : words) {
        for (int i = 0; i < 4; i++)
            out += static_cast<char>(word >> (8 * i));
    }
    return out;
}

void checkTerms(const TermCollector& collector) {
    termchecks::checkTerms(collector, "dictd_fuzz", std::string("\0\n ", 3), false);
    for (const auto& entry : collector.firstSenses) {
        const auto term = collector.terms.find(entry.first);
        check(term != collector.terms.end(), "a first sense without its term");
        check(entry.second.size() < term->second.size(), "a first sense as long as the whole");
        check(firstInvalidUtf8(entry.second) == std::string::npos, "first sense is not UTF-8");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 3) return 0;
    const std::string input(reinterpret_cast<const char*>(bytes) + 3, size - 3);
    const size_t split = (bytes[0] | bytes[1] << 8) % (input.size() + 1);
    const std::string index = input.substr(0, split);
    std::string data = input.substr(split);
    if (bytes[2] & 1) data = gzipped(data);
    TermCollector collector;
    collector.log = nullptr;
    if (!collector.addDictd(index, data, "x.index", "x.dict")) {
        check(collector.error.rfind("x.index:", 0) == 0 || collector.error.rfind("x.dict:", 0) == 0,
              "a stop without a message naming the file");
    }
    checkTerms(collector);
    return 0;
}
