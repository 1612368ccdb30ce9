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

static FILE* openOrExit(const char* name) {
    const std::string path = DataFolder::path(name);
    FILE* file = fopen(path.c_str(), "r");
    if (file) return file;
    fprintf(stderr, "can't open %s\n", path.c_str());
    fprintf(stderr,
            "The dictionary files index.def and data.def must be in %s: "
            "run 'make data' (it prepares build/run), or make them with "
            "'mkdict --out DIR' from WordNet or 'mkdict --tsv FILE --out DIR'.\n",
            DataFolder::where().c_str());
    exit(1);
}

// A file that opens but cannot be read (a directory, an I/O error) is as
// unusable as a missing one: reading it as empty would hide the fault.
static void exitIfUnreadable(FILE* file, const char* name) {
    if (!ferror(file)) return;
    fprintf(stderr, "can't read %s\n", DataFolder::path(name).c_str());
    exit(1);
}

void DictReader::parse() {
    FILE* indexFile = openOrExit("index.def");
    FILE* dataFile = openOrExit("data.def");
    // The definitions come first, so that every offset of the index can be
    // checked against the number of bytes actually loaded.
    size_t dataBytes;
    {
        TextReader data(dataFile);
        dataBytes = data.read(mDictionary->mDefBuffer, kMaxDataBytes);
    }
    exitIfUnreadable(dataFile, "data.def");
    {
        TextReader index(indexFile);
        readIndex(index, dataBytes);
    }
    exitIfUnreadable(indexFile, "index.def");
    fclose(dataFile);
    fclose(indexFile);
}

// Reads the records of the index into the term table. Records outside the
// format are skipped: a term line longer than kMaxTermLine bytes, a line of
// fewer than 2 bytes, an offset beyond the loaded definitions. A record cut
// short by the end of the file is dropped.
void DictReader::readIndex(TextReader& index, size_t dataBytes) {
    char line[kMaxTermLine + 1];
    for (;;) {
        size_t length = index.readLine(line, sizeof line);
        if (length == 0) return;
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
        const uint32_t offset =
            bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        if (!valid || offset >= dataBytes) continue;
        line[length - 2] = '\0';
        // A later record of the same term replaces the earlier offset.
        mDictionary->define(line, offset);
    }
}
