// Builds the two files of a small dictd database in memory: the index with
// its numbers in base-64 digits, and the data plain or compressed as dictzip
// compresses it (gzip with an extra header field).
#ifndef DICTD_TEST_FILES_H
#define DICTD_TEST_FILES_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

inline std::string base64Number(uint64_t value) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 64]);
        value /= 64;
    } while (value > 0);
    return text;
}

struct DictdFiles {
    std::string index, data;
};

// Entries (headword, text) in the order given, each text where the data
// stands when it comes.
inline DictdFiles dictdFiles(const std::vector<std::pair<std::string, std::string>>& entries) {
    DictdFiles files;
    for (const auto& [headword, text] : entries) {
        files.index += headword + "\t" + base64Number(files.data.size()) + "\t" +
                       base64Number(text.size()) + "\n";
        files.data += text;
    }
    return files;
}

// content as a gzip file with an extra field ("RA", as dictzip writes its
// chunk table), deflated in one piece.
inline std::string dictzip(const std::string& content) {
    std::string out = {'\x1f', '\x8b', 8, 4, 0, 0, 0, 0, 2, 3};
    const std::string extra = {'R', 'A', 6, 0, 1, 0, 0, 0x10, 0, 0};
    out += static_cast<char>(extra.size());
    out += '\0';
    out += extra;
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string deflated(deflateBound(&stream, content.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(&deflated[0]);
    stream.avail_out = static_cast<uInt>(deflated.size());
    deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    out += deflated;
    const uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
    const uint32_t size = static_cast<uint32_t>(content.size());
    for (const uint32_t word : {crc, size}) {
        for (int i = 0; i < 4; i++)
            out += static_cast<char>(word >> (8 * i));
    }
    return out;
}

#endif
