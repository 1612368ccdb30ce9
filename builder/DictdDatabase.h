// The two files of a dictd database: the index, lines "headword<TAB>offset
// <TAB>length" with the numbers in dictd's base-64 digits (A to Z, a to z,
// 0 to 9, '+', '/': 0 to 63, most significant first), and the data, plain
// or compressed by dictzip (gzip with an extra header field, which zlib
// reads as any gzip file).
#ifndef DICTDDATABASE_H
#define DICTDDATABASE_H

#include <cstddef>
#include <cstdint>
#include <string>

class DictdDatabase {
  public:
    // Value of one base-64 digit, or -1.
    static int digitValue(char c);
    // Value of a number in base-64 digits. False for an empty text, a byte
    // that is not a digit (its position in bad) or a value beyond 2^40.
    static bool decodeNumber(const std::string& digits, uint64_t& value, size_t& bad);
    // Whether data starts as a gzip file does.
    static bool isGzip(const std::string& data);
    // The content of a gzip file. False when it is cut or corrupt, with
    // error saying at which byte of compressed.
    static bool inflate(const std::string& compressed, std::string& content, std::string& error);
};

#endif
