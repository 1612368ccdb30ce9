#include "DictReader.h"

#include "DataFolder.h"
#include "Dictionary.h"
#include "TextReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

DictReader::DictReader(const char*, Dictionary* dict) : mDictionary(dict) {}

void DictReader::toLower(char* str) {
    for (char* p = str; *p; p++) {
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    }
}

namespace {

std::string cantOpen(const char* name) {
    return "can't open " + DataFolder::path(name) +
           "\nThe dictionary files index.def and data.def must be in " + DataFolder::where() +
           ": run 'make data' (it prepares build/run), or make them with 'mkdict --out DIR' "
           "from WordNet or 'mkdict --tsv FILE --out DIR'.\n";
}

// A file that opens but cannot be read (a directory, an I/O error) is as
// unusable as a missing one: reading it as empty would hide the fault.
std::string cantRead(const char* name) {
    return "can't read " + DataFolder::path(name) + "\n";
}

// Closes the file it holds when it goes.
struct OpenFile {
    FILE* file;
    explicit OpenFile(const char* name) : file(fopen(DataFolder::path(name).c_str(), "r")) {}
    ~OpenFile() {
        if (file) fclose(file);
    }
};

} // namespace

std::string DictReader::parse() {
    const OpenFile indexFile("index.def");
    if (!indexFile.file) return cantOpen("index.def");
    const OpenFile dataFile("data.def");
    if (!dataFile.file) return cantOpen("data.def");
    const size_t dataBytes = readPart(indexFile.file, dataFile.file, 0, kMaxDataBytes);
    if (ferror(dataFile.file)) return cantRead("data.def");
    if (ferror(indexFile.file)) return cantRead("index.def");
    mDictionary->mFilled = dataBytes;
    // Only the first kMaxDataBytes are loaded of a larger data.def.
    return judge(dataBytes, dataBytes < kMaxDataBytes);
}

// A damaged dictionary shows next to nothing and looks like a working one:
// it is said, with the file at fault, in one line.
std::string DictReader::judge(size_t dataBytes, bool dataWhole) const {
    const IndexFigures& f = mFigures;
    const std::string index = DataFolder::path("index.def");
    if (f.records == 0 && !f.cutShort) return index + " is empty: it holds no term\n";
    if (f.unreadable * 2 >= f.records)
        return index + " is damaged: " + std::to_string(f.unreadable) + " of its " +
               std::to_string(f.records + f.cutShort) + " records can't be read\n";
    if (f.cutShort)
        return index + " is cut short: it ends inside the record after its first " +
               std::to_string(f.records) + "\n";
    if (f.pastEnd > 0 && dataWhole)
        return DataFolder::path("data.def") +
               " is shorter than index.def needs: " + std::to_string(f.pastEnd) + " of " +
               std::to_string(f.records) + " definitions begin past its " +
               std::to_string(dataBytes) + " bytes\n";
    return std::string();
}

size_t DictReader::readPart(FILE* indexFile, FILE* dataFile, size_t base, size_t room) {
    // The definitions come first, so that every offset of the index can be
    // checked against the number of bytes actually loaded.
    size_t dataBytes;
    {
        TextReader data(dataFile);
        dataBytes = data.read(mDictionary->mDefBuffer + base, room);
    }
    TextReader index(indexFile);
    readIndex(index, base, dataBytes);
    return dataBytes;
}

// Reads the records of the index into the term table. Records outside the
// format are skipped: a term line longer than kMaxTermLine bytes, a line of
// fewer than 2 bytes, an offset beyond the loaded definitions. A record cut
// short by the end of the file is dropped. A settled word's record settles it.
void DictReader::readIndex(TextReader& index, size_t base, size_t dataBytes) {
    mFigures = IndexFigures();
    char line[kMaxTermLine + 1];
    for (;;) {
        size_t length = index.readLine(line, sizeof line);
        if (length == 0) return;
        mFigures.cutShort = true; // until the record is whole
        bool valid = length >= 2;
        if (length == kMaxTermLine && line[length - 1] != '\n') {
            // Overlong: skip the rest of the line; the offset follows it.
            char rest[kMaxTermLine + 1];
            size_t more;
            while ((more = index.readLine(rest, sizeof rest)) > 0 && rest[more - 1] != '\n') {
            }
            if (more == 0) return;
            valid = false;
        }
        unsigned char bytes[4];
        if (index.read(reinterpret_cast<char*>(bytes), 4) < 4) return;
        mFigures.cutShort = false;
        mFigures.records++;
        const uint32_t offset =
            bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        if (!valid) {
            mFigures.unreadable++; // too short for a term, or overlong
            continue;
        }
        const bool settled = line[length - 2] == kSettledMark;
        line[length - 2] = '\0';
        if (settled)
            mDictionary->settle(line);
        else if (offset < dataBytes)
            // A later record of the same term replaces the earlier offset.
            mDictionary->define(line, static_cast<uint32_t>(base + offset));
        else
            mFigures.pastEnd++;
    }
}
