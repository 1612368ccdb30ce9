// One part of a dictionary that arrives in parts (the web page's), read and
// checked whole before anything of it reaches the running dictionary: a part
// comes from outside (a server, a cache, a host that answers a missing file
// with an error page), so a part that is not exactly what the dictionary
// builder writes is refused as a whole, and a refused part leaves the
// dictionary as it was.
//
// A part is a 4-byte little-endian length n, then n bytes of index records,
// then the definitions they point to, both read as text (a CR directly before
// an LF is dropped; see TextReader). An index record is a term line (1 to
// kMaxTerm bytes of term, no NUL, an end character, LF) followed by the
// 4-byte little-endian offset of the term's definition; a line whose end
// character is DictReader::kSettledMark names a settled word instead, and
// its offset is not used. A term's offset is the start of a definition (0,
// or just after a NUL) within the definitions, and the definitions end with a
// NUL.
#ifndef DICTPART_H
#define DICTPART_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DictPart {
  public:
    struct Record {
        std::string text;    // the term, or the settled word
        uint32_t offset = 0; // into definitions; a term's only
        bool settled = false;
    };

    // Reads bytes[0, length); ok() tells whether the part was sound.
    DictPart(const char* bytes, size_t length);
    bool ok() const { return mProblem.empty(); }
    // What is wrong with the part, in a few words; empty when it is sound.
    const std::string& problem() const { return mProblem; }

    // The records in the order of the index, and the definitions as text
    // reading gives them (only when ok()).
    std::vector<Record> records;
    std::string definitions;

  private:
    std::string mProblem;
    bool refuse(const char* why);
    bool readIndex(const std::string& index);
};

#endif
