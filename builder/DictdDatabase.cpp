/*
 * Decodes base-64 numbers and unpacks gzip data held in memory. Numbers are read through a table
 * of digit values; data can be tested for the gzip mark before it is unpacked. Failures come back
 * as false, with the position of the bad digit or a message giving, where it helps, the compressed
 * byte reached.
 */
#include "DictdDatabase.h"

#include <zlib.h>

int DictdDatabase::digitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The most significant digit comes first, without padding: "BA" gives 1 * 64 + 0 = 64. On failure
// bad is the index of the digit that stopped it, or 0 for an empty string.
bool DictdDatabase::decodeNumber(const std::string& digits, uint64_t& value, size_t& bad) {
    value = 0;
    bad = 0;
    if (digits.empty()) return false;
    for (size_t i = 0; i < digits.size(); i++) {
        const int digit = digitValue(digits[i]);
        bad = i;
        if (digit < 0) return false;
        value = value * 64 + static_cast<uint64_t>(digit);
        // Checked at every digit, so the next multiplication by 64 stays far below the 64-bit
        // limit.
        if (value > (uint64_t(1) << 40)) return false;
    }
    return true;
}

bool DictdDatabase::isGzip(const std::string& data) {
    // Where char is signed, 0x8B would compare as negative without the cast.
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1F &&
           static_cast<unsigned char>(data[1]) == 0x8B;
}

bool DictdDatabase::inflate(const std::string& compressed, std::string& content,
                            std::string& error) {
    z_stream stream{};
    // 16 + 15: a gzip wrapper around a deflate stream of up to 32 KB window.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        error = "zlib cannot start";
        return false;
    }
    content.clear();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    char buffer[1 << 16];
    int status = Z_OK;
    // The whole input is supplied up front, so a cut stream ends the loop with Z_BUF_ERROR once no
    // progress is possible.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = ::inflate(&stream, Z_NO_FLUSH);
        content.append(buffer, sizeof buffer - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    const size_t at = stream.total_in;
    const std::string why = stream.msg ? std::string(" (") + stream.msg + ")" : std::string();
    inflateEnd(&stream);
    if (status == Z_STREAM_END) return true;
    if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
        error = "byte " + std::to_string(at) + ": corrupt compressed data" + why;
    } else if (status == Z_MEM_ERROR) {
        error = "out of memory while uncompressing";
    } else {
        error = "byte " + std::to_string(at) + ": the compressed data ends too early (cut file?)";
    }
    return false;
}
