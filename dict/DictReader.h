// Loads "index.def" and "data.def" from the working directory (or the folder
// that DataFolder names) into a Dictionary.
//
// "index.def" holds records of a term line (the term, one end character that
// is discarded, LF) followed by the 4-byte little-endian offset of the term's
// definition in "data.def". "data.def" holds NUL-terminated definition texts.
// Both are read as text: a CR directly before an LF is dropped.
//
// A dictionary that arrives in parts (the web page's) comes as pairs of such
// files, one pair a part, and a term line whose end character is
// kSettledMark names a word, not a term: a word whose lookup now finds what it
// will find in the whole dictionary (its longest beginning that is a term has
// arrived, or it has none). Its offset is read and ignored.
#ifndef DICTREADER_H
#define DICTREADER_H

#include <cstddef>
#include <string>

class Dictionary;
class TextReader;

class DictReader {
  public:
    // Longest term line: a term of up to 97 bytes, its end character and LF.
    static const size_t kMaxTermLine = 99;
    static const size_t kMaxTerm = kMaxTermLine - 2;
    // Bytes of "data.def" that are loaded; every definition must end in them.
    static const size_t kMaxDataBytes = 8800000;
    // The end character of a settled word's line.
    static const char kSettledMark = '\x01';

    Dictionary* mDictionary;

    DictReader(const char* fileName, Dictionary* dict);
    // Loads both files. Returns why a file could not be opened or read, or
    // why what was read is no dictionary (the lines to show on standard
    // error), else empty. No dictionary: an empty index.def; one whose
    // records mostly break its format; one cut short inside a record; a
    // data.def, read whole, that ends before a definition the index points
    // to begins. The terms that could be read are loaded all the same.
    std::string parse();
    // Reads one part: its definitions go into the dictionary's buffer from
    // byte `base` on, at most `room` bytes; the index's offsets count from
    // there. Returns the definitions' bytes read.
    size_t readPart(FILE* index, FILE* data, size_t base, size_t room);
    // Lower-cases A to Z in place; every other byte stays as it is.
    static void toLower(char* str);

  private:
    // What the last reading of an index found.
    struct IndexFigures {
        size_t records = 0;    // whole records, the unreadable ones too
        size_t unreadable = 0; // a term line too short or too long
        size_t pastEnd = 0;    // a definition beginning past the loaded bytes
        bool cutShort = false; // the file ended inside a record
    };
    IndexFigures mFigures;

    void readIndex(TextReader& index, size_t base, size_t dataBytes);
    std::string judge(size_t dataBytes, bool dataWhole) const;
};

#endif
