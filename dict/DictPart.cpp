/*
 * Splits a part into index and definitions by its length header, turns both into text and parses
 * the index into records. The definitions are filled first, because each term's offset is checked
 * against them. A failed check goes through refuse, which keeps the reason and empties both
 * results, so a refused part exposes no half-read data.
 */
#include "DictPart.h"

#include "DictReader.h"

#include <cstring>

namespace {

// The bytes as text reading gives them: each CR directly before an LF dropped.
std::string textContent(const char* bytes, size_t length) {
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < length; i++) {
        if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

} // namespace

DictPart::DictPart(const char* bytes, size_t length) {
    if (length < 4) {
        refuse("shorter than its header");
        return;
    }
    const auto* head = reinterpret_cast<const unsigned char*>(bytes);
    const size_t indexBytes = head[0] | head[1] << 8 | head[2] << 16 | size_t(head[3]) << 24;
    // Compared by subtraction, which the check for 4 bytes keeps from wrapping; adding 4 to a huge
    // indexBytes could overflow.
    if (indexBytes > length - 4) {
        refuse("its index runs past its end");
        return;
    }
    definitions = textContent(bytes + 4 + indexBytes, length - 4 - indexBytes);
    if (!definitions.empty() && definitions.back() != '\0') {
        refuse("its last definition has no end");
        return;
    }
    if (!readIndex(textContent(bytes + 4, indexBytes))) return;
}

bool DictPart::refuse(const char* why) {
    mProblem = why;
    records.clear();
    definitions.clear();
    return false;
}

bool DictPart::readIndex(const std::string& index) {
    size_t at = 0;
    while (at < index.size()) {
        const size_t lf = index.find('\n', at);
        if (lf == std::string::npos) return refuse("a term line without its end");
        const size_t lineLength = lf + 1 - at;
        if (lineLength < 3 || lineLength > DictReader::kMaxTermLine)
            return refuse("a term line too short or too long");
        // The offset takes the four bytes after the LF: with the LF at 4 it fills 5 to 8, so the
        // index needs at least 9 bytes.
        if (lf + 5 > index.size()) return refuse("a record cut short");
        Record record;
        record.text = index.substr(at, lineLength - 2);
        if (record.text.find('\0') != std::string::npos) return refuse("a NUL in a term");
        record.settled = index[lf - 1] == DictReader::kSettledMark;
        const auto* offset = reinterpret_cast<const unsigned char*>(index.data() + lf + 1);
        record.offset = offset[0] | offset[1] << 8 | offset[2] << 16 | uint32_t(offset[3]) << 24;
        // Offset 0 has no byte before it to test, but is still refused when there are no
        // definitions, as 0 >= 0.
        if (!record.settled && (record.offset >= definitions.size() ||
                                (record.offset > 0 && definitions[record.offset - 1] != '\0')))
            return refuse("a term whose definition is not in the part");
        records.push_back(std::move(record));
        at = lf + 5;
    }
    return true;
}
